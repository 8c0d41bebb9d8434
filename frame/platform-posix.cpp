// The platform services on Linux and other POSIX systems.
#include <signal.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace platform
