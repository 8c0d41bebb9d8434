// How a run ends when the system gives out: memory that runs out part of the way, and a user
// break seen by the shell that started the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "banners.h"
#include "e2e_harness.h"
#include "spawn.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Enough for either program to start, far too little for a listing of MANY.
constexpr long kAddressSpaceKiB = 4000;

// 25,000 names of 240 characters: about 6 MB to list.
void layOutManyLongNames(const fs::path& work) {
  fs::create_directory(work / "MANY");
  const std::string stem(230, 'n');
  char number[16];
  for (int i = 0; i < 25000; ++i) {
    std::snprintf(number, sizeof number, "%05d.TXT", i);
    const int fd = open((work / "MANY" / (stem + number)).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
}

struct MemoryCase {
  std::string program;
  std::vector<std::string> args;
  std::string reportsBefore;  // what the files before the listing gave
  int errorExitCode;
};

TEST(OutOfMemory, EndsWithTheErrorLineAndKeepsTheReportsMadeBefore) {
  if (onWindows()) GTEST_SKIP() << "an address-space limit of this system";
  if (emulated()) {
    GTEST_SKIP() << "qemu-user maps its own code and buffers under the program's address-space "
                    "limit, and fails before the program does";
  }
#if defined(E2E_SANITIZED)
  GTEST_SKIP() << "the sanitizers' shadow memory needs more than the limit";
#endif
  const std::vector<Fixture> files = {{"A.TXT", "a\r\n"}};
  const MemoryCase cases[] = {
      {"pagomet",
       {"MANY/*.TXT", "A.TXT"},
       kPagometBanner + lines({"With 66 lines per page, A.TXT is 1 page long."}),
       1},
      {"margineer",
       {"MANY/*.TXT", "A.TXT", "/V0"},
       kMargineerBanner + lines({"", "A.TXT is 1 characters (0.1 inches) wide."}),
       255},
      // The progress line of a file is open when the listing after it runs out.
      {"margineer",
       {"MANY/*.TXT", "A.TXT", "/V3"},
       kMargineerBanner +
           lines({"", "Opening A.TXT...done.", "Reading A.TXT...3 bytes read...done.",
                  "Closing A.TXT...done.", "Finding longest line...done.", "",
                  "Carriage width = 8.0 inches.", "",
                  "A.TXT is 1 characters wide (0.1 inches at 10.00 characters per "
                  "inch).",
                  "", "Suggested left margin for A.TXT:  40 characters.", "",
                  std::string(79, '-')}),
       255},
  };
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args.back());
    RunOptions options;
    options.prepare = layOutManyLongNames;
    const Result unlimited = run(programPath(c.program), c.args, files, options);
    ASSERT_EQ(unlimited.output.substr(0, c.reportsBefore.size()), c.reportsBefore)
        << "without a limit the run begins otherwise";
    ASSERT_EQ(unlimited.errors, "");
    options.addressSpaceLimitKiB = kAddressSpaceKiB;
    const Result limited = run(programPath(c.program), c.args, files, options);
    EXPECT_EQ(limited.output, c.reportsBefore + lines({"E r r o r -- Not enough memory!"}));
    EXPECT_EQ(limited.exitCode, c.errorExitCode);
    EXPECT_EQ(limited.endingSignal, 0);
    EXPECT_EQ(limited.errors, "");
  }
}

// True once a file named name in the watched directory has been opened, or false after 10 s.
bool waitForOpenOf(int watch, const std::string& name) {
  alignas(inotify_event) char events[4096];
  for (int waited = 0; waited < 10000; waited += 10) {
    const ssize_t got = read(watch, events, sizeof events);
    for (char* at = events; got > 0 && at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0 && name == event->name) return true;
      at += sizeof(inotify_event) + event->len;
    }
    if (got <= 0) usleep(10000);
  }
  return false;
}

// A shell script, started in a process group of its own as a terminal starts a job; once the
// program is reading HUGE.DAT the whole group gets SIGINT, as Ctrl-C gives it.
struct ScriptRun {
  std::string output;
  int status = 0;
  bool programStarted = false;
  bool endedInTime = false;
};

ScriptRun breakAScript(const std::string& script, const std::string& program) {
  ScriptRun result;
  char pattern[] = "/tmp/script_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return result;
  const fs::path top = pattern;
  // 64 GiB of holes: far more than can be read before the break.
  const int huge = open((top / "HUGE.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
  if (huge < 0 || ftruncate(huge, 64LL << 30) != 0) return result;
  close(huge);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, top.c_str(), IN_OPEN) < 0) return result;
  const fs::path outPath = top / "stdout";
  std::vector<std::string> argv = {"bash", "-c", script, "bash"};
  for (std::string& word : commandFor(program))
    argv.push_back(std::move(word));
  SpawnOptions start;
  start.executable = "/bin/bash";
  start.ownProcessGroup = true;
  start.interrupt = Interrupt::standard;
  start.inChild = [&outPath, &top] {
    takeStreams(kUnchanged, open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), kUnchanged,
                top.c_str());
  };
  // A shell broken before it has begun to wait for the program it just started ends at once,
  // and the program ends on its own a moment later: this process takes in what the shell leaves
  // behind, so that the output is read only once the whole group has ended.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const pid_t child = spawn(std::move(argv), start);
  result.programStarted = waitForOpenOf(watch, "HUGE.DAT");
  close(watch);
  kill(-child, SIGINT);
  for (int waited = 0; waited < 10000 && !result.endedInTime; waited += 10) {
    usleep(10000);
    result.endedInTime = waitpid(child, &result.status, WNOHANG) == child;
  }
  if (!result.endedInTime) {
    kill(-child, SIGKILL);
    waitpid(child, &result.status, 0);
  }
  bool groupEnded = false;
  for (int waited = 0; waited < 10000 && !groupEnded; waited += 10) {
    const pid_t ended = waitpid(-child, nullptr, WNOHANG);
    groupEnded = ended < 0;  // no process of the group is left
    if (ended == 0) usleep(10000);
  }
  if (!groupEnded) {
    result.endedInTime = false;
    kill(-child, SIGKILL);
    while (waitpid(-child, nullptr, 0) > 0) {
    }
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  std::ifstream in(outPath, std::ios::binary);
  result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove_all(top);
  return result;
}

TEST(UserBreak, StopsTheShellLoopThatRanTheProgram) {
  if (onWindows()) GTEST_SKIP() << "a signal of this system; Windows keeps exit code 255";
  if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash to run the loop";
  const ScriptRun loop = breakAScript(
      "for run in 1 2 3; do \"$@\" HUGE.DAT /S; done; echo after the loop", programPath("pagomet"));
  ASSERT_TRUE(loop.programStarted);
  ASSERT_TRUE(loop.endedInTime) << "the loop went on after the break";
  EXPECT_TRUE(WIFSIGNALED(loop.status) && WTERMSIG(loop.status) == SIGINT) << loop.status;
  EXPECT_EQ(loop.output, kPagometBanner) << "one run, stopped, and nothing after it";
}

}  // namespace
}  // namespace e2e
