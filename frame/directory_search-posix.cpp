// The directory search and the opening of found files on Linux and other POSIX systems.
//
// A directory is listed once and kept while it stays as it was: its ordinary files (and the links
// and entries of unknown type that may be ones) are kept compactly, each block of names sorted,
// and later filespecs in the same directory use that listing for as long as the directory keeps
// the inode and modification time it had when listed. A wildcard walks it in byte order; a plain
// name looks up its case variants by folded name. A kept directory stays open, so that files are
// opened relative to it and a directory of any depth can be reached. When the system has no
// descriptor left, kept directories are closed, least recently used first; with none left to
// close, a directory is listed, closed, and its files opened by path, and a path too long for one
// call, whose walk by descriptors holds two at each step, is walked by moving the working
// directory.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

#include "directory_prefix.h"
#include "folded_index.h"
#include "name_list.h"
#include "name_match.h"
#include "platform.h"
#include "platform_shared.h"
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
constexpr int kToList = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Without blocking, so that a FIFO put in place of a matched file cannot hang the run.
constexpr int kToRead = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// True when a call failed only because a signal came, so that it is made again; a user break
// that came ends the run first, with everything written before it.
bool interrupted(int result) {
  if (result >= 0 || errno != EINTR) return false;
  pollUserBreak();
  return true;
}

// True when a test makes call fail, with errno set as the system would.
bool failedByTest(test_hooks::Call call) {
  if (test_hooks::failCall == nullptr) return false;
  const int error = test_hooks::failCall(call);
  if (error == 0) return false;
  errno = error;
  return true;
}

bool outOfDescriptors() {
  return errno == EMFILE || errno == ENFILE;
}

void closeKeepingErrno(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
}

int openRetrying(int at, const char* path, int flags) {
  int fd;
  do {
    fd = ::openat(at, path, flags);
  } while (interrupted(fd));
  return fd;
}

int statusOf(int fd, struct stat& info) {
  int result;
  do {
    result = failedByTest(test_hooks::Call::fileStatus) ? -1 : ::fstat(fd, &info);
  } while (interrupted(result));
  return result;
}

int statusAt(int at, const char* path, struct stat& info) {
  int result;
  do {
    result = failedByTest(test_hooks::Call::fileStatus) ? -1 : ::fstatat(at, path, &info, 0);
  } while (interrupted(result));
  return result;
}

int duplicate(int fd) {
  int copy;
  do {
    copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  } while (interrupted(copy));
  return copy;
}

// The length of the next part of a path too long for the system to take in one call: whole
// names, below PATH_MAX; the whole path when it is short enough.
std::size_t nextPart(std::string_view path) {
  if (path.size() < PATH_MAX) return path.size();
  const std::size_t slash = path.rfind('/', PATH_MAX - 2);
  return slash == std::string_view::npos ? PATH_MAX - 1 : slash + 1;
}

// Set when a walk from inside could not find its way back: every path from then on would be
// read from the wrong directory, so none is, and each fails as for the lack of a descriptor.
bool wayBackLost = false;

bool lostTheWayBack() {
  if (!wayBackLost) return false;
  errno = EMFILE;
  return true;
}

// Makes call(at, last) for path, of any length: the whole path at once when the system takes it,
// else with at the directory of its parts before the last, opened a part at a time, each relative
// to the one before, two descriptors at the moment of each step.
template <class Call>
int walkByDescriptors(std::string_view path, Call call) {
  if (lostTheWayBack()) return -1;
  int at = AT_FDCWD;
  for (std::size_t take; (take = nextPart(path)) < path.size(); path.remove_prefix(take)) {
    const int next = openRetrying(at, std::string(path.substr(0, take)).c_str(), kPassThrough);
    if (at != AT_FDCWD) closeKeepingErrno(at);
    if (next < 0) return -1;
    at = next;
  }
  const int result = call(at, std::string(path).c_str());
  if (at != AT_FDCWD) closeKeepingErrno(at);
  return result;
}

int changeDirectory(const char* path) {
  int result;
  do {
    result = ::chdir(path);
  } while (interrupted(result));
  return result;
}

