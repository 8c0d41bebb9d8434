// Files that change between the directory search and their turn: the search has listed them
// all before the first is measured, so a hook that runs with the first file changes the next;
// the platform's hook before an open changes a file at the last moment.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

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
  ChangingHooks(std::function<void(Frame&, Run&)> process, std::function<void()> change)
      : process_(std::move(process)), change_(std::move(change)) {}
  Run run;

  void initSettings(Frame&) override {}
  void showHelp(Frame&) override {}
  void prescanSwitches(Frame&) override {}
  void applyModifier(Frame&, std::string_view) override {}
  void processFile(Frame& frame) override {
    if (!changed_) change_();
    changed_ = true;
    process_(frame, run);
  }
  int finishRun(Frame&) override { return 0; }

 private:
  std::function<void(Frame&, Run&)> process_;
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

  // Walks "*.TXT" with the program's step for each file.
  template <class Run>
  void walk(ChangingHooks<Run>& hooks, int errorExitCode, Output& out) {
    const Arguments arguments({"*.TXT"});
    const ProgramProfile profile{"test", "TEST", 0, errorExitCode, hooks};
    Frame frame{profile, arguments, out, FrameState{}};
    walkArguments(frame);
    out.push();
  }

  // Walks with the program's step, the output on standard error for a death test.
  template <class Run>
  void walkWith(
      void (*process)(Frame&, Run&), void (*init)(Run&), int errorCode, void (*change)() = [] {}) {
    ChangingHooks<Run> hooks(process, change);
    init(hooks.run);
    Output out(toStandardError);
    walk(hooks, errorCode, out);
  }

  // Walks with B.TXT deleted at A.TXT's turn.
  template <class Run>
  void walkDeletingTheSecond(void (*process)(Frame&, Run&), void (*init)(Run&), int errorCode) {
    walkWith<Run>(process, init, errorCode, [] { fs::remove("B.TXT"); });
  }

 private:
  fs::path directory_;
  fs::path previous_;
};

void measure(Frame& frame, WidthRun& run) {
  run.verbosity = 0;
  measureFile(frame, run);
}

void count(Frame& frame, PageRun& run) {
  countFile(frame, run);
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

}  // namespace
