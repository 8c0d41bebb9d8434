// The hints for a person at a terminal: with standard error on a pseudo-terminal, one line there
// for each switch that changed nothing; standard output and the exit code as in any other run,
// and nothing at all on a standard error that is no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "spawn.h"

namespace {

namespace fs = std::filesystem;
using e2e::CaseName;
using e2e::Fixture;

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Which of the two streams the pseudo-terminal takes; the other goes to a file.
enum class OnTerminal { errors, output };

struct Seen {
  std::string terminal;  // the bytes as written: the terminal is raw, so "\n" stays "\n"
  std::string file;      // the other stream
  int exitCode = -1;
};

// A pseudo-terminal whose far end passes the bytes on unchanged; skipped where none can be had.
struct Terminal {
  int near = -1;
  int far = -1;
  std::string failure;

  Terminal() {
    near = posix_openpt(O_RDWR | O_NOCTTY);
    if (near < 0 || grantpt(near) != 0 || unlockpt(near) != 0) {
      failure = std::strerror(errno);
      return;
    }
    far = open(ptsname(near), O_RDWR | O_NOCTTY);
    termios raw{};
    if (far < 0 || tcgetattr(far, &raw) != 0) {
      failure = std::strerror(errno);
      return;
    }
    cfmakeraw(&raw);
    // Wide enough that a console drawn on it (Wine's) breaks no hint in two.
    const winsize wide{50, 250, 0, 0};
    if (tcsetattr(far, TCSANOW, &raw) != 0 || ioctl(far, TIOCSWINSZ, &wide) != 0)
      failure = std::strerror(errno);
  }
  ~Terminal() {
    if (near >= 0) close(near);
    if (far >= 0) close(far);
  }
};

// Runs program in a fresh directory holding files, one stream on a pseudo-terminal.
Seen runWith(OnTerminal which, const std::string& program, const std::vector<std::string>& args,
             const std::vector<Fixture>& files) {
  std::string top = (fs::temp_directory_path() / "hint_XXXXXX").string();
  if (mkdtemp(top.data()) == nullptr) ADD_FAILURE() << "no directory: " << std::strerror(errno);
  const fs::path work = fs::path(top) / "work";
  fs::create_directory(work);
  for (const Fixture& file : files)
    std::ofstream(work / file.path, std::ios::binary) << file.content;
  const fs::path filePath = fs::path(top) / "stream";

  Terminal terminal;
  if (!terminal.failure.empty()) {
    fs::remove_all(top);
    ADD_FAILURE() << "no pseudo-terminal: " << terminal.failure;
    return {};
  }
  const auto streams = [&] {
    const int in = open("/dev/null", O_RDONLY);
    const int file = open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0) _exit(126);
    const int out = which == OnTerminal::output ? terminal.far : file;
    const int err = which == OnTerminal::errors ? terminal.far : file;
    e2e::takeStreams(in, out, err, work.c_str());
  };
  const pid_t child = e2e::spawn(e2e::commandFor(program, args), {.inChild = streams});
  // Only the program holds the far end now: the near end reads to its end when the program ends.
  close(terminal.far);
  terminal.far = -1;
  Seen seen;
  char chunk[4096];
  pollfd ready{terminal.near, POLLIN, 0};
  while (poll(&ready, 1, 30000) > 0) {
    const ssize_t got = read(terminal.near, chunk, sizeof chunk);
    if (got <= 0) break;
    seen.terminal.append(chunk, static_cast<std::size_t>(got));
  }
  int status = 0;
  waitpid(child, &status, 0);
  seen.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  seen.file = readWhole(filePath);
  fs::remove_all(top);
  return seen;
}

// What the terminal showed. The Windows programs under Wine write to a console that Wine draws
// on the terminal, with control sequences of its own (the cursor hidden and shown) between the
// lines: those are taken out.
std::string shown(const std::string& terminal) {
  if (!e2e::onWindows()) return terminal;
  std::string text;
  for (std::size_t at = 0; at < terminal.size(); ++at) {
    if (terminal[at] == '\x1b' && at + 1 < terminal.size() && terminal[at + 1] == '[') {
      at += 2;
      while (at < terminal.size() && !(terminal[at] >= '@' && terminal[at] <= '~'))
        ++at;
    } else {
      text += terminal[at];
    }
  }
  return text;
}