// The status of path, made again when a signal interrupts it, and never failed by a test: the
// checks of the way back are no calls of the search.
int plainStatus(int at, const char* path, struct stat& info) {
  int result;
  do {
    result = ::fstatat(at, path, &info, 0);
  } while (interrupted(result));
  return result;
}

bool isDirectoryAt(const char* path, const struct stat& expected) {
  struct stat info = {};
  return plainStatus(AT_FDCWD, path, info) == 0 && info.st_dev == expected.st_dev &&
         info.st_ino == expected.st_ino;
}

// Makes call(AT_FDCWD, last) for a path too long for one call when no descriptor is left to hold
// a directory on the way: the working directory is moved a part at a time, which takes none, and
// then put back by its path from the root. Only a way back known to lead there before leaving is
// taken; without one, -1 with errno EMFILE. A short path has no walk to make: -1, errno as it was.
template <class Call>
int callFromInside(std::string_view path, Call call) {
  if (path.size() < PATH_MAX || lostTheWayBack()) return -1;
  char back[PATH_MAX];
  struct stat here = {};
  if (::getcwd(back, sizeof back) == nullptr || plainStatus(AT_FDCWD, ".", here) != 0 ||
      !isDirectoryAt(back, here)) {
    errno = EMFILE;
    return -1;
  }
  int result = 0;
  for (std::size_t take; result == 0 && (take = nextPart(path)) < path.size();
       path.remove_prefix(take)) {
    result = changeDirectory(std::string(path.substr(0, take)).c_str());
  }
  if (result == 0) result = call(AT_FDCWD, std::string(path).c_str());
  const int error = errno;
  // What call made stays valid; only later paths would go astray.
  if (changeDirectory(back) != 0 || !isDirectoryAt(".", here)) wayBackLost = true;
  errno = error;
  return result;
}

// Makes call(at, last) for path, by descriptors, and from inside when a long path's walk finds
// none left.
template <class Call>
int callByPath(std::string_view path, Call call) {
  const int result = walkByDescriptors(path, call);
  if (result >= 0 || !outOfDescriptors()) return result;
  return callFromInside(path, call);
}

// A call that opens last in at with flags.
auto opening(int flags) {
  return [flags](int at, const char* last) { return openRetrying(at, last, flags); };
}

auto statusInto(struct stat& info) {
  return [&info](int at, const char* last) { return statusAt(at, last, info); };
}

}  // namespace

// One directory as the run listed it.
struct Listing {
  std::string prefix;  // the directory part of the filespecs, as typed
  int fd = -1;         // open while the listing is kept; without it, files are reached by path
  dev_t device = 0;    // what the directory was when listed
  ino_t inode = 0;
  timespec modified{};
  NameList names{NameList::Order::byteOrderInEachBlock};  // flagged: a link or an entry of
                                                          // unknown type, checked at a match
  std::optional<FoldedIndex> folded;

  Listing() = default;
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  ~Listing() {
    if (fd >= 0) ::close(fd);
  }

  void remember(const struct stat& info) {
    device = info.st_dev;
    inode = info.st_ino;
    modified = info.st_mtim;
  }

  // True while the kept directory is the one listed, unchanged since, and the one its path
  // leads to now: renamed away and another put under its name, it would still be open here.
  bool unchanged() const {
    struct stat info = {};
    if (statusOf(fd, info) != 0 || info.st_dev != device || info.st_ino != inode ||
        info.st_mtim.tv_sec != modified.tv_sec || info.st_mtim.tv_nsec != modified.tv_nsec) {
      return false;
    }
    struct stat now = {};
    const int result = callByPath(
        prefix + ".", [&now](int at, const char* path) { return plainStatus(at, path, now); });
    return result == 0 && now.st_dev == device && now.st_ino == inode;
  }

