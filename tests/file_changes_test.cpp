// Files that change between the directory search and their turn: the search has listed them
// all before the first is measured, so a hook that runs with the first file changes the next;
// the platform's hook before an open changes a file at the last moment. Also a directory that
// changes between two filespecs, and calls of the search that a signal interrupts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "page_count.h"
#include "page_settings.h"
#include "platform_test_hooks.h"
#include "program_frame.h"
#include "width_file.h"
#include "width_settings.h"

namespace {

namespace fs = std::filesystem;

std::string captured;
platform::WriteStatus capture(const char* data, std::size_t size) {
  captured.append(data, size);
  return platform::WriteStatus::done;
}
// Inside a death test the output goes to standard error, where the test can match it.
platform::WriteStatus toStandardError(const char* data, std::size_t size) {
  if (write(2, data, size) < 0) return platform::WriteStatus::failed;
  return platform::WriteStatus::done;
}

// Runs a program's own per-file step, after a change made when the first file's turn comes.
template <class Run>
class ChangingHooks final : public ProgramHooks {
 public:
  ChangingHooks(std::function<void(Frame&, Run&, const platform::FoundFile&)> process,
                std::function<void()> change)
      : process_(std::move(process)), change_(std::move(change)) {}
  Run run;

  void initSettings(Frame&) override {}
  void showHelp(Frame&) override {}
  void prescanSwitches(Frame&) override {}
  SwitchOutcome applyModifier(Frame&, std::string_view) override { return {SwitchEffect::unknown}; }
  void processFile(Frame& frame, const platform::FoundFile& file) override {
    if (!changed_) change_();
    changed_ = true;
    process_(frame, run, file);
  }
  int finishRun(Frame&) override { return 0; }

 private:
  std::function<void(Frame&, Run&, const platform::FoundFile&)> process_;
  std::function<void()> change_;
  bool changed_ = false;
};

class FileChangesTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/file_changes_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(directory_);
    std::ofstream("A.TXT") << "first\r\n";
    std::ofstream("B.TXT") << "a second file\r\n";
    captured.clear();
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(directory_);
  }

  // Walks the arguments (by default "*.TXT") with the program's step for each file.
  template <class Run>
  void walk(ChangingHooks<Run>& hooks, int errorExitCode, Output& out,
            std::vector<std::string> given = {"*.TXT"}) {
    const Arguments arguments(std::move(given));
    const ProgramProfile profile{"test", "TEST", 0, errorExitCode, hooks};
    Frame frame{profile, arguments, out, FrameState{}};
    walkArguments(frame);
    out.push();
  }

  // Walks with the program's step, the output on standard error for a death test.
  template <class Run>
  void walkWith(
      void (*process)(Frame&, Run&, const platform::FoundFile&), void (*init)(Run&), int errorCode,
      void (*change)() = [] {}, std::vector<std::string> given = {"*.TXT"}) {
    ChangingHooks<Run> hooks(process, change);
    init(hooks.run);
    Output out(toStandardError);
    walk(hooks, errorCode, out, std::move(given));
  }

  // Walks with B.TXT deleted at A.TXT's turn.
  template <class Run>
  void walkDeletingTheSecond(void (*process)(Frame&, Run&, const platform::FoundFile&),
                             void (*init)(Run&), int errorCode) {
    walkWith<Run>(process, init, errorCode, [] { fs::remove("B.TXT"); });
  }

 private:
  fs::path directory_;
  fs::path previous_;
};

void measure(Frame& frame, WidthRun& run, const platform::FoundFile& file) {
  run.verbosity = 0;
  measureFile(frame, run, file);
}

void count(Frame& frame, PageRun& run, const platform::FoundFile& file) {
  countFile(frame, run, file);
}

TEST_F(FileChangesTest, TruncatedFileIsMeasuredAsItNowIs) {
  ChangingHooks<WidthRun> hooks(measure, [] { fs::resize_file("B.TXT", 0); });
  initWidthSettings(hooks.run);
  Output out(capture);
  walk(hooks, 255, out);
  EXPECT_EQ(captured,
            "\r\nA.TXT is 5 characters (0.5 inches) wide.\r\n"
            "B.TXT is 0 characters (0.0 inches) wide.\r\n");
}

// What takes B.TXT's place the moment before it is opened, after the search found it ordinary.
struct Replacement {
  const char* what;
  void (*put)();
};
const Replacement kReplacements[] = {
    {"a FIFO", [] { (void)mkfifo("B.TXT", 0644); }},
    {"a device", [] { fs::create_symlink("/dev/zero", "B.TXT"); }},
    {"a directory", [] { fs::create_directory("B.TXT"); }},
};
void (*replacement)() = nullptr;
// B.TXT as SetUp lays it out; a death test's change outlives it.
void restoreTheSecond() {
  fs::remove("B.TXT");
  std::ofstream("B.TXT") << "a second file\r\n";
}
void replaceTheSecondBeforeItsOpen(const std::string& path) {
  if (path != "B.TXT" || replacement == nullptr) return;
  fs::remove("B.TXT");
  replacement();
}

