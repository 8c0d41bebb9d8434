// The programs under faults: entries that are no ordinary files, output that cannot be written,
// a user break, and input of any bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <random>
#include <regex>

#include "banners.h"
#include "e2e_harness.h"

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
  int exitCode;
};

TEST(UnwritableOutput, ChangesNoExitCodeAndWritesNothingElsewhere) {
  const std::vector<Fixture> files = {{"A.TXT", std::string(65, 'x') + "\r\n"},
                                      {"B.TXT", "text\r\n"}};
  const OutputCase cases[] = {{"margineer", {"A.TXT"}, 8},
                              {"margineer", {"A.TXT", "B.TXT", "/V3"}, 8},
                              {"margineer", {"NOSUCH.TXT"}, 255},
                              {"pagomet", {"*.TXT", "/S"}, 0},
                              {"pagomet", {"NOSUCH.TXT", "A.TXT"}, 1}};
  for (const OutputTo to : {OutputTo::closedPipe, OutputTo::fullDevice}) {
    for (const OutputCase& c : cases) {
      RunOptions options;
      options.output = to;
      const Result result = run(programPath(c.program), c.args, files, options);
      EXPECT_EQ(result.exitCode, c.exitCode) << c.program << " " << c.args[0];
      EXPECT_EQ(result.errors, "") << c.program << " " << c.args[0];
    }
  }
}

TEST(UserBreak, EndsACountAtOnceWith255AndNoMessage) {
  if (onWindows()) GTEST_SKIP() << "a signal of this system; Windows has its console events";
  RunOptions options;
  options.interruptAfterMs = 300;
  options.prepare = [](const fs::path& work) {
    // 64 GiB of holes: far more than can be read in the time before the break.
    const int fd = open((work / "HUGE.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 64LL << 30), 0);
    close(fd);
  };
  const Result result = run(programPath("pagomet"), {"HUGE.DAT", "/S"}, {}, options);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_EQ(result.output, kPagometBanner);  // what was written before the break, and no more
  EXPECT_EQ(result.errors, "");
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

}  // namespace
}  // namespace e2e
