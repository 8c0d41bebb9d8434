// Output that keeps pace with its reader: a terminal sees each line as it ends, a pipe holds
// little, a file gets full blocks; and a pipe whose reader has gone is noticed soon.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "banners.h"
#include "e2e_harness.h"
#include "spawn.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string pageLine(std::string_view name) {
  return "With 66 lines per page, " + std::string(name) + " is 1 page long.\r\n";
}

std::string numberedName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%05d.TXT", i);
  return name;
}

// A program run in a directory of its own, with standard output on outFd, while the test looks
// at which files it opens. HUGE.DAT, 64 GiB of holes, keeps a run busy for as long as a test
// needs.
class WatchedRun {
 public:
  WatchedRun(const std::string& program, const std::vector<std::string>& args, int fileCount,
             int outFd) {
    char pattern[] = "/tmp/paced_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    top_ = pattern;
    for (int i = 0; i < fileCount; ++i) {
      const int fd = open((top_ / numberedName(i)).c_str(), O_WRONLY | O_CREAT, 0644);
      if (fd < 0 || write(fd, "x\r\n", 3) != 3) return;
      close(fd);
    }
    const int huge = open((top_ / "HUGE.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
    if (huge < 0 || ftruncate(huge, 64LL << 30) != 0) return;
    close(huge);
    watch_ = inotify_init1(IN_CLOEXEC);
    if (watch_ < 0 || inotify_add_watch(watch_, top_.c_str(), IN_OPEN) < 0) return;
    const auto streams = [this, outFd] {
      const int null = open("/dev/null", O_RDWR);
      takeStreams(null, outFd, null, top_.c_str());
    };
    child_ = spawn(commandFor(program, args), {.inChild = streams});
  }
  WatchedRun(const WatchedRun&) = delete;
  WatchedRun& operator=(const WatchedRun&) = delete;
  ~WatchedRun() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (watch_ >= 0) close(watch_);
    if (!top_.empty()) fs::remove_all(top_);
  }

  bool started() const { return child_ > 0; }

  /// Waits until the program opens name (true), or gives up after timeoutMs.
  bool waitForOpenOf(const std::string& name, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (opened_.count(name) == 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{watch_, POLLIN, 0};
      if (poll(&ready, 1, 50) > 0) readEvents();
    }
    return opened_.count(name) != 0;
  }

  /// Waits for the program to end and gives its exit code (128 + the signal when one ended it).
  int finish() {
    int status = 0;
    waitpid(child_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  /// The names of the files opened so far.
  const std::set<std::string>& opened() {
    for (pollfd ready{watch_, POLLIN, 0}; poll(&ready, 1, 0) > 0;)
      readEvents();
    return opened_;
  }

 private:
  void readEvents() {
    alignas(inotify_event) char events[64 * 1024];
    const ssize_t got = read(watch_, events, sizeof events);
    for (char* at = events; got > 0 && at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0) opened_.insert(event->name);
      at += sizeof(inotify_event) + event->len;
    }
  }

  fs::path top_;
  int watch_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  std::set<std::string> opened_;
};

// Everything that can be read from fd now, without waiting.
std::string readAvailable(int fd) {
  std::string text;
  char buffer[4096];
  for (pollfd ready{fd, POLLIN, 0}; poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN);) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// What pagomet has to say of F00000.TXT to F<count-1>.TXT before it comes to HUGE.DAT.
std::string reportsBeforeTheHugeFile(int count) {
  std::string text = kPagometBanner;
  for (int i = 0; i < count; ++i)
    text += pageLine(numberedName(i));
  return text;
}

// got is the beginning of what pagomet writes of count files: in name order on Linux; on
// Windows, whose search hands the matches on in the directory's own order, lines of those
// reports, none twice.
void expectBeginningOfReports(const std::string& got, int count) {
  const std::string all = reportsBeforeTheHugeFile(count);
  if (!onWindows()) {
    EXPECT_EQ(got, all.substr(0, got.size()));
    return;
  }
  ASSERT_EQ(got.substr(0, kPagometBanner.size()), kPagometBanner);
  std::set<std::string> seen;
  std::size_t at = kPagometBanner.size();
  for (std::size_t end; (end = got.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = got.substr(at, end + 2 - at);
    EXPECT_TRUE(seen.insert(line).second) << line;
    EXPECT_NE(all.find(line), std::string::npos) << line;
  }
  EXPECT_NE(all.find(got.substr(at)), std::string::npos) << got.substr(at);
}

TEST(OutputPace, ATerminalSeesEachLineWhenItEnds) {
  // Wine draws a pseudo-terminal as a console of its own, with escape codes between the lines.
  if (onWindows()) GTEST_SKIP() << "a pseudo-terminal of this system";
  int master = -1;
  int slave = -1;
  termios raw{};
  cfmakeraw(&raw);  // the bytes as the program wrote them, CR LF and all
  // A build machine's tree may have no pseudo-terminals at all (no /dev/pts mounted).
  if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0)
    GTEST_SKIP() << "no pseudo-terminal can be opened here: " << std::strerror(errno);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  WatchedRun run(programPath("pagomet"), {"HUGE.DAT", "F*.TXT"}, 3, slave);
  close(slave);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitForOpenOf("HUGE.DAT", 10000));
  // The lines are written before the next file is opened; the terminal may pass them on a little
  // later.
  const std::string expected = reportsBeforeTheHugeFile(3);
  std::string shown;
  for (int waited = 0; waited < 5000 && shown.size() < expected.size(); waited += 10) {
    shown += readAvailable(master);
    if (shown.size() < expected.size()) usleep(10000);
  }
  EXPECT_EQ(shown, expected);
  close(master);
}

TEST(OutputPace, APipeOrSocketHoldsAtMostFourKiB) {
  for (const bool socket : {false, true}) {
    SCOPED_TRACE(socket ? "socket" : "pipe");
    int ends[2];  // the program holds no read end of its own
    ASSERT_EQ(
        socket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) : pipe2(ends, O_CLOEXEC),
        0);
    // 200 reports, about 10 KiB: within what either takes, so the program never waits on it.
    WatchedRun run(programPath("pagomet"), {"HUGE.DAT", "F*.TXT"}, 200, ends[1]);
    close(ends[1]);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitForOpenOf("HUGE.DAT", 10000));
    const std::string expected = reportsBeforeTheHugeFile(200);
    const std::string got = readAvailable(ends[0]);
    EXPECT_GE(got.size() + 4096, expected.size()) << "more than 4 KiB held";
    EXPECT_LT(got.size(), expected.size()) << "the lines were not held at all";
    EXPECT_EQ(got.size() % 4096, 0U) << "not handed over in blocks of 4 KiB";
    expectBeginningOfReports(got, 200);
    close(ends[0]);
  }
}