// Only an ordinary file is read: whatever else is opened ends the run as a file that cannot be
// read, and nothing blocks on a FIFO or reads a device without end.
TEST_F(FileChangesTest, ReplacedByWhatIsNoOrdinaryFileEndsTheRunAsUnreadable) {
  platform::test_hooks::beforeOpen = replaceTheSecondBeforeItsOpen;
  for (const Replacement& r : kReplacements) {
    replacement = r.put;
    restoreTheSecond();
    EXPECT_EXIT(walkWith<PageRun>(count, initPageSettings, 1), testing::ExitedWithCode(1),
                "A.TXT is 1 page long.\r\nE r r o r -- File \"B.TXT\" cannot be read!")
        << r.what;
    restoreTheSecond();
    EXPECT_EXIT(walkWith<WidthRun>(measure, initWidthSettings, 255), testing::ExitedWithCode(255),
                "A.TXT is 5 characters \\(0.5 inches\\) wide.\r\nE r r o r -- File \"B.TXT\" "
                "cannot be read!")
        << r.what;
  }
  platform::test_hooks::beforeOpen = nullptr;
}

TEST_F(FileChangesTest, DeletedFileEndsTheMeasureAsUnreadable) {
  EXPECT_EXIT(walkDeletingTheSecond<WidthRun>(measure, initWidthSettings, 255),
              testing::ExitedWithCode(255),
              "A.TXT is 5 characters \\(0.5 inches\\) wide.\r\nE r r o r -- File \"B.TXT\" "
              "cannot be read!");
}

TEST_F(FileChangesTest, DeletedFileEndsTheCountAsUnreadable) {
  EXPECT_EXIT(walkDeletingTheSecond<PageRun>(count, initPageSettings, 1),
              testing::ExitedWithCode(1),
              "A.TXT is 1 page long.\r\nE r r o r -- File \"B.TXT\" cannot be read!");
}

// Between two filespecs of one run a file is made and another removed: the later filespecs see
// the directory as it now is, by a plain name and by a wildcard. The directory's time is set
// back first, so that the change shows even where the clock that stamps it is coarse.
void makeOneRemoveOne() {
  std::ofstream("NEW.TXT") << "new\r\n";
  fs::remove("B.TXT");
}

TEST_F(FileChangesTest, FilespecsAfterAChangeSeeTheDirectoryAsItNowIs) {
  const timespec longAgo[2] = {{946684800, 0}, {946684800, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, ".", longAgo, 0), 0);
  // Right to left: A.TXT, at whose turn the change comes, then NEW.TXT, then every *.TXT.
  EXPECT_EXIT(
      {
        walkWith<PageRun>(count, initPageSettings, 1, makeOneRemoveOne,
                          {"*.TXT", "NEW.TXT", "A.TXT"});
        platform::exitProcess(0);
      },
      testing::ExitedWithCode(0),
      "^With 66 lines per page, A.TXT is 1 page long.\r\n"
      "With 66 lines per page, NEW.TXT is 1 page long.\r\n"
      "With 66 lines per page, A.TXT is 1 page long.\r\n"
      "With 66 lines per page, NEW.TXT is 1 page long.\r\n$");
  EXPECT_EXIT(
      {
        walkWith<WidthRun>(measure, initWidthSettings, 255, makeOneRemoveOne,
                           {"*.TXT", "NEW.TXT", "A.TXT"});
        platform::exitProcess(0);
      },
      testing::ExitedWithCode(0),
      "^\r\nA.TXT is 5 characters \\(0.5 inches\\) wide.\r\n"
      "NEW.TXT is 3 characters \\(0.3 inches\\) wide.\r\n"
      "A.TXT is 5 characters \\(0.5 inches\\) wide.\r\n"
      "NEW.TXT is 3 characters \\(0.3 inches\\) wide.\r\n$");
}

// Between two filespecs the directory is renamed away and another made under its name: the later
// filespec lists the directory the path now leads to, not the one still kept open.
void replaceTheDirectory() {
  fs::rename("SUB", "OLD");
  fs::create_directory("SUB");
  std::ofstream("SUB/D.TXT") << "d\f\r\nd\r\n";
}

TEST_F(FileChangesTest, DirectoryReplacedUnderItsNameIsListedAnew) {
  fs::create_directory("SUB");
  std::ofstream("SUB/C.TXT") << "c\r\n";
  // Right to left: SUB/C.TXT, which lists SUB and at whose turn the change comes, then every
  // SUB/*.TXT.
  EXPECT_EXIT(
      {
        walkWith<PageRun>(count, initPageSettings, 1, replaceTheDirectory,
                          {"SUB/*.TXT", "SUB/C.TXT"});
        platform::exitProcess(0);
      },
      testing::ExitedWithCode(0),
      "^With 66 lines per page, SUB/C.TXT is 1 page long.\r\n"
      "With 66 lines per page, SUB/D.TXT is 2 pages long.\r\n$");
}

