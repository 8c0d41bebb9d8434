/*
 * Starts a child by fork and execv; the caller's inChild hook runs between the two and can use
 * takeStreams to set streams and directory.
 */
#include "spawn.h"

#include <unistd.h>

#include <csignal>

namespace e2e {

pid_t spawn(std::vector<std::string> argv, const SpawnOptions& options) {
  // Built before the fork: the child only executes.
  std::vector<char*> pointers;
  for (std::string& word : argv)
    pointers.push_back(word.data());
  pointers.push_back(nullptr);
  const char* executable = options.executable.empty() ? pointers[0] : options.executable.c_str();
  const pid_t child = fork();
  if (child == 0) {
    if (options.ownProcessGroup) setpgid(0, 0);
    if (options.inChild) options.inChild();
    // Ignored and default dispositions both survive execv, so the program starts with the one set
    // here.
    if (options.interrupt == Interrupt::ignored) signal(SIGINT, SIG_IGN);
    if (options.interrupt == Interrupt::standard) signal(SIGINT, SIG_DFL);
    execv(executable, pointers.data());
    _exit(127);
  }
  // May fail once the child has executed, which is harmless: the child set its group before that.
  if (child > 0 && options.ownProcessGroup) setpgid(child, child);
  return child;
}

void takeStreams(int in, int out, int err, const char* directory) {
  const int streams[] = {in, out, err};
  for (int stream = 0; stream < 3; ++stream) {
    // Tested first because kUnchanged is negative too and would otherwise end the child with 126.
    if (streams[stream] == kUnchanged) continue;
    if (streams[stream] < 0 || dup2(streams[stream], stream) < 0) _exit(126);
  }
  if (directory != nullptr && chdir(directory) != 0) _exit(126);
}

}  // namespace e2e