  // Reads every entry, and closes dir; false when the directory cannot be read to its end.
  bool read(DIR* dir) {
    bool complete = true;
    int error = 0;
    for (;;) {
      pollUserBreak();
      if (test_hooks::beforeDirectoryEntry != nullptr && !test_hooks::beforeDirectoryEntry()) {
        complete = false;
        break;
      }
      errno = 0;
      const dirent* entry =
          failedByTest(test_hooks::Call::readDirectory) ? nullptr : ::readdir(dir);
      if (entry == nullptr) {
        // The next read after an interrupted one reads the same entries again.
        if (interrupted(-1)) continue;
        complete = errno == 0;
        error = errno;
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
    errno = error;
    return complete;
  }

  // True when name, in this directory, is an ordinary file once links are followed.
  bool holdsOrdinaryFile(std::string_view name) const {
    struct stat info = {};
    const int result = fd >= 0 ? statusAt(fd, std::string(name).c_str(), info)
                               : callByPath(prefix + std::string(name), statusInto(info));
    return result == 0 && S_ISREG(info.st_mode);
  }

  // The entry whose name is name byte for byte, when it is an ordinary file once links are
  // followed; kEnd otherwise. A plain name looks among its case variants; any other asks the
  // system first, so that a wildcard that names no file costs one call and no walk.
  NameList::Entry exactOrdinaryFile(std::string_view name, bool plainName) {
    if (name.empty()) return NameList::kEnd;
    NameList::Entry exact = NameList::kEnd;
    if (plainName) {
      if (!folded) folded.emplace(names);
      std::vector<NameList::Entry> variants;
      folded->find(name, variants);
      for (const NameList::Entry entry : variants) {
        if (names.name(entry) == name) exact = entry;
      }
    } else if (holdsOrdinaryFile(name)) {
      for (NameList::Entry entry = names.first();
           entry != NameList::kEnd && exact == NameList::kEnd; entry = names.next(entry)) {
        if (names.name(entry) == name) exact = entry;
      }
    }
    if (exact == NameList::kEnd || (names.flag(exact) && !holdsOrdinaryFile(name))) {
      return NameList::kEnd;
    }
    return exact;
  }
};

// The listings of a run. A few are kept, the most recently used first, so that filespecs that
// alternate between directories do not list them again.
struct SearchCache::Listings {
  static constexpr std::size_t kKept = 8;
  std::vector<std::unique_ptr<Listing>> kept;  // each with its directory open
  std::unique_ptr<Listing> unkept;  // the last one listed without being kept, or given up in its
                                    // own search
  Listing* current = nullptr;       // the directory of the search under way

  // Closes the least recently used kept directory; false when none is left. The one searched
  // now serves its search to the end, its files opened by path.
  bool giveUpOne() {
    if (kept.empty()) return false;
    std::unique_ptr<Listing> last = std::move(kept.back());
    kept.pop_back();
    if (last.get() == current) {
      ::close(last->fd);
      last->fd = -1;
      unkept = std::move(last);
    }
    return true;
  }

  // Makes make(), a call that gives a descriptor, again while it fails for the lack of one and a
  // kept directory can give its own up; with none left, a long path is reached from inside.
  template <class Make, class Call>
  int withDescriptor(Make make, std::string_view path, Call call) {
    for (;;) {
      const int fd = make();
      if (fd >= 0 || !outOfDescriptors()) return fd;
      if (!giveUpOne()) return callFromInside(path, call);
    }
  }

  // The listing of the directory at prefix: the kept one while the directory is unchanged, else
  // made anew; nullptr when the directory cannot be listed, with the reason in error.
  Listing* find(std::string_view prefix, int& error) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i]->prefix != prefix) continue;
      if (kept[i]->unchanged()) {
        std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                    kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return kept.front().get();
      }
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
    auto listing = std::make_unique<Listing>();
    listing->prefix = prefix;
    if (!list(*listing)) {
      error = errno;
      return nullptr;
    }
    if (listing->fd < 0) {
      unkept = std::move(listing);
      return unkept.get();
    }
    if (kept.size() == kKept) kept.pop_back();
    kept.insert(kept.begin(), std::move(listing));
    return kept.front().get();
  }

  // Lists the directory at listing.prefix, keeping it open in listing.fd when there is room for
  // the copy of its descriptor that the read takes; false (errno set) when it cannot be listed.
  bool list(Listing& listing) {
    const std::string path = listing.prefix.empty() ? "." : listing.prefix;
    const int fd = withDescriptor([&path] { return walkByDescriptors(path, opening(kToList)); },
                                  path, opening(kToList));
    if (fd < 0) return false;
    // Taken before the read, so that a change made while it reads shows at the next filespec.
    struct stat info = {};
    if (statusOf(fd, info) != 0) {
      closeKeepingErrno(fd);
      return false;
    }
    listing.remember(info);
    int readFd;
    do {
      readFd = duplicate(fd);
    } while (readFd < 0 && outOfDescriptors() && giveUpOne());
    if (readFd < 0 && !outOfDescriptors()) {
      closeKeepingErrno(fd);
      return false;
    }
    // fdopendir checks the descriptor with calls of its own, any of which a signal can
    // interrupt; it takes nothing over until it succeeds, so it is made again whole.
    DIR* dir;
    do {
      dir = ::fdopendir(readFd >= 0 ? readFd : fd);
    } while (dir == nullptr && interrupted(-1));
    if (dir == nullptr) {
      if (readFd >= 0) closeKeepingErrno(readFd);
      closeKeepingErrno(fd);
      return false;
    }
    if (readFd >= 0) listing.fd = fd;
    if (listing.read(dir)) return true;
    if (errno == 0) errno = EIO;
    return false;
  }
};