// Calls of the search interrupted by a signal, with a user break or without one.
struct Interruption {
  const char* what;
  platform::test_hooks::Call call;
  int skipped;         // calls of the kind let through first
  int error;           // what the call fails with, once
  bool withBreak;      // SIGINT comes first
  std::string tail;    // the command line
  std::string report;  // everything written, after the banner
  int exitCode;        // when no break ends the run
};

// After the first file's report, a later call of the kind named fails once.
const Interruption* interruption = nullptr;
bool armed = false;
int callsLetThrough = 0;
int interruptOnce(platform::test_hooks::Call call) {
  if (!armed || call != interruption->call) return 0;
  if (callsLetThrough++ < interruption->skipped) return 0;
  armed = false;
  if (interruption->withBreak) raise(SIGINT);
  return interruption->error;
}

// pagomet's step, in a whole run of the frame: its start, its break action, its exit.
class CountingHooks final : public ProgramHooks {
 public:
  void initSettings(Frame&) override { initPageSettings(run_); }
  void showHelp(Frame&) override {}
  void prescanSwitches(Frame&) override {}
  SwitchOutcome applyModifier(Frame&, std::string_view) override { return {SwitchEffect::unknown}; }
  void processFile(Frame& frame, const platform::FoundFile& file) override {
    countFile(frame, run_, file);
    armed = !frame.state.anyFileProcessed;
  }
  int finishRun(Frame&) override { return 0; }

 private:
  PageRun run_;
};

// Runs the frame on tail, standard output sent to standard error for the death test to match.
[[noreturn]] void runCounting(const std::string& tail) {
  static CountingHooks hooks;
  const ProgramProfile profile{"test", "TEST", 0, 1, hooks};
  if (dup2(2, 1) < 0) _exit(126);
  std::vector<std::string> words = {"test"};
  for (std::size_t at = 0; at < tail.size();) {
    const std::size_t end = std::min(tail.find(' ', at), tail.size());
    words.push_back(tail.substr(at, end - at));
    at = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  runProgram(profile, static_cast<int>(words.size()), argv.data());
}

const std::string kTestBanner = "TEST\r\nby the margineer and pagomet developers\r\n";
const std::string kReportOfA = "With 66 lines per page, A.TXT is 1 page long.\r\n";
using platform::test_hooks::Call;

// A lone EINTR is a call to make again; a user break ends the run by SIGINT with everything written
// before it, wherever it is noticed: in the retry, or in the error that a failure with it leads to.
const std::string kReportOfB = "With 66 lines per page, B.TXT is 1 page long.\r\n";
const Interruption kInterruptions[] = {
    {"fstat of a kept directory, EINTR", Call::fileStatus, 0, EINTR, false, "B.TXT A.TXT",
     kReportOfA + kReportOfB, 0},
    {"fstat of a kept directory, a break", Call::fileStatus, 0, EINTR, true, "B.TXT A.TXT",
     kReportOfA, 0},
    // After the check of the kept directory, the fstat of the opened file.
    {"fstat of an opened file, EINTR", Call::fileStatus, 1, EINTR, false, "B.TXT A.TXT",
     kReportOfA + kReportOfB, 0},
    {"fstat of an opened file, a break", Call::fileStatus, 1, EINTR, true, "B.TXT A.TXT",
     kReportOfA, 0},
    {"directory read, EINTR", Call::readDirectory, 0, EINTR, false, "SUB/*.TXT A.TXT",
     kReportOfA + "With 66 lines per page, SUB/C.TXT is 1 page long.\r\n", 0},
    {"directory read, a break", Call::readDirectory, 0, EINTR, true, "SUB/*.TXT A.TXT", kReportOfA,
     0},
    {"directory read that fails, a break", Call::readDirectory, 0, EIO, true, "SUB/*.TXT A.TXT",
     kReportOfA + "E r r o r -- Directory not found!\r\n", 0},
};

TEST_F(FileChangesTest, InterruptedCallsAreMadeAgainAndABreakKeepsWhatWasWritten) {
  fs::create_directory("SUB");
  std::ofstream("SUB/C.TXT") << "c\r\n";
  platform::test_hooks::failCall = interruptOnce;
  for (const Interruption& i : kInterruptions) {
    interruption = &i;
    armed = false;
    callsLetThrough = 0;
    const std::function<bool(int)> ended =
        i.withBreak ? std::function<bool(int)>(testing::KilledBySignal(SIGINT))
                    : std::function<bool(int)>(testing::ExitedWithCode(i.exitCode));
    EXPECT_EXIT(runCounting(i.tail), ended, "^" + kTestBanner + i.report + "$") << i.what;
  }
  platform::test_hooks::failCall = nullptr;
}

}  // namespace
