/*
 * Runs a program once in a temporary directory of its own and gathers what it wrote and how it
 * ended. A table row passes through expectCase to run, which lays out the files, builds the
 * command line, opens the streams' ends and starts the child, where setUpChild applies streams,
 * limits and user. The parent then feeds a pipe, reads a terminal and may interrupt before it
 * waits. Output files are read after that wait and before the directory is removed.
 */
#include "e2e_harness.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "spawn.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string replaceAll(std::string text, std::string_view what, std::string_view with) {
  // The search goes on behind the inserted text, so a replacement that contains `what` is not
  // replaced again.
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

fs::path freshDirectory() {
  std::string pattern = (fs::temp_directory_path() / "e2e_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

namespace {

// Where a run happens: top holds the standard streams' files, the memory figure and the copy of
// the program an ordinary user runs; work holds the fixtures.
struct Place {
  fs::path top;
  fs::path work;
  std::string executable;
  bool dropRoot = false;
};

Place layOut(const std::string& program, const std::vector<Fixture>& files,
             const RunOptions& options) {
  Place place;
  place.top = freshDirectory();
  // An ordinary user must reach the copy of the program and the files; root reads anything.
  place.dropRoot = options.unprivileged && geteuid() == 0;
  place.executable = program;
  if (place.dropRoot) {
    place.executable = (place.top / fs::path(program).filename()).string();
    fs::copy_file(program, place.executable);
    // mkdtemp makes the directory 0700. Mode 0755 lets the ordinary user in, while only the owner
    // can create files there.
    fs::permissions(place.top, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  }
  place.work = place.top / "work";
  fs::create_directory(place.work);
  for (const Fixture& file : files) {
    const fs::path path = place.work / file.path;
    if (!file.path.empty() && file.path.back() == '/') {
      fs::create_directories(path);
      continue;
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file.content;
    // The mode comes after the content: a file of mode 0 could no longer be opened for writing,
    // except by root.
    fs::permissions(path, static_cast<fs::perms>(file.mode));
  }
  if (options.prepare) options.prepare(place.work);
  return place;
}

std::vector<std::string> commandLine(const Place& place, const std::vector<std::string>& args,
                                     const RunOptions& options) {
  // The memory of a process counts what it held before exec, and a fork of this test holds
  // all of the test's fixtures; GNU time's child is the program alone.
  std::vector<std::string> argv;
  if (options.measureMemory) {
    // -q drops GNU time's line about a failing exit status, which would otherwise stand before the
    // figure that run reads with atol.
    argv = {"/usr/bin/time", "-q", "-f", "%M", "-o", (place.top / "memory").string()};
  }
  for (std::string& word : commandFor(place.executable))
    argv.push_back(std::move(word));
  for (const std::string& arg : args)
    argv.push_back(replaceAll(arg, kWorkDirectory, place.work.string()));
  return argv;
}

// What the test opens before the fork for the run's standard streams.
struct Ends {
  int closedPipe[2] = {-1, -1};
  int input[2] = {-1, -1};
  int terminal = -1;
};

bool openEnds(const Place& place, const RunOptions& options, Ends& ends) {
  if (options.output == OutputTo::closedPipe) {
    if (pipe(ends.closedPipe) != 0) return false;
    close(ends.closedPipe[0]);  // nobody reads: every write of the program finds the pipe closed
  }
  if (options.inputFrom == InputFrom::pipe && pipe(ends.input) != 0) return false;
  if (options.inputFrom == InputFrom::file) {
    // The unnamed stream is closed at the end of the statement, so the input is in the file before
    // the child opens it.
    std::ofstream(place.top / "stdin", std::ios::binary) << options.input;
  }
  if (options.output == OutputTo::terminal) {
    ends.terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (ends.terminal < 0 || grantpt(ends.terminal) != 0 || unlockpt(ends.terminal) != 0) {
      return false;
    }
  }
  return true;
}

// In the child: its standard streams, its directory, its limits and its user.
void setUpChild(const Place& place, const RunOptions& options, const Ends& ends) {
  int in = ends.input[0];
  if (options.inputFrom == InputFrom::file) {
    in = open((place.top / "stdin").c_str(), O_RDONLY);
  } else if (options.inputFrom == InputFrom::directory) {
    in = open(place.work.c_str(), O_RDONLY | O_DIRECTORY);
  } else if (options.inputFrom == InputFrom::nothing) {
    in = open("/dev/null", O_RDONLY);
  }
  // A pipe gives end of input only when every write end is closed, so the child must not keep its
  // copy.
  if (ends.input[1] >= 0) close(ends.input[1]);
  int out = -1;
  if (options.output == OutputTo::file) {
    out = open((place.top / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  } else if (options.output == OutputTo::fullDevice) {
    out = open("/dev/full", O_WRONLY);
  } else if (options.output == OutputTo::terminal) {
    // As leader of a new session without a terminal, the child gets the one it opens next as its
    // controlling terminal.
    setsid();
    out = open(ptsname(ends.terminal), O_RDWR);
  } else {
    out = ends.closedPipe[1];
  }
  // Opened before the change of user, as the user nobody cannot create files in `top`.
  const int err = open((place.top / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  takeStreams(in, out, err, place.work.c_str());
  if (options.openFilesLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(options.openFilesLimit),
                       static_cast<rlim_t>(options.openFilesLimit)};
    // Everything above standard error is closed first, so the limit counts from three open files:
    // a limit of 8 leaves the program descriptors 3 to 7. Exit code 124 stands for a limit that
    // could not be set, 125 below for a user that could not be changed.
    if (close_range(3, ~0U, 0) != 0 || setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(124);
  }
  constexpr uid_t kNobody = 65534;
  // Groups go first, since without root's user id the process may no longer change them. Setting
  // the real, effective and saved ids together leaves none to switch back to.
  if (place.dropRoot && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                         setresuid(kNobody, kNobody, kNobody) != 0)) {
    _exit(125);
  }
  if (options.addressSpaceLimitKiB >= 0) {
    // The option is in KiB and RLIMIT_AS in bytes: 65536 becomes 67108864. Lowering a limit needs
    // no privilege, so this works after the change of user, and exec keeps it for the program.
    const rlimit limit{static_cast<rlim_t>(options.addressSpaceLimitKiB) * 1024,
                       static_cast<rlim_t>(options.addressSpaceLimitKiB) * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(124);
  }
}

// All of input, or as much as the program takes before it ends: what it leaves unread finds the
// pipe closed, which is no failure of the row.
void feedInput(int writeEnd, std::string_view input) {
  struct sigaction ignore = {};
  struct sigaction before = {};
  // With SIGPIPE ignored, a write to a closed pipe fails with EPIPE instead of ending the test
  // process. The child was started earlier, so it does not inherit this.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  std::string_view rest = input;
  while (!rest.empty()) {
    const ssize_t written = write(writeEnd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  close(writeEnd);
  sigaction(SIGPIPE, &before, nullptr);
}

// Reads until the terminal closes (every holder of it has ended) or stays silent a while.
std::string readTerminal(int terminal) {
  std::string shown;
  char chunk[65536];
  pollfd ready{terminal, POLLIN, 0};
  while (poll(&ready, 1, 60000) > 0) {
    const ssize_t got = read(terminal, chunk, sizeof chunk);
    // On Linux a read fails with EIO once the other side has no holder left, so an error is the
    // usual end here.
    if (got <= 0) break;
    shown.append(chunk, static_cast<std::size_t>(got));
  }
  close(terminal);
  return shown;
}

}  // namespace

Result run(const std::string& program, const std::vector<std::string>& args,
           const std::vector<Fixture>& files, const RunOptions& options) {
  const Place place = layOut(program, files, options);
  const std::vector<std::string> argv = commandLine(place, args, options);
  Ends ends;
  if (!openEnds(place, options, ends)) return {};
  const pid_t child =
      spawn(argv, {.inChild = [&place, &options, &ends] { setUpChild(place, options, ends); }});
  if (options.output == OutputTo::closedPipe) close(ends.closedPipe[1]);
  if (ends.input[1] >= 0) {
    // If the parent kept this read end, the pipe would still have a reader after the program
    // ended, and feedInput could block for good on a full pipe.
    close(ends.input[0]);
    feedInput(ends.input[1], options.input);
  }
  std::string shown;
  // Read before the wait: a program that fills the terminal's buffer would stop until someone read
  // it, and waitpid would not return.
  if (ends.terminal >= 0) shown = readTerminal(ends.terminal);
  if (options.interruptAfterMs >= 0) {
    usleep(static_cast<useconds_t>(options.interruptAfterMs) * 1000);
    // The child keeps its pid until waitpid collects it, so a late signal cannot reach another
    // process.
    kill(child, SIGINT);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // An end by SIGINT (2) gives 130. A program may also exit with 130 itself; endingSignal tells
  // the two apart.
  Result result{options.output == OutputTo::file ? readWhole(place.top / "stdout") : shown,
                readWhole(place.top / "stderr"),
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
  if (options.measureMemory) {
    result.peakMemoryKiB = std::atol(readWhole(place.top / "memory").c_str());
  }
  result.workDirectory = place.work.string();
  result.endingSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  fs::remove_all(place.top);
  return result;
}

bool onWindows() {
  const char* flag = std::getenv("E2E_WINDOWS");
  // Unset, empty or starting with 0 means no; other text, even "false", means yes.
  return flag != nullptr && *flag != '\0' && *flag != '0';
}

bool emulated() {
  const char* flag = std::getenv("E2E_EMULATED");
  return flag != nullptr && *flag != '\0' && *flag != '0';
}

std::vector<std::string> commandFor(const std::string& program) {
  std::vector<std::string> command;
  if (const char* runner = std::getenv("E2E_RUNNER"); runner != nullptr && *runner != '\0') {
    // The runner is one argv entry and is not split at spaces, so it cannot carry arguments.
    command.push_back(runner);
  }
  command.push_back(program);
  return command;
}

std::vector<std::string> commandFor(const std::string& program,
                                    const std::vector<std::string>& args) {
  std::vector<std::string> command = commandFor(program);
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// The lines of text, in byte order.
std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      // Text after the last CR LF counts as a line too, so "a" with and without its line end gives
      // the same list; the size check in expectCase tells them apart.
      out.push_back(text.substr(at));
      break;
    }
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::sort(out.begin(), out.end());
  return out;
}

void expectCase(const std::string& program, const Case& c) {
  if (c.options.systems == (onWindows() ? Systems::linuxOnly : Systems::windowsOnly)) {
    GTEST_SKIP() << "a row for the other system's build";
  }
  if (c.options.unprivileged && onWindows()) {
    GTEST_SKIP() << "runs as an ordinary user, which the Windows programs under Wine cannot";
  }
  RunOptions options;
  options.unprivileged = c.options.unprivileged;
  options.inputFrom = c.options.inputFrom;
  options.input = c.options.input;
  const Result result = run(program, c.args, c.files, options);
  // Each run has a new directory, so its path can be filled in only afterwards.
  const std::string expected = replaceAll(c.expectedOutput, kWorkDirectory, result.workDirectory);
  if (c.options.anyOrderOnWindows && onWindows()) {
    EXPECT_EQ(sortedLines(result.output), sortedLines(expected)) << result.output;
    EXPECT_EQ(result.output.size(), expected.size());
  } else {
    EXPECT_EQ(result.output, expected);
  }
  EXPECT_EQ(result.exitCode, c.expectedExitCode);
  EXPECT_EQ(result.errors, "");
}

std::string lines(std::initializer_list<std::string_view> text) {
  std::string out;
  for (std::string_view line : text)
    out.append(line).append("\r\n");
  return out;
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out.append(s);
  return out;
}

std::string utf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

void layDeepFile(const std::filesystem::path& work, const std::string& level, int depth,
                 const std::string& name, std::string_view content) {
  // Each call names one level relative to an open directory, so the full path may exceed PATH_MAX.
  // A parent is closed once its child has been opened, so depth does not use up descriptors. Depth
  // 0 puts the file in `work` itself.
  int at = open(work.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < depth; ++i) {
    ASSERT_EQ(mkdirat(at, level.c_str(), 0755), 0);
    const int next = openat(at, level.c_str(), O_RDONLY | O_DIRECTORY);
    close(at);
    at = next;
    ASSERT_GE(at, 0);
  }
  const int file = openat(at, name.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(write(file, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  close(file);
  close(at);
}

std::string programPath(std::string_view name) {
  // E2E_MARGINEER and E2E_PAGOMET name other builds of the programs, such as the Windows ones.
  const char* other = std::getenv(name == "margineer" ? "E2E_MARGINEER" : "E2E_PAGOMET");
  // An empty variable counts as unset. Names other than "margineer" lead to pagomet, here and in
  // the variable chosen above.
  if (other != nullptr && *other != '\0') return other;
  if (name == "margineer") return MARGINEER_PATH;
  return PAGOMET_PATH;
}

}  // namespace e2e
