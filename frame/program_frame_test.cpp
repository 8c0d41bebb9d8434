#include "program_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Hooks that record what the frame asks of them.
class RecordingHooks final : public ProgramHooks {
 public:
  std::vector<std::string> calls;

  void initSettings(Frame&) override { calls.push_back("init"); }
  void showHelp(Frame&) override { calls.push_back("help"); }
  void prescanSwitches(Frame&) override { calls.push_back("prescan"); }
  void applyModifier(Frame& frame, std::string_view argument) override {
    calls.push_back("modifier " + std::string(argument) + " at " +
                    std::to_string(frame.state.argIndex));
  }
  void processFile(Frame& frame) override {
    frame.state.anyFileProcessed = true;
    calls.push_back("file " + frame.state.currentPath);
  }
  int finishRun(Frame&) override { return 0; }
};

platform::WriteStatus discard(const char*, std::size_t) {
  return platform::WriteStatus::done;
}

// Runs the walk in a fresh directory holding the given files.
class WalkTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/frame_walk_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    for (const char* name : {"A.TXT", "B.TXT", "MANUAL1.DOC", "MANUAL2.DOC"}) {
      std::ofstream(name) << "x";
    }
    std::filesystem::create_directory("SUB");
    std::ofstream("SUB/C.TXT") << "x";
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  std::vector<std::string> walk(std::string_view tail) {
    const Arguments arguments(tail);
    const ProgramProfile profile{"test", "TITLE", 1, 7, hooks_};
    Frame frame{profile, arguments, out_, FrameState{}};
    walkArguments(frame);
    return hooks_.calls;
  }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
  RecordingHooks hooks_;
  Output out_{discard};
};

using Calls = std::vector<std::string>;

TEST_F(WalkTest, TakesArgumentsFromTheLastToTheFirst) {
  EXPECT_EQ(walk("A.TXT /W14 B.TXT /W8"),
            (Calls{"modifier /W8 at 4", "file B.TXT", "modifier /W14 at 2", "file A.TXT"}));
}

TEST_F(WalkTest, AppliesAdjacentModifiersRightToLeftAndOneAtTheFarLeftLast) {
  EXPECT_EQ(walk("/X A.TXT /P12 /P15"),
            (Calls{"modifier /P15 at 4", "modifier /P12 at 3", "file A.TXT", "modifier /X at 1"}));
}

TEST_F(WalkTest, ExpandsWildcardsInNameOrderWithThePrefixAsTyped) {
  EXPECT_EQ(walk("manual?.doc SUB/*.txt"),
            (Calls{"file SUB/C.TXT", "file MANUAL1.DOC", "file MANUAL2.DOC"}));
}

TEST_F(WalkTest, ExpandsTheSameFilespecTwice) {
  EXPECT_EQ(walk("A.TXT A.TXT"), (Calls{"file A.TXT", "file A.TXT"}));
}

TEST_F(WalkTest, ADirectoryNeverMatches) {
  EXPECT_EXIT(walk("SUB"), testing::ExitedWithCode(7), "");
}

TEST_F(WalkTest, ModifiersAloneEndWithTheErrorCode) {
  EXPECT_EXIT(walk("/A /B"), testing::ExitedWithCode(7), "");
}

}  // namespace
