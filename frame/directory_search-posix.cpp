// The directory search and the opening of found files on Linux and other POSIX systems.
//
// A directory is listed once per run: its ordinary files (and the links and entries of unknown
// type that may be ones) are kept compactly, each block of names sorted, and later filespecs in
// the same directory use that listing. A wildcard walks it in byte order; a plain name looks up
// its case variants by folded name. The directory stays open, so that files are opened relative
// to it and a directory of any depth can be reached.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "directory_prefix.h"
#include "folded_index.h"
#include "name_list.h"
#include "name_match.h"
#include "platform.h"
#include "platform_test_hooks.h"
#include "sorted_walk.h"

namespace platform {
namespace {

// Directories on the way to the one listed are only passed through, which needs no right to read
// them where the system can say so.
#if defined(O_PATH)
constexpr int kPassThrough = O_PATH | O_DIRECTORY | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int kPassThrough = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kPassThrough = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

int openRetrying(int at, const char* path, int flags) {
  int fd;
  do {
    fd = ::openat(at, path, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens the directory at path, of any length: a path too long for the system is opened a part
// at a time, each part (whole names, below PATH_MAX) relative to the directory before it.
int openDirectory(std::string_view path, int flags) {
  if (path.empty()) path = ".";
  if (path.size() < PATH_MAX) return openRetrying(AT_FDCWD, std::string(path).c_str(), flags);
  int at = AT_FDCWD;
  while (!path.empty()) {
    std::size_t take = path.size();
    if (take >= PATH_MAX) {
      const std::size_t slash = path.rfind('/', PATH_MAX - 2);
      take = slash == std::string_view::npos ? PATH_MAX - 1 : slash + 1;
    }
    const bool last = take == path.size();
    const int next =
        openRetrying(at, std::string(path.substr(0, take)).c_str(), last ? flags : kPassThrough);
    if (at != AT_FDCWD) ::close(at);
    if (next < 0) return -1;
    at = next;
    path.remove_prefix(take);
  }
  return at;
}

bool isOrdinaryFileAt(int directory, const char* name) {
  struct stat info {};
  return fstatat(directory, name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// One directory as the run first listed it.
struct Listing {
  std::string prefix;  // the directory part of the filespecs, as typed
  int fd = -1;
  NameList names{NameList::Order::byteOrderInEachBlock};  // flagged: a link or an entry of
                                                          // unknown type, checked at a match
  std::optional<FoldedIndex> folded;

  Listing() = default;
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  ~Listing() {
    if (fd >= 0) ::close(fd);
  }

  // Reads every entry; false when the directory cannot be read to its end.
  bool read() {
    const int readFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (readFd < 0) return false;
    DIR* dir = fdopendir(readFd);
    if (dir == nullptr) {
      ::close(readFd);
      return false;
    }
    bool complete = true;
    for (;;) {
      pollUserBreak();
      if (test_hooks::beforeDirectoryEntry != nullptr && !test_hooks::beforeDirectoryEntry()) {
        complete = false;
        break;
      }
      errno = 0;
      const dirent* entry = readdir(dir);
      if (entry == nullptr) {
        complete = errno == 0;
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == ".." || name.size() > NamePattern::kMaxNameLength) continue;
      // Only regular files match, symbolic links followed; FIFOs, devices and directories
      // never do, so nothing can block on them.
      const bool regular = entry->d_type == DT_REG;
      if (regular || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
        names.add(name, !regular);
      }
    }
    closedir(dir);
    names.finish();
    return complete;
  }
};

// The listings of a run, the most recently used first; a few are kept, so that filespecs that
// alternate between directories do not list them again.
struct SearchCache::Listings {
  static constexpr std::size_t kKept = 8;
  std::vector<std::unique_ptr<Listing>> kept;

  Listing* find(std::string_view prefix) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i]->prefix == prefix) {
        std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                    kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return kept.front().get();
      }
    }
    auto listing = std::make_unique<Listing>();
    listing->prefix = prefix;
    listing->fd = openDirectory(prefix, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing->fd < 0 || !listing->read()) return nullptr;
    if (kept.size() == kKept) kept.pop_back();
    kept.insert(kept.begin(), std::move(listing));
    return kept.front().get();
  }
};

SearchCache::SearchCache() : listings_(std::make_unique<Listings>()) {}
SearchCache::~SearchCache() = default;

namespace {
// The directory of the search under way, whose files are opened relative to it.
const Listing* searchedDirectory = nullptr;
}  // namespace

struct DirectorySearch::State {
  Listing& listing;
  NamePattern pattern;
  bool hiddenMatch;                       // the pattern begins with `.`
  std::optional<SortedWalk> walk;         // a wildcard's walk over the whole listing
  std::vector<NameList::Entry> variants;  // a plain name's case variants, in byte order
  std::size_t nextVariant = 0;
  std::string_view found;

  State(Listing& l, std::string_view text)
      : listing(l), pattern(text), hiddenMatch(!text.empty() && text.front() == '.') {}

  NameList::Entry nextCandidate() {
    if (walk) return walk->next();
    return nextVariant < variants.size() ? variants[nextVariant++] : NameList::kEnd;
  }
};

DirectorySearch::DirectorySearch(SearchCache& cache) : cache_(cache) {}

DirectorySearch::~DirectorySearch() {
  if (state_ && searchedDirectory == &state_->listing) searchedDirectory = nullptr;
}

SearchResult DirectorySearch::findFirst(std::string_view filespec) {
  if (state_ && searchedDirectory == &state_->listing) searchedDirectory = nullptr;
  state_.reset();
  const std::string_view prefix = directoryPrefix(filespec);
  Listing* listing = cache_.listings_->find(prefix);
  if (listing == nullptr) return SearchResult::directoryNotFound;
  const std::string_view pattern = filespec.substr(prefix.size());
  state_ = std::make_unique<State>(*listing, pattern);
  if (state_->pattern.isPlainName()) {
    // Only the name itself, in any case, matches; a final `.` lets the name without it match
    // as well, when that holds no dot.
    if (!listing->folded) listing->folded.emplace(listing->names);
    listing->folded->find(pattern, state_->variants);
    if (pattern.size() > 1 && pattern.back() == '.') {
      const std::string_view dotless = pattern.substr(0, pattern.size() - 1);
      if (dotless.find('.') == std::string_view::npos) {
        listing->folded->find(dotless, state_->variants);
      }
    }
    const NameList& names = listing->names;
    std::sort(state_->variants.begin(), state_->variants.end(),
              [&names](auto a, auto b) { return names.name(a) < names.name(b); });
  } else {
    state_->walk.emplace(listing->names);
  }
  searchedDirectory = listing;
  return findNext();
}

SearchResult DirectorySearch::findNext() {
  if (!state_) return SearchResult::noMoreFiles;
  State& state = *state_;
  const NameList& names = state.listing.names;
  for (NameList::Entry entry = state.nextCandidate(); entry != NameList::kEnd;
       entry = state.nextCandidate()) {
    pollUserBreak();
    const std::string_view name = names.name(entry);
    if (name.front() == '.' && !state.hiddenMatch) continue;
    if (state.walk && !state.pattern.matches(name)) continue;
    if (names.flag(entry) && !isOrdinaryFileAt(state.listing.fd, std::string(name).c_str())) {
      continue;
    }
    state.found = name;
    return SearchResult::found;
  }
  return SearchResult::noMoreFiles;
}

std::string_view DirectorySearch::foundName() const {
  return state_ ? state_->found : std::string_view();
}

bool InputFile::open(const std::string& path) {
  close();
  if (test_hooks::beforeOpen != nullptr) test_hooks::beforeOpen(path);
  const std::string_view directory = directoryPrefix(path);
  const std::string name = path.substr(directory.size());
  int at = -1;
  bool ownDirectory = false;
  if (searchedDirectory != nullptr && searchedDirectory->prefix == directory) {
    at = searchedDirectory->fd;
  } else if (path.size() < PATH_MAX) {
    at = AT_FDCWD;
  } else {
    at = openDirectory(directory, kPassThrough);
    ownDirectory = true;
  }
  // Without blocking, so that a FIFO put in place of a matched file cannot hang the run.
  const int fd = at == -1 ? -1
                          : openRetrying(at, (at == AT_FDCWD ? path : name).c_str(),
                                         O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (ownDirectory && at >= 0) ::close(at);
  if (fd < 0) return false;
  // What the search saw may have been replaced since: only an ordinary file is read.
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

std::int64_t InputFile::read(void* buffer, std::size_t size) {
  for (;;) {
    pollUserBreak();
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

void InputFile::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace platform