TEST(OutputPace, AFileGetsBlocksOf64KiB) {
  char pattern[] = "/tmp/paced_out_XXXXXX";
  const int out = mkstemp(pattern);
  ASSERT_GE(out, 0);
  unlink(pattern);
  // 2,000 reports, about 100 KiB: one full block written, the rest held.
  WatchedRun run(programPath("pagomet"), {"HUGE.DAT", "F*.TXT"}, 2000, out);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitForOpenOf("HUGE.DAT", 10000));
  struct stat written = {};
  ASSERT_EQ(fstat(out, &written), 0);
  EXPECT_EQ(written.st_size, 65536);
  std::string got(static_cast<std::size_t>(written.st_size), '\0');
  ASSERT_EQ(pread(out, got.data(), got.size(), 0), written.st_size);
  expectBeginningOfReports(got, 2000);
  close(out);
}

struct LeavingReaderCase {
  std::string program;
  std::vector<std::string> args;
  int errorExitCode;
};

// As `| head -c 10` does: the reader takes 10 bytes and goes. The pipe holds one page, so that
// the program's next write finds the reader gone whatever the scheduler does meanwhile: the files
// opened were 157 (pagomet), 173 (margineer /V0) and 33 (margineer) in each of 30 runs with the
// whole suite beside them at ctest -j4; the bound of 200 is above all three.
TEST(OutputPace, AReaderThatHasGoneIsNoticedWithinAFewDozenFiles) {
  const LeavingReaderCase cases[] = {{"pagomet", {"F*.TXT"}, 1},
                                     {"margineer", {"F*.TXT", "/V0"}, 255},
                                     {"margineer", {"F*.TXT"}, 255}};
  for (const LeavingReaderCase& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args.back());
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);  // the program holds no read end of its own
    ASSERT_EQ(fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
    WatchedRun run(programPath(c.program), c.args, 20000, ends[1]);
    close(ends[1]);
    ASSERT_TRUE(run.started());
    char first[10];
    ASSERT_EQ(read(ends[0], first, sizeof first), 10);
    close(ends[0]);
    EXPECT_EQ(run.finish(), c.errorExitCode);
    const std::size_t opened = run.opened().size();
    EXPECT_GT(opened, 0U) << "the watch saw no open";
    EXPECT_LE(opened, 200U);
  }
}

}  // namespace
}  // namespace e2e
