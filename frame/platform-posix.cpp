// The platform services on Linux and other POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform.h"
#include "platform_shared.h"

namespace platform {
namespace {

volatile sig_atomic_t breakPending = 0;
int lastWriteError = 0;

// SIGINT's own action from now on, and the signal sent again: it arrives at once, or as soon
// as a handler that runs now returns.
void dieBySigint() {
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGINT, &byDefault, nullptr);
  sigset_t breakOnly;
  sigemptyset(&breakOnly);
  sigaddset(&breakOnly, SIGINT);
  raise(SIGINT);
  sigprocmask(SIG_UNBLOCK, &breakOnly, nullptr);
}

void onInterrupt(int) {
  // A second break before the program noticed the first ends it at once.
  if (breakPending) dieBySigint();
  breakPending = 1;
}

// A standard descriptor left closed by the caller would be the next one the run opens: a listed
// directory read as `-`, a kept one written as standard output. Each one closed is taken by
// /dev/null opened for the other direction, so that reading a closed input and writing a closed
// output still fail as they did.
void holdStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    int result;
    do {
      result = fcntl(fd, F_GETFD);
    } while (result < 0 && errno == EINTR);
    if (result >= 0 || errno != EBADF) continue;
    int held;
    do {
      held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    } while (held < 0 && errno == EINTR);
    // The lower ones are open by now, so /dev/null lands on fd itself.
    if (held > fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

}  // namespace

bool shared::userBreakArrived() {
  return breakPending != 0;
}

void start(int argc, char** argv, void (*onUserBreak)()) {
  holdStandardDescriptors();
  shared::commandArgumentList.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  shared::userBreakAction = onUserBreak;
  // A closed pipe must not kill the program: it ends the run with the program's own exit code.
  signal(SIGPIPE, SIG_IGN);
  // A program started with the break ignored (a background job, a wrapper that shields it) keeps
  // it ignored.
  struct sigaction inherited = {};
  sigaction(SIGINT, nullptr, &inherited);
  if (inherited.sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write returns so the break is seen
  sigaction(SIGINT, &action, nullptr);
}

WriteStatus writeOutput(const char* data, std::size_t size) {
  while (size > 0) {
    // A write that waits on a pipe nobody reads returns at a break, which must end the run.
    if (shared::breakStopsWrites()) return WriteStatus::interrupted;
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EPIPE) {
      return WriteStatus::pipeClosed;
    } else if (written < 0 && errno == EAGAIN) {
      // Standard output shared with a process that made it non-blocking: wait until it drains.
      pollfd drained{STDOUT_FILENO, POLLOUT, 0};
      poll(&drained, 1, -1);
    } else if (written == 0 || errno != EINTR) {
      lastWriteError = written == 0 ? EIO : errno;
      return WriteStatus::failed;
    }
  }
  return WriteStatus::done;
}

OutputKind outputKind() {
  if (isatty(STDOUT_FILENO)) return OutputKind::terminal;
  struct stat status = {};
  int result;
  do {
    result = fstat(STDOUT_FILENO, &status);
  } while (result != 0 && errno == EINTR);
  if (result == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
    return OutputKind::pipe;
  }
  return OutputKind::file;
}

std::string writeFailureReason() {
  return std::strerror(lastWriteError);
}

void writeErrorLine(std::string_view text) {
  std::string line(text);
  line.append(nativeLineEnd());
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool errorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

std::string_view nativeLineEnd() {
  return "\n";
}

// `/S/` stays a (failed) switch; `/home/me/*.TXT` and `//x.txt` are paths.
bool slashBeginsAPath(std::string_view argument) {
  return argument.size() > 2 && argument.front() == '/' &&
         argument.find('/', 1) < argument.size() - 1;
}

bool isDirectorySeparator(char c) {
  return c == '/';
}

void exitProcess(int code) {
  _exit(code & 0xFF);
}

void endByUserBreak() {
  dieBySigint();
  // Only a system that would not let the signal end the process comes here.
  _exit(128 + SIGINT);
}

}  // namespace platform
