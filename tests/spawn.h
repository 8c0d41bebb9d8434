// Starts a child of a test on a command line: the argv built, the fork and the exec made once,
// whatever each test sets up in the child before the exec.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

/// What becomes of SIGINT in the child.
enum class Interrupt {
  inherited,  // as the test has it
  ignored,    // as a shell starts a background job
  standard,   // the default action, whatever the test had
};

/// How spawn starts a child, beyond its command line.
struct SpawnOptions {
  std::string executable = {};  // the file executed, when not argv's first word
  // Its own process group, made both in the child and in the test, so that a signal to the group
  // reaches it however soon after the start it is sent.
  bool ownProcessGroup = false;
  Interrupt interrupt = Interrupt::inherited;
  // Runs in the child after the process group and before the disposition of SIGINT and the
  // exec: standard streams, directory, limits, user; it ends the child by _exit when a step fails.
  std::function<void()> inChild = {};
};

/// Starts argv: the child's id, or -1 when no child could be made; a child whose exec fails
/// ends with 127.
pid_t spawn(std::vector<std::string> argv, const SpawnOptions& options = {});

/// Kept by takeStreams: the stream the child has from the test.
inline constexpr int kUnchanged = -2;

/// In a child: in, out and err become its standard input, output and error (kUnchanged keeps
/// one), and it moves into directory (when given); it ends with 126 when a descriptor is missing
/// (-1) or a step fails.
void takeStreams(int in, int out, int err, const char* directory);

}  // namespace e2e
