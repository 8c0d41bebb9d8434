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
  // The letter after the `/` says what became of the switch: W and P set a value each, G holds
  // for the whole run, R has a number that breaks its rule, any other is unknown.
  SwitchOutcome applyModifier(Frame&, std::string_view argument) override {
    calls.push_back("modifier " + std::string(argument));
    const char letter = argument.size() > 1 ? argument[1] : '\0';
    if (letter == 'W' || letter == 'w') return {SwitchEffect::setsValue, 0};
    if (letter == 'P') return {SwitchEffect::setsValue, 1};
    if (letter == 'G') return {SwitchEffect::runWide};
    if (letter == 'R') return {SwitchEffect::refused};
    return {SwitchEffect::unknown};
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

  // The walk as it runs when standard error is a terminal; the lines on its switches.
  std::vector<std::string> hintsOf(std::vector<std::string> given) {
    const Arguments arguments(std::move(given));
    const ProgramProfile profile{"test", "TITLE", 1, 7, hooks_};
    Frame frame{profile, arguments, out_, FrameState{}};
    frame.state.hints.emplace();
    walkArguments(frame);
    return frame.state.hints->lines(profile.name);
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

constexpr const char* kNoFilespec =
    " applies to no filespec: a switch applies to the filespecs on its left";

struct HintCase {
  std::vector<std::string> arguments;
  std::vector<std::string> hints;
};

TEST_F(WalkTest, HintsOnTheSwitchesThatChangedNothingInArgumentOrder) {
  const HintCase cases[] = {
      {{"/W1", "A.TXT"}, {std::string("test: /W1") + kNoFilespec}},
      {{"A.TXT", "/W1", "/W2"}, {"test: /W2 applies to no filespec: /W1 on its left replaces it"}},
      {{"A.TXT", "/W1", "/W2", "/w3"},
       {"test: /W2 applies to no filespec: /W1 on its left replaces it",
        "test: /w3 applies to no filespec: /W2 on its left replaces it"}},
      // Replaced and then left with no filespec: the line says what came first.
      {{"/W1", "/W2", "A.TXT"},
       {std::string("test: /W1") + kNoFilespec,
        "test: /W2 applies to no filespec: /W1 on its left replaces it"}},
      {{"A.TXT", "/W1", "/P2"}, {}},
      {{"A.TXT", "/W1", "B.TXT", "/W2"}, {}},
      {{"/P1", "A.TXT", "/W1"}, {std::string("test: /P1") + kNoFilespec}},
      {{"A.TXT", "/R1", "/Q", "/G"},
       {"test: /R1 changes nothing: its number is not valid",
        "test: /Q changes nothing: no such switch"}},
      {{"/G", "/?", "A.TXT", "/?"}, {}},
      {{"/P1", "A.TXT", "/X", "/W1", "/W2", "/R"},
       {std::string("test: /P1") + kNoFilespec, "test: /X changes nothing: no such switch",
        "test: /W2 applies to no filespec: /W1 on its left replaces it",
        "test: /R changes nothing: its number is not valid"}},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(hintsOf(c.arguments), c.hints);
  }
}

// The error says there is no filespec: of the switches, only those that changed nothing for a
// reason of their own keep their lines, written below it.
TEST_F(WalkTest, WithNoFilespecOnlyTheRefusedAndUnknownSwitchesAreHinted) {
  EXPECT_EXIT(hintsOf({"/W1", "/R1", "/W2", "/W3", "/Q"}), testing::ExitedWithCode(7),
              "^E r r o r -- You must specify a filespec!\r\n"
              "test: /R1 changes nothing: its number is not valid\n"
              "test: /Q changes nothing: no such switch\n$");
}

// The walk never reaches the switches left of a filespec that matches nothing; those it met are
// hinted, and the values before the filespec count as used.
TEST_F(WalkTest, AFilespecThatMatchesNothingEndsWithTheHintsMetSoFar) {
  EXPECT_EXIT(hintsOf({"/Q", "NOSUCH", "/W1", "/R1", "A.TXT", "/W2", "/W3"}),
              testing::ExitedWithCode(7),
              "^E r r o r -- File \"NOSUCH\" not found!\r\n"
              "test: /R1 changes nothing: its number is not valid\n"
              "test: /W3 applies to no filespec: /W2 on its left replaces it\n$");
}

}  // namespace