// The hints as a console shows them: each line ended as the system ends its lines.
std::string onThisSystem(const std::string& hints) {
  if (!e2e::onWindows()) return hints;
  std::string text;
  for (const char c : hints)
    text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return text;
}

const std::vector<Fixture> kFiles = {{"A.TXT", "one\r\ntwo\r\n"},
                                     {"B.TXT", "a longer line of text\r\n\fthree\r\n"}};

std::string noFilespec(const std::string& program, const std::string& argument) {
  return program + ": " + argument +
         " applies to no filespec: a switch applies to the filespecs on its left\n";
}
std::string replaced(const std::string& program, const std::string& argument,
                     const std::string& by) {
  return program + ": " + argument + " applies to no filespec: " + by +
         " on its left replaces it\n";
}
std::string refused(const std::string& program, const std::string& argument) {
  return program + ": " + argument + " changes nothing: its number is not valid\n";
}
std::string unknown(const std::string& program, const std::string& argument) {
  return program + ": " + argument + " changes nothing: no such switch\n";
}

struct HintRow {
  std::string name;
  std::string program;
  std::vector<std::string> args;
  int exitCode;            // of the run, with or without a terminal
  std::string hints;       // what the terminal shows on standard error
  bool linuxOnly = false;  // arguments that only Linux hands over as they are: no UTF-8
};

void PrintTo(const HintRow& row, std::ostream* os) {
  *os << row.name;
}

class TerminalHints : public testing::TestWithParam<HintRow> {};

TEST_P(TerminalHints, OnStandardErrorAloneAndOnlyAtATerminal) {
  if (const Terminal probe; !probe.failure.empty())
    GTEST_SKIP() << "no pseudo-terminal can be opened here: " << probe.failure;
  const HintRow& row = GetParam();
  if (row.linuxOnly && e2e::onWindows()) GTEST_SKIP() << "Windows arguments are UTF-16";
  const std::string program = e2e::programPath(row.program);
  const e2e::Result plain = e2e::run(program, row.args, kFiles);
  ASSERT_EQ(plain.exitCode, row.exitCode) << plain.output;
  ASSERT_EQ(plain.errors, "");

  const Seen atTerminal = runWith(OnTerminal::errors, program, row.args, kFiles);
  EXPECT_EQ(shown(atTerminal.terminal), onThisSystem(row.hints));
  EXPECT_EQ(atTerminal.file, plain.output);
  EXPECT_EQ(atTerminal.exitCode, row.exitCode);

  // A terminal on standard output is no reason for a hint on standard error.
  const Seen outputAtTerminal = runWith(OnTerminal::output, program, row.args, kFiles);
  EXPECT_EQ(outputAtTerminal.file, "");
  EXPECT_EQ(shown(outputAtTerminal.terminal), plain.output);
  EXPECT_EQ(outputAtTerminal.exitCode, row.exitCode);
}

const std::string kP = "pagomet";
const std::string kM = "margineer";

