#include "program_frame.h"

#include "platform_test_hooks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hooks that record what the frame asks of them.
class RecordingHooks final : public ProgramHooks {
 public:
  std::vector<std::string> calls;

  void initSettings(Frame&) override { calls.push_back("init"); }
  void showHelp(Frame&) override { calls.push_back("help"); }
  void prescanSwitches(Frame&) override { calls.push_back("prescan"); }
  void applyModifier(Frame&, std::string_view argument) override {
    calls.push_back("modifier " + std::string(argument));
  }
  // The first file is told by anyFileProcessed, which the frame sets once processFile returns.
  void processFile(Frame& frame, const platform::FoundFile&) override {
    calls.push_back((frame.state.anyFileProcessed ? "file " : "first file ") +
                    frame.state.currentPath);
  }
  int finishRun(Frame&) override { return 0; }
};

// Inside a death test the output goes to standard error, where the test can match it.
platform::WriteStatus toStandardError(const char* data, std::size_t size) {
  if (write(2, data, size) < 0) return platform::WriteStatus::failed;
  return platform::WriteStatus::done;
}

// Counts the directory entries read, and fails the read numbered failAt.
int entriesRead = 0;
int failAt = -1;
bool countEntry() {
  return ++entriesRead != failAt;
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
    platform::test_hooks::beforeDirectoryEntry = nullptr;
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  std::vector<std::string> walk(std::vector<std::string> given) {
    const Arguments arguments(std::move(given));
    const ProgramProfile profile{"test", "TITLE", 1, 7, hooks_};
    Frame frame{profile, arguments, out_, FrameState{}};
    walkArguments(frame);
    return hooks_.calls;
  }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
  RecordingHooks hooks_;
  Output out_{toStandardError};
};

using Calls = std::vector<std::string>;

TEST_F(WalkTest, TakesArgumentsFromTheLastToTheFirst) {
  EXPECT_EQ(walk({"A.TXT", "/W14", "B.TXT", "/W8"}),
            (Calls{"modifier /W8", "first file B.TXT", "modifier /W14", "file A.TXT"}));
}

TEST_F(WalkTest, AppliesAdjacentModifiersRightToLeftAndOneAtTheFarLeftLast) {
  EXPECT_EQ(walk({"/X", "A.TXT", "/P12", "/P15"}),
            (Calls{"modifier /P15", "modifier /P12", "first file A.TXT", "modifier /X"}));
}

TEST_F(WalkTest, ExpandsWildcardsInNameOrderWithThePrefixAsTyped) {
  EXPECT_EQ(walk({"manual?.doc", "SUB/*.txt"}),
            (Calls{"first file SUB/C.TXT", "file MANUAL1.DOC", "file MANUAL2.DOC"}));
}

TEST_F(WalkTest, ExpandsTheSameFilespecTwice) {
  EXPECT_EQ(walk({"A.TXT", "A.TXT"}), (Calls{"first file A.TXT", "file A.TXT"}));
}

TEST_F(WalkTest, ADirectoryNeverMatches) {
  EXPECT_EXIT(walk({"SUB"}), testing::ExitedWithCode(7), "");
}

// Every case variant of a plain name, in byte order; a final `.` also finds the name without it.
TEST_F(WalkTest, APlainNameFindsEveryCaseVariant) {
  for (const char* name : {"a.txt", "A.txt", "NOTES", "notes", "notes.txt"})
    std::ofstream(name) << "x";
  EXPECT_EQ(walk({"NOTES.", "a.TXT"}),
            (Calls{"first file A.TXT", "file A.txt", "file a.txt", "file NOTES", "file notes"}));
}

TEST_F(WalkTest, AFinalDotFindsTheNamesWithoutADot) {
  for (const char* name : {"README", "NOTES.", "x.y."})
    std::ofstream(name) << "x";
  std::filesystem::create_directory("DIRNAME");
  EXPECT_EQ(walk({"*."}), (Calls{"first file NOTES.", "file README", "file x.y."}));
}

// A directory is read once, however many filespecs name it.
TEST_F(WalkTest, ListsEachDirectoryOnce) {
  platform::test_hooks::beforeDirectoryEntry = countEntry;
  entriesRead = 0;
  failAt = -1;
  walk({"A.TXT", "B.TXT", "*.DOC", "a.txt"});
  // Its four files, the subdirectory, `.` and `..`, and the read that finds the end.
  EXPECT_EQ(entriesRead, 8);
}

TEST_F(WalkTest, AListingThatFailsPartWayIsADirectoryNotFound) {
  platform::test_hooks::beforeDirectoryEntry = countEntry;
  entriesRead = 0;
  failAt = 3;
  EXPECT_EXIT(walk({"*.TXT"}), testing::ExitedWithCode(7),
              "^E r r o r -- Directory not found!\r\n$");
}

TEST_F(WalkTest, ModifiersAloneEndWithTheErrorCode) {
  EXPECT_EXIT(walk({"/A", "/B"}), testing::ExitedWithCode(7), "");
}

}  // namespace
