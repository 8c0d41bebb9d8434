// The directory search and the opening of found files on Windows: the system's own search, which
// finds a plain name directly, through the wide functions, so that any name is found and opened
// and every path may be long; names are handed on in UTF-8.
#include <windows.h>

#include <functional>
#include <string>

#include "directory_prefix.h"
#include "name_list.h"
#include "name_match.h"
#include "platform.h"
#include "platform_shared.h"
#include "platform_test_hooks.h"
#include "wide_text-win32.h"

namespace platform {
namespace {

using wide_text::narrow;
using wide_text::widen;

// The `\\?\` form of a directory part, which the system takes as it is, at any length: made
// absolute and ending in `\`, for a last part, a pattern or a name, to be put after it exactly as
// it is (the ordinary form would drop a final dot or blank, so `x.` and `y `, found by a search,
// could not be opened). Where it cannot be made absolute, the directory part as it is.
std::wstring longDirectory(std::string_view directory) {
  const std::wstring relative = directory.empty() ? std::wstring(L".") : widen(directory);
  const DWORD size = GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr);
  if (size == 0) return widen(directory);
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(relative.c_str(), size, full.data(), nullptr));
  if (full.empty()) return widen(directory);
  if (full.back() != L'\\') full += L'\\';
  if (full.rfind(L"\\\\.\\", 0) == 0) {
    full.replace(0, 4, L"\\\\?\\");  // a device path: the same, unparsed
  } else if (full.rfind(L"\\\\?\\", 0) != 0) {
    full = full.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
  }
  return full;
}

// The path a wildcard's search takes: the ordinary form while the absolute path is short enough
// for it, since the search's rule that a final dot also finds the names without one holds
// there; else the `\\?\` form of the directory (longForm, made once) with the pattern.
std::wstring searchPath(std::string_view path, const std::wstring& longForm) {
  // Room left for the 8.3 name that a directory's own path must leave.
  constexpr std::size_t kOrdinaryLength = MAX_PATH - 12;
  const std::string_view directory = directoryPrefix(path);
  const std::wstring pattern = widen(path.substr(directory.size()));
  // The `\\?\` that longForm begins with is no part of the absolute path's length.
  if (longForm.size() - 4 + pattern.size() < kOrdinaryLength) return widen(path);
  return longForm + pattern;
}

bool isOrdinaryFile(DWORD attributes) {
  constexpr DWORD kNeverMatch = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  return (attributes & kNeverMatch) == 0;
}

// CON, NUL, COM1 and the like name devices in every directory, with any extension; reading
// CON would wait on the console, so none of them ever matches.
bool namesADevice(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ')
    stem.pop_back();
  for (char& c : stem)
    c = foldCase(c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$") {
    return true;
  }
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

bool entryMayBeRead() {
  return test_hooks::beforeDirectoryEntry == nullptr || test_hooks::beforeDirectoryEntry();
}

// True when the directory part of a filespec names a directory that is there.
bool directoryIsThere(std::string_view directory) {
  if (directory.empty()) return true;
  const DWORD attributes = GetFileAttributesW(longDirectory(directory).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Adds the ordinary files that one search of spec finds to names, in the directory's order;
// every name handed on must match keep, where keep is given.
using Keep = std::function<bool(const WIN32_FIND_DATAW& found, std::string_view name)>;

SearchResult searchInto(const std::wstring& spec, std::string_view directory, const Keep& keep,
                        NameList& names) {
  WIN32_FIND_DATAW found;
  HANDLE search = entryMayBeRead() ? FindFirstFileW(spec.c_str(), &found) : INVALID_HANDLE_VALUE;
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) {
      return SearchResult::noMoreFiles;
    }
    // A character the system refuses in a name: no such file, unless it stands in the
    // directory part, where it means no such directory, as it does on other systems.
    if (error == ERROR_INVALID_NAME && directoryIsThere(directory)) {
      return SearchResult::noMoreFiles;
    }
    return SearchResult::directoryNotFound;
  }
  bool complete = true;
  for (;;) {
    pollUserBreak();
    const std::string name = narrow(found.cFileName);
    if (isOrdinaryFile(found.dwFileAttributes) && !namesADevice(name) &&
        name.size() <= NamePattern::kMaxNameLength && (!keep || keep(found, name))) {
      names.add(name, false);
    }
    if (!entryMayBeRead()) {
      complete = false;
      break;
    }
    if (!FindNextFileW(search, &found)) {
      complete = GetLastError() == ERROR_NO_MORE_FILES;
      break;
    }
  }
  FindClose(search);
  // A listing cut short is no list of the directory's files.
  return complete ? SearchResult::found : SearchResult::directoryNotFound;
}

}  // namespace

// The system's search finds a plain name without listing the directory: nothing is kept.
struct SearchCache::Listings {};

SearchCache::SearchCache() : listings_(std::make_unique<Listings>()) {}
SearchCache::~SearchCache() = default;

