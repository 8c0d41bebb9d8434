// Files that change between the directory search and their turn: the search has listed them
// all before the first is measured, so a hook that runs with the first file changes the next.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "page_count.h"
#include "page_settings.h"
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
    const Arguments arguments("*.TXT");
    const ProgramProfile profile{"test", "TEST", 0, errorExitCode, hooks};
    Frame frame{profile, arguments, out, FrameState{}};
    walkArguments(frame);
    out.push();
  }

  // Walks with B.TXT deleted at A.TXT's turn, the output on standard error for a death test.
  template <class Run>
  void walkDeletingTheSecond(void (*process)(Frame&, Run&), void (*init)(Run&), int errorCode) {
    ChangingHooks<Run> hooks(process, [] { fs::remove("B.TXT"); });
    init(hooks.run);
    Output out(toStandardError);
    walk(hooks, errorCode, out);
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

TEST_F(FileChangesTest, FileReplacedByAFifoReadsAsEmptyWithoutBlocking) {
  ChangingHooks<PageRun> hooks(count, [] {
    fs::remove("B.TXT");
    ASSERT_EQ(mkfifo("B.TXT", 0644), 0);
  });
  initPageSettings(hooks.run);
  Output out(capture);
  walk(hooks, 1, out);
  EXPECT_EQ(captured,
            "With 66 lines per page, A.TXT is 1 page long.\r\n"
            "With 66 lines per page, B.TXT is 0 pages long.\r\n");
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
