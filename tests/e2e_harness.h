// Runs the built programs on fixture files and compares what they write, byte for byte.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

/// A file laid out before the run; a path ending in `/` is a directory.
struct Fixture {
  std::string path;
  std::string content;
  unsigned mode = 0644;  // 0 makes a file nobody but a privileged user can read
};

/// Where a run's standard input comes from.
enum class InputFrom {
  nothing,    // /dev/null
  pipe,       // a pipe, the input written into it and the pipe closed
  file,       // a file holding the input, redirected in
  directory,  // the directory the run is in, which opens but cannot be read
};

/// Which builds of the programs a row is for.
enum class Systems { both, linuxOnly, windowsOnly };

/// What a row asks beyond its command line and files; named where given
/// (`{.systems = Systems::linuxOnly}`), so a row spells out only what it changes.
struct RowOptions {
  bool unprivileged = false;  // run as an ordinary user even when the tests run as root
  Systems systems = Systems::both;
  // The Windows search hands matches on in the directory's own order: the same lines, in an
  // order of its own.
  bool anyOrderOnWindows = false;
  InputFrom inputFrom = InputFrom::nothing;
  std::string input = {};  // standard input, from inputFrom
};

/// One row of a table: the command line, the files, and everything the run must show.
struct Case {
  std::string name;
  std::vector<std::string> args;
  std::vector<Fixture> files;
  std::string expectedOutput;
  int expectedExitCode;
  RowOptions options = {};
};

void PrintTo(const Case& c, std::ostream* os);

/// Names a table's rows after their cases, for INSTANTIATE_TEST_SUITE_P.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

/// In the arguments of a run and the expected output of a row, stands for the absolute path of
/// the directory the program runs in (which holds the files).
inline const std::string kWorkDirectory = "{work}";

/// What one run showed.
struct Result {
  std::string output;
  std::string errors;
  int exitCode;                    // 128 + the signal when a signal ended it
  long peakMemoryKiB = -1;         // the most memory the program held at once, when measured
  std::string workDirectory = {};  // the absolute path that kWorkDirectory stood for
  int endingSignal = 0;            // the signal that ended it, 0 when it exited
};

/// Where the program's standard output goes.
enum class OutputTo {
  file,
  fullDevice,
  closedPipe,
  terminal,  // a pseudo-terminal, which Wine turns into a console; output is what it showed
};

/// How a run is made, beyond its arguments and files.
struct RunOptions {
  bool unprivileged = false;  // a copy of the program runs as nobody when the tests run as root
  OutputTo output = OutputTo::file;
  int interruptAfterMs = -1;   // SIGINT this long after the start
  bool measureMemory = false;  // by /usr/bin/time, whose own small process starts the program
  int openFilesLimit = -1;     // RLIMIT_NOFILE, with only standard input, output and error open
  std::function<void(const std::filesystem::path& work)> prepare;  // lays out special files
  long addressSpaceLimitKiB = -1;  // RLIMIT_AS of the program, when not -1
  InputFrom inputFrom = InputFrom::nothing;
  std::string input = {};  // standard input, from inputFrom
};

/// Runs program with args (each one argv entry, kWorkDirectory replaced) in a fresh directory
/// holding files.
Result run(const std::string& program, const std::vector<std::string>& args,
           const std::vector<Fixture>& files, const RunOptions& options = {});

/// True when the programs under test are the Windows ones (E2E_WINDOWS set).
bool onWindows();

/// True when the programs under test run under an emulator of another processor (E2E_EMULATED
/// set), which shares their limits and cannot start a foreign program itself.
bool emulated();

/// The command that starts program: the runner named by E2E_RUNNER (Wine, qemu-user) first,
/// when one is named, then program.
std::vector<std::string> commandFor(const std::string& program);

/// The command that starts program with args.
std::vector<std::string> commandFor(const std::string& program,
                                    const std::vector<std::string>& args);

/// Checks one row: standard output equal byte for byte, the exit code, and nothing on
/// standard error.
void expectCase(const std::string& program, const Case& c);

/// The lines given, each ended by CR LF.
std::string lines(std::initializer_list<std::string_view> text);

/// s repeated n times.
std::string repeat(std::string_view s, int n);

/// text as a UTF-16 file: its byte order mark, then each code unit in that order.
std::string utf16(std::u16string_view text, bool bigEndian);

/// Lays out, inside work, depth directories named level each inside the one before, and in the
/// last the file name holding content, a directory at a time: for paths longer than the system
/// takes in one call.
void layDeepFile(const std::filesystem::path& work, const std::string& level, int depth,
                 const std::string& name, std::string_view content);

/// The path of a built program, by name.
std::string programPath(std::string_view name);

}  // namespace e2e