INSTANTIATE_TEST_SUITE_P(
    Pagomet, TerminalHints,
    testing::Values(
        HintRow{"LeftOfEveryFilespec", kP, {"/60", "A.TXT"}, 0, noFilespec(kP, "/60")},
        HintRow{"ReplacedBeforeAFilespecUsedIt",
                kP,
                {"A.TXT", "/60", "/50"},
                0,
                replaced(kP, "/50", "/60")},
        HintRow{"UsedByTheFilespecOnItsLeft", kP, {"A.TXT", "/60", "B.TXT", "/50"}, 0, ""},
        HintRow{"WidthReplacedOrUnusedButNotByALength",
                kP,
                {"/C70", "A.TXT", "/C80", "/60", "/C90"},
                0,
                noFilespec(kP, "/C70") + replaced(kP, "/C90", "/C80")},
        HintRow{"RefusedWidth", kP, {"A.TXT", "/C8O"}, 0, refused(kP, "/C8O")},
        HintRow{"RefusedNumber", kP, {"A.TXT", "/6O"}, 0, refused(kP, "/6O")},
        HintRow{"RefusedHexadecimalNumber", kP, {"A.TXT", "/$1G"}, 0, refused(kP, "/$1G")},
        HintRow{"UnknownSwitch", kP, {"A.TXT", "/Q5"}, 0, unknown(kP, "/Q5")},
        // A sign begins a number; a lone `/` is no switch at all.
        HintRow{"SignAloneAndSlashAlone",
                kP,
                {"A.TXT", "/+", "/"},
                0,
                refused(kP, "/+") + unknown(kP, "/")},
        HintRow{"RunWideSwitchesWherever", kP, {"/S", "A.TXT", "/60", "B.TXT", "/u"}, 0, ""},
        HintRow{"HelpSwitchAmongOthers", kP, {"A.TXT", "/?"}, 0, ""},
        HintRow{"SeveralInArgumentOrder",
                kP,
                {"/40", "A.TXT", "/Q5", "/60", "/50", "/6O"},
                0,
                noFilespec(kP, "/40") + unknown(kP, "/Q5") + replaced(kP, "/50", "/60") +
                    refused(kP, "/6O")},
        HintRow{"NoFilespecKeepsOnlyTheRefused", kP, {"/6O", "/60", "/50"}, 1, refused(kP, "/6O")},
        HintRow{"FileNotFoundAfterTheSwitchesMetSoFar",
                kP,
                {"/Q5", "NOSUCH.TXT", "/6O", "A.TXT", "/60", "/50"},
                1,
                refused(kP, "/6O") + replaced(kP, "/50", "/60")},
        // The arguments as typed, save what a terminal would obey: control bytes and bytes of
        // no valid UTF-8 sequence are shown as \x1B; whole characters stay.
        HintRow{"ControlBytesAreShownEscaped",
                kP,
                {"A.TXT", "/\x1b]0;owned\x07", "/6\x1b[2J", "/Q\x7f\x01"},
                0,
                unknown(kP, "/\\x1B]0;owned\\x07") + refused(kP, "/6\\x1B[2J") +
                    unknown(kP, "/Q\\x7F\\x01")},
        HintRow{"BytesOfNoCharacterAreShownEscaped",
                kP,
                {"A.TXT", "/Q\xff\xc3", "/Qcaf\xc3\xa9\xe6\x97\xa5",
                 "/Q\xc2\x9b"
                 "2J"},
                0,
                unknown(kP, "/Q\\xFF\\xC3") + unknown(kP, "/Qcaf\xc3\xa9\xe6\x97\xa5") +
                    unknown(kP, "/Q\\xC2\\x9B2J"),
                true}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Margineer, TerminalHints,
    testing::Values(
        HintRow{"LeftOfEveryFilespec", kM, {"/W10", "A.TXT"}, 39, noFilespec(kM, "/W10")},
        HintRow{"ReplacedBeforeAFilespecUsedIt",
                kM,
                {"A.TXT", "/W10", "/w12"},
                49,
                replaced(kM, "/w12", "/W10")},
        HintRow{"WidthAndPitchApartUsed", kM, {"A.TXT", "/W10", "/P12"}, 59, ""},
        HintRow{"RefusedNumber", kM, {"A.TXT", "/W8,5"}, 39, refused(kM, "/W8,5")},
        HintRow{"RefusedVerbosity", kM, {"A.TXT", "/V2x"}, 39, refused(kM, "/V2x")},
        HintRow{"UnknownSwitches",
                kM,
                {"A.TXT", "/Q5", "/S"},
                39,
                unknown(kM, "/Q5") + unknown(kM, "/S")},
        HintRow{"RunWideSwitchesWherever", kM, {"/V2", "A.TXT", "/U"}, 39, ""},
        HintRow{"SeveralInArgumentOrder",
                kM,
                {"/P12", "A.TXT", "/W8,5", "/Q5", "/W10", "/W12"},
                49,
                noFilespec(kM, "/P12") + refused(kM, "/W8,5") + unknown(kM, "/Q5") +
                    replaced(kM, "/W12", "/W10")},
        HintRow{"NoFilespecKeepsOnlyTheRefused", kM, {"/W10", "/V9x"}, 255, refused(kM, "/V9x")}),
    CaseName());

}  // namespace