SearchCache::SearchCache() : listings_(std::make_unique<Listings>()) {}
SearchCache::~SearchCache() = default;

// Where a search under way found its files: the kept or unkept listing, which its search keeps
// alive, and the listings, which may take its descriptor back.
struct SearchedDirectory {
  SearchCache::Listings& listings;
  Listing* listing;  // nullptr where the directory could not be listed: its files open by path
};

struct DirectorySearch::State {
  Listing* listing;  // nullptr in a directory that cannot be listed
  NamePattern pattern;
  bool hiddenMatch;                       // the pattern begins with `.`
  std::optional<SortedWalk> walk;         // a wildcard's walk over the whole listing
  std::vector<NameList::Entry> variants;  // a plain name's case variants, in byte order
  std::size_t nextVariant = 0;
  SearchedDirectory directory;
  FoundFile found;

  State(SearchCache::Listings& listings, Listing* l, std::string_view prefix, std::string_view text)
      : listing(l),
        pattern(text),
        hiddenMatch(!text.empty() && text.front() == '.'),
        directory{listings, l},
        found(directory, prefix) {}

  NameList::Entry nextCandidate() {
    if (walk) return walk->next();
    return nextVariant < variants.size() ? variants[nextVariant++] : NameList::kEnd;
  }
};

DirectorySearch::DirectorySearch(SearchCache& cache) : cache_(cache) {}

DirectorySearch::~DirectorySearch() {
  if (state_ && cache_.listings().current == state_->listing) cache_.listings().current = nullptr;
}

