// The platform services on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "name_match.h"
#include "platform.h"
#include "platform_shared.h"

namespace platform {
namespace {

volatile sig_atomic_t breakPending = 0;
bool outputBroken = false;

void onInterrupt(int) {
  // A second break before the program noticed the first ends it at once.
  if (breakPending) _exit(255);
  breakPending = 1;
}

// The directory part ends at the last `/` before the filespec's last character.
std::string_view directoryPart(std::string_view filespec) {
  if (filespec.size() < 2) return {};
  const std::size_t slash = filespec.rfind('/', filespec.size() - 2);
  return slash == std::string_view::npos ? std::string_view() : filespec.substr(0, slash + 1);
}

}  // namespace

bool shared::userBreakArrived() {
  return breakPending != 0;
}

void start(int argc, char** argv, void (*onUserBreak)()) {
  for (int i = 1; i < argc; ++i) {
    if (i > 1) shared::commandTailText += ' ';
    shared::commandTailText += argv[i];
  }
  shared::userBreakAction = onUserBreak;
  // A closed pipe must not kill the program: its exit code is part of the result.
  signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write returns so the break is seen
  sigaction(SIGINT, &action, nullptr);
}

void writeOutput(const char* data, std::size_t size) {
  while (size > 0 && !outputBroken) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written < 0) {
      if (errno != EINTR) {
        outputBroken = true;
      } else if (shared::userBreakAction == nullptr) {
        outputBroken = true;  // interrupted again while ending on a break
      } else {
        pollUserBreak();
      }
      continue;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool isDirectorySeparator(char c) {
  return c == '/';
}

void exitProcess(int code) {
  _exit(code & 0xFF);
}

int DirectorySearch::findFirst(std::string_view filespec) {
  names_.clear();
  next_ = 0;
  const std::string directory(directoryPart(filespec));
  const std::string_view pattern = filespec.substr(directory.size());
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return kDirectoryNotFound;
  const int dirFd = dirfd(dir);
  const bool patternIsHidden = !pattern.empty() && pattern.front() == '.';
  while (const dirent* entry = readdir(dir)) {
    pollUserBreak();
    const std::string_view name = entry->d_name;
    if (name.front() == '.' && !patternIsHidden) continue;
    if (!nameMatches(pattern, name)) continue;
    // Only regular files match, symbolic links followed; FIFOs and devices never do, so
    // nothing can block on them.
    if (entry->d_type != DT_REG) {
      struct stat info {};
      if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
      if (fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
    }
    names_.emplace_back(name);
  }
  closedir(dir);
  std::sort(names_.begin(), names_.end());
  return findNext();
}

bool InputFile::open(const std::string& path) {
  close();
  int fd;
  // Without blocking, so that a FIFO put in place of a matched file cannot hang the run; for a
  // regular file the flag changes nothing.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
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