// The directory of a search, made absolute once for all of its files.
struct SearchedDirectory {
  std::wstring longForm;  // what longDirectory gives for the filespec's directory part
};

// The matches of one search, all found before the first is handed on, in the directory's order.
struct DirectorySearch::State {
  SearchedDirectory directory;
  FoundFile found;
  NameList names{NameList::Order::asAdded};
  NameList::Entry next = NameList::kEnd;

  explicit State(std::string_view prefix)
      : directory{longDirectory(prefix)}, found(directory, prefix) {}
};

DirectorySearch::DirectorySearch(SearchCache& cache) : cache_(cache) {}
DirectorySearch::~DirectorySearch() = default;

SearchResult DirectorySearch::findFirst(std::string_view filespec) {
  const std::string_view directory = directoryPrefix(filespec);
  state_ = std::make_unique<State>(directory);
  const std::string_view pattern = filespec.substr(directory.size());
  const NamePattern rule(pattern);
  // The system takes `<`, `>` and `"` in a name for wildcards of its own, which no filespec
  // means: such a name is no file's.
  if (pattern.find_first_of("<>\"") != std::string_view::npos) return SearchResult::noMoreFiles;
  SearchResult result;
  if (rule.isPlainName()) {
    // The ordinary form drops a final dot or blank, and only while the path is short: a plain
    // name is looked up as written, in the form that keeps it, at every length. The system's
    // search in that form drops a final dot all the same (Wine's does), so every hit is held to
    // the name's own rule; and a final dot also finds the name without it, when that holds no
    // dot, by one search of both, so that they come in the directory's order.
    const std::string_view dotless = pattern.substr(0, pattern.size() - 1);
    const bool withDotless =
        pattern.size() > 1 && pattern.back() == '.' && dotless.find('.') == std::string_view::npos;
    const std::wstring asWritten = widen(pattern);
    const std::wstring withoutDot = widen(dotless);
    // Case as the system folds it, beyond ASCII too.
    const auto same = [](const wchar_t* a, const std::wstring& b) {
      return CompareStringOrdinal(a, -1, b.c_str(), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
    };
    // A name typed in its short 8.3 form is its file's own name as well.
    const Keep ownRule = [&](const WIN32_FIND_DATAW& found, std::string_view) {
      for (const wchar_t* name : {found.cFileName, found.cAlternateFileName}) {
        if (name[0] != L'\0' &&
            (same(name, asWritten) || (withDotless && same(name, withoutDot)))) {
          return true;
        }
      }
      return false;
    };
    const std::wstring spec = withDotless ? withoutDot + L"*" : asWritten;
    result = searchInto(state_->directory.longForm + spec, directory, ownRule, state_->names);
  } else {
    // A search that drops a final dot (Wine's) would take `*.` for `*`: the pattern's own rule
    // keeps what the Windows search means, the names without a dot.
    const bool finalDot = !pattern.empty() && pattern.back() == '.';
    const Keep patternRule = [&rule](const WIN32_FIND_DATAW&, std::string_view name) {
      return rule.matches(name);
    };
    result = searchInto(searchPath(filespec, state_->directory.longForm), directory,
                        finalDot ? patternRule : Keep(), state_->names);
  }
  if (result == SearchResult::directoryNotFound) return result;
  state_->next = state_->names.first();
  return findNext();
}

SearchResult DirectorySearch::findNext() {
  if (!state_ || state_->next == NameList::kEnd) return SearchResult::noMoreFiles;
  state_->found.setName(state_->names.name(state_->next));
  state_->next = state_->names.next(state_->next);
  return SearchResult::found;
}

const FoundFile& DirectorySearch::found() const {
  return state_->found;
}

// A pipe whose writer has gone is at its end.
std::int64_t shared::readStandardInputOnce(std::intptr_t handle, void* buffer, std::size_t size) {
  pollUserBreak();
  const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  DWORD part = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle), buffer, want, &part, nullptr)) {
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
  }
  return part;
}

bool InputFile::open(const FoundFile& found) {
  close();
  if (test_hooks::beforeOpen != nullptr) test_hooks::beforeOpen(found.path());
  if (found.directory() == nullptr) {
    // The handle itself, in binary: no C runtime between; left open by close, so that the next
    // opening reads on from where this one stops.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr) return false;
    handle_ = reinterpret_cast<std::intptr_t>(input);
    standardInput_ = true;
    ended_ = false;
    return true;
  }
  const std::wstring path = found.directory()->longForm + widen(found.name());
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // What the search saw may have been replaced since, or be a device under a file's name: only
  // an ordinary file on a disk is read.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(file);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

std::int64_t InputFile::read(void* buffer, std::size_t size) {
  if (standardInput_) return fillFromStandardInput(buffer, size);
  const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  pollUserBreak();
  DWORD got = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &got, nullptr)) {
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
  }
  return got;
}

void InputFile::close() {
  if (handle_ != -1 && !standardInput_) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  standardInput_ = false;
}

}  // namespace platform