SearchResult DirectorySearch::findFirst(std::string_view filespec) {
  SearchCache::Listings& listings = cache_.listings();
  listings.current = nullptr;
  state_.reset();
  const std::string_view prefix = directoryPrefix(filespec);
  const std::string_view pattern = filespec.substr(prefix.size());
  int error = 0;
  Listing* listing = listings.find(prefix, error);
  state_ = std::make_unique<State>(listings, listing, prefix, pattern);
  if (listing == nullptr) {
    if (error == EMFILE || error == ENFILE) return SearchResult::noDescriptorLeft;
    // The system's memory ran out (for fdopendir's buffer, or inside a call): as everywhere
    // else, not a missing directory.
    if (error == ENOMEM) throw std::bad_alloc();
    // A directory that may be passed through but not read still opens a name as typed: a plain
    // name, or one that holds a wildcard and is the name of an ordinary file all the same.
    if (error != EACCES) return SearchResult::directoryNotFound;
    const bool plainName = state_->pattern.isPlainName();
    struct stat info = {};
    if (callByPath(filespec, statusInto(info)) != 0) {
      if (outOfDescriptors()) return SearchResult::noDescriptorLeft;
      if (errno == ENOMEM) throw std::bad_alloc();
      if (!plainName) return SearchResult::directoryNotFound;
      return errno == ENOENT ? SearchResult::noMoreFiles : SearchResult::directoryNotFound;
    }
    if (!S_ISREG(info.st_mode)) {
      return plainName ? SearchResult::noMoreFiles : SearchResult::directoryNotFound;
    }
    state_->found.setName(pattern);
    return SearchResult::found;
  }
  // A filespec that is, byte for byte, the name of an ordinary file names that file alone, so
  // that names from the shell, find or xargs count once, whatever they hold.
  const NameList::Entry exact = listing->exactOrdinaryFile(pattern, state_->pattern.isPlainName());
  if (exact != NameList::kEnd) {
    state_->variants.push_back(exact);
  } else if (state_->pattern.isPlainName()) {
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
  listings.current = listing;
  return findNext();
}

SearchResult DirectorySearch::findNext() {
  if (!state_ || state_->listing == nullptr) return SearchResult::noMoreFiles;
  State& state = *state_;
  const NameList& names = state.listing->names;
  for (NameList::Entry entry = state.nextCandidate(); entry != NameList::kEnd;
       entry = state.nextCandidate()) {
    pollUserBreak();
    const std::string_view name = names.name(entry);
    if (name.front() == '.' && !state.hiddenMatch) continue;
    if (state.walk && !state.pattern.matches(name)) continue;
    if (names.flag(entry) && !state.listing->holdsOrdinaryFile(name)) continue;
    state.found.setName(name);
    return SearchResult::found;
  }
  return SearchResult::noMoreFiles;
}

const FoundFile& DirectorySearch::found() const {
  return state_->found;
}

bool InputFile::open(const FoundFile& file) {
  close();
  shared::descriptorsExhausted = false;
  if (test_hooks::beforeOpen != nullptr) test_hooks::beforeOpen(file.path());
  const SearchedDirectory* in = file.directory();
  if (in == nullptr) {
    // Left open by close, so that the next opening reads on from where this one stops.
    int probe;
    do {
      probe = ::fcntl(STDIN_FILENO, F_GETFD);
    } while (interrupted(probe));
    if (probe < 0) return false;
    handle_ = STDIN_FILENO;
    standardInput_ = true;
    ended_ = false;
    return true;
  }
  // The name is the end of the path, and so a string of its own.
  const char* name = file.path().c_str() + (file.path().size() - file.name().size());
  // Looked up at each try: a try that finds no descriptor left may close the searched directory.
  const auto openOnce = [in, &file, name] {
    if (in->listing != nullptr && in->listing->fd >= 0) {
      return openRetrying(in->listing->fd, name, kToRead);
    }
    return walkByDescriptors(file.path(), opening(kToRead));
  };
  const int fd = in->listings.withDescriptor(openOnce, file.path(), opening(kToRead));
  if (fd < 0) {
    shared::descriptorsExhausted = outOfDescriptors();
    return false;
  }
  // What the search saw may have been replaced since: only an ordinary file is read.
  struct stat info = {};
  if (statusOf(fd, info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

std::int64_t shared::readStandardInputOnce(std::intptr_t, void* buffer, std::size_t size) {
  for (;;) {
    pollUserBreak();
    const ssize_t part = ::read(STDIN_FILENO, buffer, size);
    if (part >= 0) return part;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Standard input shared with a process that made it non-blocking: wait for its bytes.
      pollfd ready{STDIN_FILENO, POLLIN, 0};
      ::poll(&ready, 1, -1);
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

std::int64_t InputFile::read(void* buffer, std::size_t size) {
  if (standardInput_) return fillFromStandardInput(buffer, size);
  for (;;) {
    pollUserBreak();
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

void InputFile::close() {
  if (handle_ >= 0 && !standardInput_) ::close(static_cast<int>(handle_));
  handle_ = -1;
  standardInput_ = false;
}

}  // namespace platform
