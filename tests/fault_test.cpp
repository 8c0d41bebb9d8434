// The programs under faults: entries that are no ordinary files, output that cannot be written,
// a user break (also one that was ignored at the start, and one while a write waits), and input
// of any bytes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <set>

#include "banners.h"
#include "e2e_harness.h"
#include "spawn.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A FIFO, a socket, a dangling symbolic link, a subdirectory and a device node, all named *.TXT,
// beside one ordinary file.
void layOutSpecialEntries(const fs::path& work) {
  ASSERT_EQ(mkfifo((work / "FIFO.TXT").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (work / "SOCKET.TXT").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(sock);
  fs::create_symlink("NOWHERE", work / "DANGLING.TXT");
  fs::create_directory(work / "SUBDIR.TXT");
  if (geteuid() == 0) {
    ASSERT_EQ(mknod((work / "DEVICE.TXT").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  } else {
    fs::create_symlink("/dev/null", work / "DEVICE.TXT");  // a device all the same
  }
}

TEST(SpecialEntries, NeverMatchAndNothingBlocks) {
  if (onWindows()) GTEST_SKIP() << "FIFOs, sockets and device nodes of this system";
  RunOptions options;
  options.prepare = layOutSpecialEntries;
  const std::vector<Fixture> files = {{"PLAIN.TXT", "text\r\n"}};
  const Result pages = run(programPath("pagomet"), {"*.TXT"}, files, options);
  EXPECT_EQ(pages.output,
            kPagometBanner + lines({"With 66 lines per page, PLAIN.TXT is 1 page long."}));
  EXPECT_EQ(pages.exitCode, 0);
  EXPECT_EQ(pages.errors, "");
  const Result width = run(programPath("margineer"), {"*.TXT", "/V0"}, files, options);
  EXPECT_EQ(width.output,
            kMargineerBanner + lines({"", "PLAIN.TXT is 4 characters (0.4 inches) wide."}));
  EXPECT_EQ(width.exitCode, 38);
  for (const char* name : {"FIFO.TXT", "SOCKET.TXT", "DANGLING.TXT", "SUBDIR.TXT", "DEVICE.TXT"}) {
    const Result alone = run(programPath("pagomet"), {name}, files, options);
    EXPECT_EQ(alone.output, kPagometBanner + lines({"E r r o r -- File \"" + std::string(name) +
                                                    "\" not found!"}));
    EXPECT_EQ(alone.exitCode, 1) << name;
  }
}

// Under Wine a link to a device lists as an ordinary file: opened, it is found to be no file on a
// disk, and is a file that cannot be read, where reading /dev/zero would never end.
TEST(SpecialEntries, LinkToADeviceUnderWineCannotBeRead) {
  if (!onWindows()) GTEST_SKIP() << "this system's search never matches a device";
  RunOptions options;
  options.prepare = [](const fs::path& work) {
    fs::create_symlink("/dev/zero", work / "ZERO.TXT");
  };
  const Result pages = run(programPath("pagomet"), {"*"}, {}, options);
  EXPECT_EQ(pages.output,
            kPagometBanner + lines({"E r r o r -- File \"ZERO.TXT\" cannot be read!"}));
  EXPECT_EQ(pages.exitCode, 1);
  const Result width = run(programPath("margineer"), {"*"}, {}, options);
  EXPECT_EQ(width.output,
            kMargineerBanner + lines({"E r r o r -- File \"ZERO.TXT\" cannot be read!"}));
  EXPECT_EQ(width.exitCode, 255);
}

struct OutputCase {
  std::string program;
  std::vector<std::string> args;
};

// The line that says standard output is full: the system's own reason, on Windows its text for
// a full disk, which Wine words as it will.
void expectFullDeviceLine(const std::string& errors, const std::string& program) {
  if (onWindows()) {
    EXPECT_TRUE(std::regex_match(errors, std::regex(program + ": write error: [^\r\n]+\r\n")))
        << errors;
  } else {
    EXPECT_EQ(errors, program + ": write error: No space left on device\n");
  }
}

TEST(UnwritableOutput, EndsTheRunWithTheErrorExitCodeAndSaysWhyUnlessThePipeClosed) {
  const std::vector<Fixture> files = {{"A.TXT", std::string(65, 'x') + "\r\n"},
                                      {"B.TXT", "text\r\n"}};
  // A report written at the end, progress pushed from the first file on, an error line, a
  // total, and a report before an error.
  const OutputCase cases[] = {{"margineer", {"A.TXT"}},
                              {"margineer", {"A.TXT", "B.TXT", "/V3"}},
                              {"margineer", {"NOSUCH.TXT"}},
                              {"pagomet", {"*.TXT", "/S"}},
                              {"pagomet", {"NOSUCH.TXT", "A.TXT"}}};
  for (const OutputTo to : {OutputTo::closedPipe, OutputTo::fullDevice}) {
    for (const OutputCase& c : cases) {
      RunOptions options;
      options.output = to;
      const Result result = run(programPath(c.program), c.args, files, options);
      const std::string label = c.program + " " + c.args[0] +
                                (to == OutputTo::closedPipe ? " closed pipe" : " full device");
      EXPECT_EQ(result.exitCode, c.program == "margineer" ? 255 : 1) << label;
      if (to == OutputTo::closedPipe) {
        EXPECT_EQ(result.errors, "") << label;
      } else {
        SCOPED_TRACE(label);
        expectFullDeviceLine(result.errors, c.program);
      }
    }
  }
}

// The names of the files in work that were opened while the watch stood.
class OpenWatch {
 public:
  void watch(const fs::path& work) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd_, 0);
    ASSERT_GE(inotify_add_watch(fd_, work.c_str(), IN_OPEN), 0);
  }
  std::set<std::string> opened() {
    std::set<std::string> names;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t got; (got = read(fd_, events, sizeof events)) > 0;) {
      for (char* at = events; at < events + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0) names.insert(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_ = -1;
};

TEST(UnwritableOutput, NoMoreFilesAreOpenedAfterTheFailedWrite) {
  // pagomet's output fills its buffer, and so meets the failed write, part of the way through
  // 2,000 files; margineer at verbosity 3 meets it with its first progress line. LAST.TXT is
  // the last file of either walk.
  std::vector<Fixture> files = {{"LAST.TXT", "last\r\n"}};
  for (int i = 0; i < 2000; ++i) {
    files.push_back({"F" + std::to_string(10000 + i) + ".TXT", "x\r\n"});
  }
  const OutputCase cases[] = {{"pagomet", {"LAST.TXT", "F*.TXT"}},
                              {"margineer", {"LAST.TXT", "F*.TXT", "/V3"}}};
  for (const OutputTo to : {OutputTo::closedPipe, OutputTo::fullDevice}) {
    for (const OutputCase& c : cases) {
      OpenWatch opens;
      RunOptions options;
      options.output = to;
      options.prepare = [&opens](const fs::path& work) { opens.watch(work); };
      const Result result = run(programPath(c.program), c.args, files, options);
      const std::set<std::string> opened = opens.opened();
      EXPECT_EQ(result.exitCode, c.program == "margineer" ? 255 : 1) << c.program;
      EXPECT_EQ(opened.count("LAST.TXT"), 0U) << c.program;
      EXPECT_LT(opened.size(), 2000U) << c.program;
      if (c.program == "pagomet") {
        EXPECT_GT(opened.size(), 1U) << "the watch saw no open";
      }
    }
  }
}

// Seen under qemu-user in CI: a break, even sent again and again, never reached pagomet reading
// the huge file, which it read to the end.
constexpr const char* kBreakUnderQemu =
    "qemu-user does not always hand a break to a program reading";

void makeHugeFile(const fs::path& work) {
  // 64 GiB of holes: far more than can be read in the time before the break.
  const int fd = open((work / "HUGE.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 64LL << 30), 0);
  close(fd);
}

TEST(UserBreak, EndsACountAtOnceBySigintAndNoMessage) {
  if (onWindows()) GTEST_SKIP() << "a signal of this system; Windows has its console events";
  if (emulated()) GTEST_SKIP() << kBreakUnderQemu;
  RunOptions options;
  options.interruptAfterMs = 300;
  options.prepare = makeHugeFile;
  const Result result = run(programPath("pagomet"), {"HUGE.DAT", "/S"}, {}, options);
  EXPECT_EQ(result.endingSignal, SIGINT);
  EXPECT_EQ(result.output, kPagometBanner);  // what was written before the break, and no more
  EXPECT_EQ(result.errors, "");
}

TEST(UserBreak, EndsBySigintAlsoWhenWhatIsLeftCannotBeWritten) {
  if (onWindows()) GTEST_SKIP() << "a signal of this system; Windows has its console events";
  if (emulated()) GTEST_SKIP() << kBreakUnderQemu;
  for (const OutputTo to : {OutputTo::closedPipe, OutputTo::fullDevice}) {
    RunOptions options;
    options.interruptAfterMs = 300;
    options.output = to;
    options.prepare = makeHugeFile;
    const Result result = run(programPath("pagomet"), {"HUGE.DAT", "/S"}, {}, options);
    EXPECT_EQ(result.endingSignal, SIGINT);
    EXPECT_EQ(result.errors, "");
  }
}

// A run whose standard output is a pipe that nobody reads until the program waits on it; then
// SIGINT, and the pipe is read only after the program has had waitMs to end by itself.
struct StalledRun {
  std::string output;
  std::string errors;
  int exitCode = -1;
  bool endedBeforeRead = false;
};

StalledRun interruptWhileStalled(const std::string& program, const std::vector<std::string>& args,
                                 const std::vector<Fixture>& files, bool breakIgnored, int waitMs) {
  StalledRun stalled;
  char pattern[] = "/tmp/stalled_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return stalled;
  const fs::path top = pattern;
  const fs::path work = top / "work";
  fs::create_directory(work);
  for (const Fixture& file : files)
    std::ofstream(work / file.path, std::ios::binary) << file.content;
  const fs::path errPath = top / "stderr";
  int ends[2];
  if (pipe(ends) != 0) return stalled;
  SpawnOptions start;
  start.interrupt = breakIgnored ? Interrupt::ignored : Interrupt::inherited;
  start.inChild = [&] {
    takeStreams(kUnchanged, ends[1], open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                work.c_str());
    close(ends[0]);
  };
  const pid_t child = spawn(commandFor(program, args), start);
  close(ends[1]);
  // The program waits in a write once the pipe stops filling.
  int lastSize = -1;
  for (int polls = 0, still = 0; polls < 1000 && still < 20; ++polls) {
    usleep(10000);
    int size = 0;
    ioctl(ends[0], FIONREAD, &size);
    still = size > 0 && size == lastSize ? still + 1 : 0;
    lastSize = size;
  }
  kill(child, SIGINT);
  int status = 0;
  for (int waited = 0; waited < waitMs && !stalled.endedBeforeRead; waited += 10) {
    usleep(10000);
    stalled.endedBeforeRead = waitpid(child, &status, WNOHANG) == child;
  }
  char buffer[64 * 1024];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
    stalled.output.append(buffer, static_cast<std::size_t>(got));
  close(ends[0]);
  if (!stalled.endedBeforeRead) waitpid(child, &status, 0);
  stalled.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(errPath, std::ios::binary);
  stalled.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove_all(top);
  return stalled;
}

// margineer at verbosity 3 writes as it goes, so the pipe fills part of the way through.
std::vector<Fixture> manyMeasuredFiles() {
  std::vector<Fixture> files;
  for (int i = 0; i < 300; ++i)
    files.push_back({"F" + std::to_string(1000 + i) + ".TXT", "text\r\n"});
  return files;
}

TEST(UserBreak, EndsAWriteThatWaitsOnAPipeAtOnceAndWritesNothingTwice) {
  if (onWindows()) GTEST_SKIP() << "a signal of this system; Windows has its console events";
  if (emulated()) GTEST_SKIP() << kBreakUnderQemu;
  const std::vector<Fixture> files = manyMeasuredFiles();
  const Result whole = run(programPath("margineer"), {"F*.TXT", "/V3"}, files);
  const StalledRun stalled =
      interruptWhileStalled(programPath("margineer"), {"F*.TXT", "/V3"}, files, false, 10000);
  EXPECT_TRUE(stalled.endedBeforeRead) << "the break did not end the waiting write";
  EXPECT_EQ(stalled.exitCode, 128 + SIGINT);
  EXPECT_EQ(stalled.errors, "");
  ASSERT_GT(stalled.output.size(), 0U);
  EXPECT_LT(stalled.output.size(), whole.output.size());
  EXPECT_TRUE(stalled.output == whole.output.substr(0, stalled.output.size()))
      << "what was written is no beginning of the whole report";
}

TEST(UserBreak, IgnoredAtTheStartStaysIgnored) {
  if (onWindows()) GTEST_SKIP() << "a signal of this system; Windows has its console events";
  const std::vector<Fixture> files = manyMeasuredFiles();
  const Result whole = run(programPath("margineer"), {"F*.TXT", "/V3"}, files);
  const StalledRun stalled =
      interruptWhileStalled(programPath("margineer"), {"F*.TXT", "/V3"}, files, true, 300);
  EXPECT_FALSE(stalled.endedBeforeRead);
  EXPECT_EQ(stalled.exitCode, whole.exitCode);
  EXPECT_EQ(stalled.exitCode, 38);
  EXPECT_EQ(stalled.output.size(), whole.output.size());
  EXPECT_TRUE(stalled.output == whole.output) << "the report differs from a run left alone";
  EXPECT_EQ(stalled.errors, "");
}

std::string everyByteValue() {
  std::string bytes;
  for (int v = 0; v < 256; ++v)
    bytes += static_cast<char>(v);
  return bytes;
}

class BinaryInputTest : public testing::TestWithParam<std::pair<std::string, Case>> {};

TEST_P(BinaryInputTest, GivesACompleteReport) {
  expectCase(programPath(GetParam().first), GetParam().second);
}

const std::string kIndent(20, ' ');

INSTANTIATE_TEST_SUITE_P(
    Rows, BinaryInputTest,
    testing::Values(
        std::pair{std::string("margineer"),
                  Case{"EveryByteValue",
                       {"ALL.BIN", "/V2"},
                       {{"ALL.BIN", everyByteValue()}},
                       kMargineerBanner +
                           lines({"",
                                  "Carriage width = 8.0 inches.",
                                  "",
                                  "ALL.BIN is 229 characters wide (22.9 inches at 10.00 "
                                  "characters per inch).",
                                  "",
                                  "WARNING!     Document can't fit on page as specified.",
                                  "",
                                  "Suggestion:  Either increase width of page to 22.9 inches, or",
                                  "             print with 28.63 or more characters per inch.",
                                  "",
                                  "WARNING!     The following appear in the file:",
                                  kIndent + "various low-end (control) characters",
                                  kIndent + "backspace characters",
                                  kIndent + "tab characters",
                                  kIndent + "form feed characters",
                                  kIndent + "carriage returns within lines",
                                  kIndent + "escape codes",
                                  kIndent + "\"delete character\" characters",
                                  kIndent + "various high-end (graphics) characters",
                                  "",
                                  std::string(79, '-')}),
                       255}},
        std::pair{std::string("pagomet"),
                  Case{"EveryByteValue",
                       {"ALL.BIN"},
                       {{"ALL.BIN", everyByteValue()}},
                       kPagometBanner + lines({"With 66 lines per page, ALL.BIN is 2 pages long."}),
                       0}},
        std::pair{std::string("margineer"),
                  Case{"NulRun",
                       {"ZERO.BIN", "/V0"},
                       {{"ZERO.BIN", std::string(100000, '\0') + "\r\nabc\r\n"}},
                       kMargineerBanner +
                           lines({"", "ZERO.BIN is 64000 characters (6400.0 inches) wide."}),
                       255}},
        std::pair{std::string("pagomet"),
                  Case{"NulRun",
                       {"ZERO.BIN"},
                       {{"ZERO.BIN", std::string(100000, '\0') + "\r\nabc\r\n"}},
                       kPagometBanner + lines({"With 66 lines per page, ZERO.BIN is 1 page long."}),
                       0}},
        std::pair{std::string("margineer"),
                  Case{"NoLineEnd",
                       {"ONE.BIN", "/V0"},
                       {{"ONE.BIN", "abc"}},
                       kMargineerBanner + lines({"", "ONE.BIN is 3 characters (0.3 inches) wide."}),
                       39}},
        std::pair{std::string("pagomet"),
                  Case{"NoLineEnd",
                       {"ONE.BIN"},
                       {{"ONE.BIN", "abc"}},
                       kPagometBanner + lines({"With 66 lines per page, ONE.BIN is 1 page long."}),
                       0}}),
    [](const auto& info) { return info.param.first + info.param.second.name; });

TEST(BinaryInput, RandomBytesGiveACompleteReport) {
  std::mt19937 random(2024);
  std::string bytes(300000, '\0');
  for (char& b : bytes)
    b = static_cast<char>(random());
  const std::vector<Fixture> files = {{"RANDOM.BIN", bytes}};
  const Result pages = run(programPath("pagomet"), {"RANDOM.BIN"}, files);
  EXPECT_TRUE(std::regex_match(
      pages.output,
      std::regex(kPagometBanner + "With 66 lines per page, RANDOM\\.BIN is [1-9][0-9]* pages?"
                                  " long\\.\r\n")))
      << pages.output;
  EXPECT_EQ(pages.exitCode, 0);
  EXPECT_EQ(pages.errors, "");
  const Result width = run(programPath("margineer"), {"RANDOM.BIN", "/V3"}, files);
  const std::string rule = std::string(79, '-') + "\r\n";
  EXPECT_EQ(width.output.substr(0, kMargineerBanner.size()), kMargineerBanner);
  EXPECT_NE(width.output.find("Reading RANDOM.BIN...64000 bytes read...done.\r\n"),
            std::string::npos);
  ASSERT_GE(width.output.size(), rule.size());
  EXPECT_EQ(width.output.substr(width.output.size() - rule.size()), rule);
  EXPECT_EQ(width.errors, "");
}

// pagomet's line for a file, and its total.
std::string counted(const std::string& path, int pages = 1) {
  return "With 66 lines per page, " + path + " is " + std::to_string(pages) +
         (pages == 1 ? " page" : " pages") + " long.\r\n";
}
std::string total(int pages, int files) {
  return "\r\n" + std::string(70, '-') + "\r\n\r\n*** Total:  " + std::to_string(pages) +
         " pages for " + std::to_string(files) + " files. ***\r\n";
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// Under a low limit on open files the search gives its kept directories up and goes on without
// them: the same report as with no limit.
struct DescriptorRow {
  int limit;
  std::vector<std::string> args;
  std::string pages;  // pagomet's report after its banner
  std::size_t files;  // the files of the run, each one line of margineer's at /V0
  std::function<void(const fs::path& work)> prepare = nullptr;  // files beyond tenDirectories
};

// Ten directories of two files each.
std::vector<Fixture> tenDirectories() {
  std::vector<Fixture> files;
  for (int i = 0; i < 10; ++i) {
    const std::string d = "d" + std::to_string(i) + "/";
    files.push_back({d + "F.TXT", "f\r\n"});
    files.push_back({d + "G.TXT", "g\f\r\ng\r\n"});
  }
  return files;
}

void expectTheReportOfNoLimit(const DescriptorRow& row) {
  const std::vector<Fixture> files = tenDirectories();
  RunOptions unlimited;
  unlimited.prepare = row.prepare;
  RunOptions limited = unlimited;
  limited.openFilesLimit = row.limit;
  const Result free = run(programPath("pagomet"), row.args, files, unlimited);
  EXPECT_EQ(free.output, kPagometBanner + row.pages);
  const Result pages = run(programPath("pagomet"), row.args, files, limited);
  EXPECT_EQ(pages.output, free.output);
  EXPECT_EQ(pages.exitCode, 0);
  EXPECT_EQ(pages.errors, "");

  std::vector<std::string> widthArgs = row.args;
  widthArgs.push_back("/V0");
  const Result freeWidth = run(programPath("margineer"), widthArgs, files, unlimited);
  EXPECT_EQ(occurrences(freeWidth.output, " wide.\r\n"), row.files);
  const Result width = run(programPath("margineer"), widthArgs, files, limited);
  EXPECT_EQ(width.output, freeWidth.output);
  EXPECT_EQ(width.exitCode, freeWidth.exitCode);
  EXPECT_EQ(width.exitCode, 39);  // a margin for the widest file, of 2 columns
  EXPECT_EQ(width.errors, "");
}

TEST(DescriptorLimit, TenDirectoriesAtEightReportAsWithNoLimit) {
  if (onWindows()) GTEST_SKIP() << "Windows' own search keeps no directory open";
  // Right to left: two plain names, then each directory by a wildcard, d9 again first.
  std::vector<std::string> args;
  std::string walked;
  for (int i = 0; i < 10; ++i) {
    const std::string d = "d" + std::to_string(i) + "/";
    args.push_back(d + "*.TXT");
    walked = counted(d + "F.TXT") + counted(d + "G.TXT", 2) + walked;
  }
  args.insert(args.end(), {"d9/f.txt", "d0/G.TXT"});
  expectTheReportOfNoLimit(
      {8, args, counted("d0/G.TXT", 2) + counted("d9/F.TXT") + walked + total(33, 22), 22});
}

TEST(DescriptorLimit, OneDirectoryAtFourReportsAsWithNoLimit) {
  if (onWindows()) GTEST_SKIP() << "Windows' own search keeps no directory open";
#if defined(E2E_SANITIZED)
  // Their runtime opens a pipe of its own to test whether memory can be read, which this limit
  // leaves no room for: it reports a false fault.
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
  expectTheReportOfNoLimit(
      {4,
       {"d3/*.TXT", "d3/g.txt"},
       counted("d3/G.TXT", 2) + counted("d3/F.TXT") + counted("d3/G.TXT", 2) + total(5, 3),
       3});
}

// Twenty folders of 250 characters, a path longer than the system takes in one call; in the last
// a G.TXT as each of tenDirectories holds.
const std::string kDeepLevel(250, 'x');

std::string deepDirectory() {
  return repeat(kDeepLevel + "/", 20);
}

void layDeepG(const fs::path& work) {
  layDeepFile(work, kDeepLevel, 20, "G.TXT", "g\f\r\ng\r\n");
}

// With one descriptor beyond the standard three, the directory deeper than the longest path is
// listed and its file opened all the same; a relative filespec after it is found where the run
// began.
TEST(DescriptorLimit, DeeperThanTheLongestPathAtFourReportsAsWithNoLimit) {
  if (onWindows()) GTEST_SKIP() << "Windows' own search keeps no directory open";
#if defined(E2E_SANITIZED)
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
  const std::string deep = deepDirectory();
  ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
  const std::string deepG = counted(deep + "G.TXT", 2);
  // Right to left: the deep directory first, by a wildcard or by a plain name in another case.
  const DescriptorRow rows[] = {
      {4,
       {"d3/*.TXT", deep + "*.TXT"},
       deepG + counted("d3/F.TXT") + counted("d3/G.TXT", 2) + total(5, 3),
       3,
       layDeepG},
      {4, {"d3/g.txt", deep + "g.txt"}, deepG + counted("d3/G.TXT", 2) + total(4, 2), 2, layDeepG},
  };
  for (const DescriptorRow& row : rows) {
    SCOPED_TRACE(row.args.front());
    expectTheReportOfNoLimit(row);
  }
}

// With no descriptor beyond the standard three no directory or file can be opened: the run ends
// with the line that says so and the error exit code. Standard input needs none, and its report
// before the line stays.
TEST(DescriptorLimit, NoneBeyondTheStandardThreeEndsTheRunWithNoFileHandleLeft) {
  if (onWindows()) GTEST_SKIP() << "Windows' own search keeps no directory open";
  // qemu-user opens the program's libraries and its own files in the process it shares with it.
  if (emulated()) GTEST_SKIP() << "qemu-user needs descriptors of its own beyond the three";
#if defined(E2E_SANITIZED)
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
#if defined(E2E_DYNAMIC_PROGRAMS)
  GTEST_SKIP() << "the dynamic loader needs a descriptor of its own to open the C++ library";
#endif
  std::vector<Fixture> files = tenDirectories();
  files.push_back({"P.TXT", "p\r\n"});
  const std::string deep = deepDirectory();
  const std::string noHandle = lines({"E r r o r -- No file handle left!"});
  const struct {
    std::vector<std::string> args;
    std::string pages;  // pagomet's report before the line
    std::string width;  // margineer's at /V0
  } rows[] = {
      {{"d3/*.TXT"}, "", ""},  // a directory that exists
      {{"d3/G.TXT"}, "", ""},
      {{"P.TXT"}, "", ""},  // in the current directory
      {{"*.TXT"}, "", ""},
      {{deep + "*.TXT"}, "", ""},
      {{deep + "G.TXT"}, "", ""},
      {{"P.TXT", "-"}, counted("-"), lines({"", "- is 4 characters (0.4 inches) wide."})},
  };
  RunOptions options;
  options.openFilesLimit = 3;
  options.prepare = layDeepG;
  options.inputFrom = InputFrom::file;
  options.input = "text\r\n";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args.front());
    const Result pages = run(programPath("pagomet"), row.args, files, options);
    EXPECT_EQ(pages.output, kPagometBanner + row.pages + noHandle);
    EXPECT_EQ(pages.exitCode, 1);
    EXPECT_EQ(pages.errors, "");
    std::vector<std::string> widthArgs = row.args;
    widthArgs.push_back("/V0");
    const Result width = run(programPath("margineer"), widthArgs, files, options);
    EXPECT_EQ(width.output, kMargineerBanner + row.width + noHandle);
    EXPECT_EQ(width.exitCode, 255);
    EXPECT_EQ(width.errors, "");
  }
}

// A directory deeper than the longest path is opened a part at a time, two descriptors at once:
// with the kept directories holding all but one, they give theirs up, the oldest first.
TEST(DescriptorLimit, DirectoryDeeperThanTheLongestPathGetsDescriptorsFromKeptOnes) {
  if (onWindows()) GTEST_SKIP() << "Windows' own search keeps no directory open";
  const std::string level(250, 'x');
  std::string deep;
  for (int i = 0; i < 20; ++i)
    deep += level + "/";
  ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
  std::vector<Fixture> files;
  std::vector<std::string> args = {deep + "a.txt", deep + "*.TXT"};
  std::string report;
  for (int i = 0; i < 4; ++i) {
    const std::string d = "d" + std::to_string(i) + "/";
    files.push_back({d + "F.TXT", "f\r\n"});
    args.push_back(d + "*.TXT");
    report = counted(d + "F.TXT") + report;
  }
  RunOptions options;
  options.openFilesLimit = 8;
  options.prepare = [&level](const fs::path& work) {
    layDeepFile(work, level, 20, "A.TXT", "a\r\n");
  };
  const Result pages = run(programPath("pagomet"), args, files, options);
  EXPECT_EQ(pages.output, kPagometBanner + report + counted(deep + "A.TXT") +
                              counted(deep + "A.TXT") + total(6, 6));
  EXPECT_EQ(pages.exitCode, 0);
  EXPECT_EQ(pages.errors, "");
}

constexpr const char* kStrace = "/usr/bin/strace";

// Why strace cannot fail the programs' calls here; empty when it can.
std::string whyStraceCannotRun() {
  if (access(kStrace, X_OK) != 0) return "strace is not installed";
  if (run(kStrace, {"-qq", "-o", "/dev/null", "/bin/true"}, {}).exitCode != 0) {
    return "strace cannot trace here";
  }
  return "";
}

// An open of a file that finds no descriptor left, even once the kept directory has given its own
// up, ends the run with the line that says so, not as a file that cannot be read: strace fails
// each open of that one path with EMFILE.
TEST(DescriptorLimit, AFileOpenThatFindsNoneLeftEndsTheRunWithNoFileHandleLeft) {
  if (onWindows()) GTEST_SKIP() << "system calls of this system";
  if (const std::string why = whyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<Fixture> files = {{"A.TXT", "a\r\n"}, {"B.TXT", "b\r\n"}};
  const std::string noHandle = "E r r o r -- No file handle left!\r\n";
  const struct {
    std::string program;
    std::vector<std::string> args;
    std::string output;  // after the banner
    int exitCode;
  } rows[] = {
      {"pagomet", {"*.TXT"}, counted("A.TXT") + noHandle, 1},
      {"pagomet", {"B.TXT"}, noHandle, 1},
      {"margineer", {"*.TXT", "/V3"}, "", 255},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.program + " " + row.args.front());
    std::vector<std::string> args = {"-qq",
                                     "-o",
                                     "/dev/null",
                                     "-P",
                                     "B.TXT",
                                     "-e",
                                     "trace=openat",
                                     "-e",
                                     "inject=openat:error=EMFILE",
                                     programPath(row.program)};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Result result = run(kStrace, args, files);
    if (row.program == "pagomet") {
      EXPECT_EQ(result.output, kPagometBanner + row.output);
    } else {
      // The progress of A.TXT, then the line at once after the one opening B.TXT.
      EXPECT_TRUE(result.output.rfind(kMargineerBanner, 0) == 0) << result.output;
      const std::string end = "Opening B.TXT...\r\n" + noHandle;
      ASSERT_GE(result.output.size(), end.size());
      EXPECT_EQ(result.output.substr(result.output.size() - end.size()), end);
    }
    EXPECT_EQ(result.exitCode, row.exitCode);
    // strace says where the path it watches leads, a line of its own; the program says nothing.
    EXPECT_EQ(std::regex_replace(result.errors, std::regex("^/usr/bin/strace: [^\n]*\n"), ""), "");
  }
}

// Each call that a signal can interrupt, failed once with EINTR by strace's fault injection at
// the system call itself, in the C library's own calls too (the checks fdopendir makes of its
// descriptor): with no break the report is the one of a run left alone; with SIGINT coming at
// that call, the run dies by it with no false error line before. The programs make no fchdir.
class InterruptedCall : public testing::Test {
 protected:
  void SetUp() override {
    if (onWindows()) GTEST_SKIP() << "signals and system calls of this system";
#if defined(E2E_SANITIZED)
    // Their runtime makes these calls too, unready for EINTR, and so would the counts.
    GTEST_SKIP() << "the sanitizers' runtime shares the calls counted";
#endif
#if defined(E2E_DYNAMIC_PROGRAMS)
    // The loader's own opening of the libraries is among the calls failed, and it has no retry.
    GTEST_SKIP() << "the dynamic loader shares the calls counted";
#endif
    if (const std::string why = whyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
  }

  // What a run of the program is: its command after strace's options, its files and input.
  struct Command {
    std::vector<std::string> words;
    std::vector<Fixture> files;
    RunOptions options = {};
  };

  // The lines strace writes of the calls traced in a run of command, each call's name first.
  static std::vector<std::string> tracedLines(const std::string& calls, const Command& command) {
    char name[] = "/tmp/traced_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return {};
    close(fd);
    run(kStrace, with({"-qq", "-o", name, "-e", "trace=" + calls}, command), command.files,
        command.options);
    std::ifstream in(name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    unlink(name);
    return lines;
  }

  // The calls of the given system call that a run of command makes: those before the program
  // itself starts (the last execve), made by a command that starts it, and those of the program.
  struct Calls {
    int before = 0;
    int program = 0;
  };
  static Calls callsOf(const std::string& call, const Command& command) {
    Calls calls;
    for (const std::string& line : tracedLines(call + ",execve", command)) {
      if (line.rfind("execve(", 0) == 0) {
        calls.before += calls.program;
        calls.program = 0;
      }
      calls.program += line.rfind(call + "(", 0) == 0 ? 1 : 0;
    }
    return calls;
  }

  // strace's options, then command.
  static std::vector<std::string> with(std::vector<std::string> options, const Command& command) {
    options.insert(options.end(), command.words.begin(), command.words.end());
    return options;
  }

  // Each call of the system call `call` that command makes, failed with EINTR in a run of its
  // own, then the same with SIGINT at that call.
  static void expectEachInterruptedOnce(const std::string& call, const Command& command,
                                        const std::string& report) {
    const Calls calls = callsOf(call, command);
    ASSERT_GT(calls.program, 0) << call << " is not among the calls the program makes";
    for (int at = calls.before + 1; at <= calls.before + calls.program; ++at) {
      const std::string when = ":when=" + std::to_string(at);
      SCOPED_TRACE(call + when);
      const Result once = run(
          kStrace,
          with({"-qq", "-o", "/dev/null", "-e", "inject=" + call + ":error=EINTR" + when}, command),
          command.files, command.options);
      EXPECT_EQ(once.output, report);
      EXPECT_EQ(once.exitCode, 0);
      EXPECT_EQ(once.errors, "");
      const Result broken = run(kStrace,
                                with({"-qq", "-o", "/dev/null", "-e",
                                      "inject=" + call + ":error=EINTR:signal=SIGINT" + when},
                                     command),
                                command.files, command.options);
      EXPECT_EQ(broken.endingSignal, SIGINT);
      EXPECT_EQ(broken.errors, "");
      EXPECT_EQ(broken.output.find("E r r o r"), std::string::npos) << broken.output;
      EXPECT_TRUE(report.rfind(broken.output, 0) == 0)
          << "what was written is no beginning of the report: " << broken.output;
    }
  }

  // A plain name lists alpha, a wildcard then uses the listing kept.
  const Command kSearch = {{programPath("pagomet"), "alpha/*.TXT", "alpha/b.txt"},
                           {{"alpha/A.TXT", "a\r\n"}, {"alpha/B.TXT", "b\f\r\nb\r\n"}}};
  const std::string kReport =
      counted("alpha/B.TXT", 2) + counted("alpha/A.TXT") + counted("alpha/B.TXT", 2) + total(5, 3);
};

TEST_F(InterruptedCall, IsMadeAgainAndABreakThereEndsTheRunWithNoFalseError) {
  const Result alone = run(kSearch.words.front(), {"alpha/*.TXT", "alpha/b.txt"}, kSearch.files);
  ASSERT_EQ(alone.output, kPagometBanner + kReport);
  // The directory's opening, its fstat, the copy of its descriptor and fdopendir's checks of it,
  // the reads of the listing, the files' opening, fstat and reads, standard output's fstat at the
  // start and its write.
  for (const std::string call : {"openat", "newfstatat", "fcntl", "getdents64", "read", "write"})
    expectEachInterruptedOnce(call, kSearch, kPagometBanner + kReport);
  // A C library that makes an fstat by that call itself (Debian 13's) rather than newfstatat.
  if (callsOf("fstat", kSearch).program > 0)
    expectEachInterruptedOnce("fstat", kSearch, kPagometBanner + kReport);
}

// The status of a matched name that the listing does not say is an ordinary file, a symbolic
// link: the search asks for it by name, a call the search's run above makes none of.
TEST_F(InterruptedCall, StatusOfALinkInTheListingIsMadeAgain) {
  Command command = {{programPath("pagomet"), "alpha/*.TXT"}, {{"alpha/A.TXT", "a\r\n"}}};
  command.options.prepare = [](const fs::path& work) {
    fs::create_symlink("A.TXT", work / "alpha" / "LINK.TXT");
  };
  const std::string report =
      kPagometBanner + counted("alpha/A.TXT") + counted("alpha/LINK.TXT") + total(2, 2);
  ASSERT_EQ(run(command.words.front(), {"alpha/*.TXT"}, command.files, command.options).output,
            report);
  expectEachInterruptedOnce("newfstatat", command, report);
}

// The write of the error line on standard error, after standard output found its device full.
TEST_F(InterruptedCall, WriteOfTheErrorLineIsMadeAgain) {
  Command command = {{programPath("pagomet"), "A.TXT"}, {{"A.TXT", "a\r\n"}}};
  command.options.output = OutputTo::fullDevice;
  const Calls calls = callsOf("write", command);
  ASSERT_EQ(calls.program, 2) << "standard output's write, then standard error's";
  for (int at = 1; at <= 2; ++at) {
    SCOPED_TRACE("write:when=" + std::to_string(at));
    const Result once = run(kStrace,
                            with({"-qq", "-o", "/dev/null", "-e",
                                  "inject=write:error=EINTR:when=" + std::to_string(at)},
                                 command),
                            command.files, command.options);
    EXPECT_EQ(once.exitCode, 1);
    expectFullDeviceLine(once.errors, "pagomet");
  }
}

// The probe of standard input for `-`, and every other fcntl of the run, failed once by EINTR:
// the count is the same.
TEST_F(InterruptedCall, TheProbeOfStandardInputIsMadeAgain) {
  RunOptions options;
  options.inputFrom = InputFrom::file;
  options.input = "s\f\r\ns\r\n";
  const std::string report = counted("-", 2);
  const std::vector<std::string> args = {programPath("pagomet"), "-"};
  const auto traced = [&args](std::vector<std::string> options) {
    options.insert(options.end(), args.begin(), args.end());
    return options;
  };
  char name[] = "/tmp/traced_XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(run(kStrace, traced({"-qq", "-o", name, "-e", "trace=fcntl"}), {}, options).exitCode,
            0);
  std::ifstream in(name);
  int calls = 0;
  bool probed = false;
  for (std::string line; std::getline(in, line);) {
    calls += line.rfind("fcntl(", 0) == 0 ? 1 : 0;
    probed = probed || line.rfind("fcntl(0, F_GETFD", 0) == 0;
  }
  unlink(name);
  ASSERT_TRUE(probed) << "standard input is not probed";
  for (int at = 1; at <= calls; ++at) {
    SCOPED_TRACE("fcntl:when=" + std::to_string(at));
    const Result once = run(kStrace,
                            traced({"-qq", "-o", "/dev/null", "-e",
                                    "inject=fcntl:error=EINTR:when=" + std::to_string(at)}),
                            {}, options);
    EXPECT_EQ(once.output, kPagometBanner + report);
    EXPECT_EQ(once.exitCode, 0);
    EXPECT_EQ(once.errors, "");
  }
}

// In strace's trace of a run (openat and execve traced), every open the program made, after the
// shell gave way to it, that landed on 0, 1 or 2 is /dev/null, and at least one did.
void expectOnlyDevNullOnTheStandardDescriptors(const char* trace) {
  std::ifstream in(trace);
  std::vector<std::string> opened;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("execve(", 0) == 0) opened.clear();
    if (line.rfind("openat(", 0) == 0) opened.push_back(line);
  }
  ASSERT_FALSE(opened.empty());
  const std::regex low(R"(= [012]$)");
  int taken = 0;
  for (const std::string& line : opened) {
    if (!std::regex_search(line, low)) continue;
    EXPECT_NE(line.find("\"/dev/null\""), std::string::npos) << line;
    taken += line.find("\"/dev/null\"") != std::string::npos ? 1 : 0;
  }
  EXPECT_NE(taken, 0) << "the closed descriptor is not taken";
}

// Standard input, output or error closed by the caller: nothing the run opens lands on 0, 1 or
// 2 (each is /dev/null, opened the other way), so a closed input still cannot be read, a closed
// output still fails as a write error, and a closed error changes nothing.
TEST(ClosedStandardDescriptor, IsHeldSoThatNothingTheRunOpensLandsThere) {
  if (onWindows()) GTEST_SKIP() << "descriptors of this system";
  if (const std::string why = whyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
#if defined(E2E_SANITIZED)
  GTEST_SKIP() << "the sanitizers' runtime opens files of its own";
#endif
#if defined(E2E_DYNAMIC_PROGRAMS)
  GTEST_SKIP() << "the dynamic loader opens the libraries on the lowest descriptors";
#endif
  // A wildcard keeps alpha open; `-`, on the left, is read after it.
  const std::vector<Fixture> files = {{"alpha/A.TXT", "a\r\n"}, {"alpha/B.TXT", "b\r\n"}};
  const std::string counts = counted("alpha/A.TXT") + counted("alpha/B.TXT");
  const struct {
    int fd;
    std::string output;
    std::string errors;
    int exitCode;
  } rows[] = {
      {0, kPagometBanner + counts + lines({"E r r o r -- File \"-\" cannot be read!"}), "", 1},
      {1, "", "pagomet: write error: Bad file descriptor\n", 1},
      {2, kPagometBanner + counts + counted("-") + total(3, 3), "", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("descriptor " + std::to_string(row.fd) + " closed");
    const std::string redirect = std::to_string(row.fd) + "<&-";
    char name[] = "/tmp/traced_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    RunOptions options;
    options.inputFrom = InputFrom::file;
    options.input = "s\r\n";
    const Result result = run(kStrace,
                              {"-qq", "-o", name, "-e", "trace=openat,execve", "/bin/sh", "-c",
                               "exec \"$0\" - 'alpha/*.TXT' " + redirect, programPath("pagomet")},
                              files, options);
    EXPECT_EQ(result.output, row.output);
    EXPECT_EQ(result.errors, row.errors);
    EXPECT_EQ(result.exitCode, row.exitCode);
    expectOnlyDevNullOnTheStandardDescriptors(name);
    unlink(name);
  }
}

// The hold of a closed standard descriptor at start-up, its check (fcntl) or its open of
// /dev/null, interrupted once: the descriptor is still taken, and the report is the same.
TEST_F(InterruptedCall, HoldOfAClosedStandardDescriptorIsMadeAgain) {
  for (int closed = STDIN_FILENO; closed <= STDERR_FILENO; ++closed) {
    Command command = {
        {"/bin/sh", "-c", "exec \"$0\" - 'alpha/*.TXT' " + std::to_string(closed) + "<&-",
         programPath("pagomet")},
        kSearch.files};
    command.options.inputFrom = InputFrom::file;
    command.options.input = "s\r\n";
    const Result alone =
        run(command.words.front(), {command.words.begin() + 1, command.words.end()}, command.files,
            command.options);
    for (const std::string call : {"fcntl", "openat"}) {
      const Calls calls = callsOf(call, command);
      ASSERT_GT(calls.program, 0) << call;
      for (int at = calls.before + 1; at <= calls.before + calls.program; ++at) {
        SCOPED_TRACE("descriptor " + std::to_string(closed) + " closed, " + call +
                     ":when=" + std::to_string(at));
        char name[] = "/tmp/traced_XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        // strace fails only the calls it traces.
        const Result once = run(kStrace,
                                with({"-qq", "-o", name, "-e", "trace=openat,execve," + call, "-e",
                                      "inject=" + call + ":error=EINTR:when=" + std::to_string(at)},
                                     command),
                                command.files, command.options);
        EXPECT_EQ(once.output, alone.output);
        EXPECT_EQ(once.errors, alone.errors);
        EXPECT_EQ(once.exitCode, alone.exitCode);
        expectOnlyDevNullOnTheStandardDescriptors(name);
        unlink(name);
      }
    }
  }
}

// The system's memory running out while a directory is opened or listed, at each call that can
// say so (the opening, the copy of its descriptor and fdopendir's checks, the reads of its
// entries): the run ends as for any memory that runs out, not with a missing directory.
TEST_F(InterruptedCall, NoMemoryWhileADirectoryIsListedIsNotEnoughMemory) {
  for (const std::string call : {"openat", "fcntl", "getdents64"}) {
    SCOPED_TRACE(call);
    const Result result = run(kStrace,
                              {"-qq", "-o", "/dev/null", "-e", "inject=" + call + ":error=ENOMEM",
                               programPath("pagomet"), "alpha/*.TXT"},
                              kSearch.files);
    EXPECT_EQ(result.output, kPagometBanner + lines({"E r r o r -- Not enough memory!"}));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "");
  }
}

// pagomet reads standard input no further than its Ctrl-Z, so it waits for nothing beyond: a
// writer that keeps the pipe open after the Ctrl-Z does not hold the run (the watchdog's 60 s
// are only there to end a run that waits; one that does not ends at once).
TEST(StandardInputCtrlZ, EndsTheReadingWithoutWaitingForTheWriter) {
  if (onWindows()) GTEST_SKIP() << "a shell of this system starts the program";
  if (emulated()) GTEST_SKIP() << "the shell cannot start a program of another processor";
  const std::string script =
      "mkfifo in || exit 99; (printf 'a\\r\\n\\032b\\r\\n\\032'; exec sleep 120) > in "
      "2>/dev/null & writer=$!; timeout 60 \"$0\" - - < in; status=$?; kill $writer; exit $status";
  const Result result = run("/bin/sh", {"-c", script, programPath("pagomet")}, {});
  EXPECT_EQ(result.output, kPagometBanner + counted("-") + counted("-") + total(2, 2));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
}

// The reads of standard input, a file redirected in, which the search's run makes none of.
TEST_F(InterruptedCall, ReadOfStandardInputIsMadeAgain) {
  Command command = {{programPath("pagomet"), "-"}, {}};
  command.options.inputFrom = InputFrom::file;
  command.options.input = repeat("line\r\n", 70) + "\f\r\nlast\r\n";
  const std::string report = kPagometBanner + lines({"With 66 lines per page, - is 3 pages long."});
  ASSERT_EQ(run(command.words.front(), {"-"}, {}, command.options).output, report);
  expectEachInterruptedOnce("read", command, report);
}

// The moves of the working directory, made only by a walk deeper than the longest path with one
// descriptor left, and the statuses of the walk: prlimit sets that limit and starts the program in
// its own place, so that strace, which needs descriptors of its own, runs without it.
TEST_F(InterruptedCall, MoveOfTheWorkingDirectoryIsMadeAgain) {
  if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "prlimit is not installed";
  const std::string deep = deepDirectory();
  Command command = {
      {"/usr/bin/prlimit", "--nofile=4", programPath("pagomet"), "d3/g.txt", deep + "g.txt"},
      {{"d3/G.TXT", "g\f\r\ng\r\n"}}};
  command.options.prepare = layDeepG;
  command.options.openFilesLimit = 64;  // no descriptor of this test's left open in the program
  const std::string report =
      kPagometBanner + counted(deep + "G.TXT", 2) + counted("d3/G.TXT", 2) + total(4, 2);
  ASSERT_EQ(run(kStrace, with({"-qq", "-o", "/dev/null"}, command), command.files, command.options)
                .output,
            report);
  // The moves, and the checks of the way back (the status of where it came back to).
  for (const std::string call : {"chdir", "newfstatat"})
    expectEachInterruptedOnce(call, command, report);
}

// Standard output's fstat at the start, which tells a pipe from a file: failed once with EINTR
// while the output is a pipe, the output still goes in the pipe's blocks of 4 KiB, not the
// 64 KiB of a file. bash starts the program with its output into cat, the whole report one
// larger than a block.
TEST_F(InterruptedCall, StatusOfStandardOutputAtTheStartIsMadeAgain) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "bash is not installed";
  std::vector<Fixture> files;
  std::string report = kPagometBanner;
  for (int i = 100; i < 220; ++i) {
    files.push_back({"F" + std::to_string(i) + ".TXT", "a\r\n"});
    report += counted("F" + std::to_string(i) + ".TXT");
  }
  report += total(120, 120);
  ASSERT_GT(report.size(), 4096U);
  // A run with strace's lines of the calls traced, its output into a pipe.
  const auto throughPipe = [&](const std::string& calls, const std::string& inject,
                               std::vector<std::string>& traced) {
    char name[] = "/tmp/traced_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    std::vector<std::string> args = {
        "-o",  "pipefail", "-c", "\"$@\" | cat", "bash",          kStrace,
        "-qq", "-o",       name, "-e",           "trace=" + calls};
    if (!inject.empty()) args.insert(args.end(), {"-e", inject});
    args.insert(args.end(), {programPath("pagomet"), "F*.TXT"});
    const Result result = run("/bin/bash", args, files);
    std::ifstream in(name);
    for (std::string line; std::getline(in, line);)
      traced.push_back(line);
    unlink(name);
    return result;
  };
  // Which fstat is standard output's: the one of descriptor 1, by the system call the C library
  // makes it with (newfstatat, or fstat itself as Debian 13's does), counted among that call's.
  std::vector<std::string> statuses;
  ASSERT_EQ(throughPipe("fstat,newfstatat", "", statuses).output, report);
  std::string call;
  int at = 0;
  for (std::size_t i = 0; i < statuses.size() && call.empty(); ++i) {
    const std::string name = statuses[i].substr(0, statuses[i].find('('));
    if (statuses[i].rfind(name + "(1, ", 0) != 0) continue;
    call = name;
    for (std::size_t j = 0; j <= i; ++j)
      at += statuses[j].rfind(name + "(", 0) == 0 ? 1 : 0;
  }
  ASSERT_FALSE(call.empty()) << "no fstat of standard output";

  std::vector<std::string> writes;
  // strace fails only a call it traces.
  const Result once = throughPipe(
      "write," + call, "inject=" + call + ":error=EINTR:when=" + std::to_string(at), writes);
  EXPECT_EQ(once.output, report);
  EXPECT_EQ(once.exitCode, 0);
  EXPECT_EQ(once.errors, "");
  // write(1, "...", 4096) = 4096: the size after the last comma.
  int handOvers = 0;
  for (const std::string& line : writes) {
    if (line.rfind("write(1, ", 0) != 0) continue;
    ++handOvers;
    const std::size_t comma = line.rfind(", ");
    EXPECT_LE(std::atol(line.c_str() + comma + 2), 4096) << line;
  }
  EXPECT_GE(handOvers, 2);
}

// True when a child of this test can become nobody, as a row run as an ordinary user does.
bool canBecomeNobody() {
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    _exit(setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
                  setresuid(kNobody, kNobody, kNobody) == 0
              ? 0
              : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A directory that an ordinary user may pass through but not read: a plain name there is opened
// as typed, and only a wildcard needs the listing.
TEST(UnlistableDirectory, PlainNameIsOpenedAsTypedAndAWildcardFindsNoDirectory) {
  if (onWindows()) GTEST_SKIP() << "runs as an ordinary user, which the programs under Wine cannot";
  // The directory's owner could read it whatever its mode: the run must be another user's.
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the programs as nobody";
  if (!canBecomeNobody()) GTEST_SKIP() << "root here cannot become nobody";
  const std::vector<Fixture> files = {{"noread/N.TXT", "n\r\n"},
                                      {"noread/M.", "m\f\r\nm\r\n"},
                                      {"noread/SUB/", ""},
                                      {"noread/Q*.TXT", "q\r\n"}};
  RunOptions options;
  options.unprivileged = true;
  options.prepare = [](const fs::path& work) {
    ASSERT_EQ(chmod((work / "noread").c_str(), 0711), 0);
  };
  const std::string notFound = "E r r o r -- File \"noread/n.txt\" not found!";
  const struct {
    std::vector<std::string> args;
    std::string output;
    int exitCode;
  } rows[] = {
      {{"noread/N.TXT"}, counted("noread/N.TXT"), 0},
      {{"noread/M."}, counted("noread/M.", 2), 0},
      {{"noread/N.TXT", "noread/M."},
       counted("noread/M.", 2) + counted("noread/N.TXT") + total(3, 2),
       0},
      // Its exact spelling only: another case, a name without its final dot, a directory.
      {{"noread/n.txt"}, lines({notFound}), 1},
      {{"noread/M"}, lines({"E r r o r -- File \"noread/M\" not found!"}), 1},
      {{"noread/SUB"}, lines({"E r r o r -- File \"noread/SUB\" not found!"}), 1},
      {{"noread/*.TXT", "noread/N.TXT"},
       counted("noread/N.TXT") + lines({"E r r o r -- Directory not found!"}),
       1},
      {{"noread/N?TXT"}, lines({"E r r o r -- Directory not found!"}), 1},
      // ... unless it is the name of an ordinary file as written, which names that file.
      {{"noread/Q*.TXT"}, counted("noread/Q*.TXT"), 0},
      {{"noread/q*.TXT"}, lines({"E r r o r -- Directory not found!"}), 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args.back());
    const Result pages = run(programPath("pagomet"), row.args, files, options);
    EXPECT_EQ(pages.output, kPagometBanner + row.output);
    EXPECT_EQ(pages.exitCode, row.exitCode);
    EXPECT_EQ(pages.errors, "");
  }
  const Result width = run(programPath("margineer"), {"noread/N.TXT", "/V0"}, files, options);
  EXPECT_EQ(width.output,
            kMargineerBanner + lines({"", "noread/N.TXT is 1 characters (0.1 inches) wide."}));
  EXPECT_EQ(width.exitCode, 40);
  EXPECT_EQ(width.errors, "");
}

}  // namespace
}  // namespace e2e
