/*
 * Runs an Output against a sink that keeps a copy of each hand-over, then compares the number,
 * sizes and joined bytes of the hand-overs with what was written. A sink is a plain function
 * pointer and carries no state, so the records and the sink's answer sit at namespace level, and
 * the fixtures clear the records before each test. Bytes may still wait in the buffer after a
 * write, so the tests push before they compare the whole text.
 */
#include "output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> handedOver;
// Copies the bytes, because Output fills the same buffer again once the sink has returned.
platform::WriteStatus record(const char* data, std::size_t size) {
  handedOver.emplace_back(data, size);
  return platform::WriteStatus::done;
}

class OutputTest : public testing::Test {
 protected:
  void SetUp() override { handedOver.clear(); }
  Output out_{record};
};

// Without keepPaceWith() a line end does not push, so all three lines wait for the one push. The
// second endLine() in a row gives an empty line.
TEST_F(OutputTest, LinesEndInCarriageReturnLineFeedAndPiecesContinueTheLine) {
  out_.write("Opening ").write("A.TXT").write("...").endLine().write(-42LL).write(" ").write(0LL);
  out_.endLine().endLine();
  EXPECT_TRUE(handedOver.empty()) << "nothing is handed over before a push";
  out_.push();
  ASSERT_EQ(handedOver.size(), 1U);
  EXPECT_EQ(handedOver[0], "Opening A.TXT...\r\n-42 0\r\n\r\n");
}

// A push adds no line end of its own, so the dot arrives as a bare continuation.
TEST_F(OutputTest, PushHandsOverTheOpenLineAtOnce) {
  out_.write("Finding longest line");
  out_.push();
  out_.write(".");
  out_.push();
  out_.push();  // nothing new: nothing handed over
  EXPECT_EQ(handedOver, (std::vector<std::string>{"Finding longest line", "."}));
}

// The first call finds no open line and the third finds the one that the second has just ended, so
// neither adds an empty line.
TEST_F(OutputTest, EndOpenLineEndsOnlyALineThatHoldsSomething) {
  out_.endOpenLine();
  out_.write("Opening B.TXT...");
  out_.endOpenLine();
  out_.endOpenLine();
  out_.write("E r r o r").endLine();
  out_.push();
  EXPECT_EQ(handedOver[0], "Opening B.TXT...\r\nE r r o r\r\n");
}

// The 200002 bytes go out as three full blocks of 65536 and a last one of 3394, which only the
// final push hands over.
TEST_F(OutputTest, APieceLargerThanTheBufferArrivesWholeAndInOrder) {
  std::string big(200000, 'x');
  // The marks step through the alphabet (a, j, s, b, ...), so blocks that were swapped or repeated
  // would show in the comparison.
  for (std::size_t i = 0; i < big.size(); i += 997)
    big[i] = static_cast<char>('a' + i % 26);
  out_.write("<").write(big).write(">");
  out_.push();
  std::string joined;
  for (const std::string& piece : handedOver)
    joined += piece;
  EXPECT_EQ(joined, "<" + big + ">");
  EXPECT_GT(handedOver.size(), 1U);
}

// INT64_MIN has no positive counterpart in a signed 64-bit type, so write() must form the
// magnitude in unsigned arithmetic.
TEST_F(OutputTest, NumbersIncludeTheExtremes) {
  out_.write(static_cast<long long>(INT64_MIN)).write(" ").write(INT64_MAX);
  out_.push();
  EXPECT_EQ(handedOver[0], "-9223372036854775808 9223372036854775807");
}

// What each kind of reader is handed while 300 report lines of 52 bytes and a line written in
// pieces go out: the pieces of a line always wait for its end or a push.
struct PaceCase {
  platform::OutputKind reader;
  std::size_t block;  // every hand-over but the last is this long; 0: one per line
};

// In test names and messages as what it stands for, not as its bytes.
void PrintTo(const PaceCase& c, std::ostream* os) {
  const char* reader = c.reader == platform::OutputKind::terminal ? "terminal"
                       : c.reader == platform::OutputKind::pipe   ? "pipe"
                                                                  : "file";
  *os << reader << ", hand-overs of " << c.block;
}

class PaceTest : public testing::TestWithParam<PaceCase> {
 protected:
  void SetUp() override { handedOver.clear(); }
  Output out_{record};
};

// The text is 300 * 52 + 30 = 15630 bytes. A pipe gets three blocks of 4096 and a rest of 3342, a
// file gets one hand-over of 15630, and a terminal gets 301, one per line.
TEST_P(PaceTest, HandsOverWhatItsReaderNeeds) {
  const PaceCase c = GetParam();
  out_.keepPaceWith(c.reader);
  const std::string line = "With 66 lines per page, F10000.TXT is 1 page long.";
  std::string all;
  for (int i = 0; i < 300; ++i) {
    out_.write(line).endLine();
    all += line + "\r\n";
    if (c.block == 0) {
      ASSERT_EQ(handedOver.size(), static_cast<std::size_t>(i + 1));
      EXPECT_EQ(handedOver.back(), line + "\r\n");
    }
  }
  // For the pipe 3312 bytes are waiting at this point, so the 20 of the next piece stay below the
  // limit and cannot cause a push by themselves.
  const std::size_t before = handedOver.size();
  out_.write("Finding longest line");
  EXPECT_EQ(handedOver.size(), before) << "a piece of a line is handed over only when pushed";
  out_.write("...done.").endLine();
  all += "Finding longest line...done.\r\n";
  out_.push();
  std::string joined;
  for (std::size_t i = 0; i < handedOver.size(); ++i) {
    joined += handedOver[i];
    if (c.block != 0 && i + 1 < handedOver.size()) {
      EXPECT_EQ(handedOver[i].size(), c.block) << i;
    }
  }
  EXPECT_EQ(joined, all);
  if (c.block != 0) {
    // Division rounded up. It holds because a buffer that is exactly full waits until more bytes
    // come, so no empty hand-over follows it.
    EXPECT_EQ(handedOver.size(), (all.size() + c.block - 1) / c.block);
  } else {
    EXPECT_EQ(handedOver.back(), "Finding longest line...done.\r\n");
  }
}

// Progress pieces: each one at once to a terminal, in the reader's blocks to anything else.
TEST_P(PaceTest, ShowsAPieceAtOnceToATerminalAlone) {
  const PaceCase c = GetParam();
  out_.keepPaceWith(c.reader);
  std::string all;
  for (int i = 0; i < 2000; ++i) {
    out_.write("Reading F10000.TXT...");
    out_.showPiece();
    all += "Reading F10000.TXT...";
    if (c.block == 0) {
      // Each earlier round left two hand-overs, the text and its dot, and this round has added its
      // text so far.
      ASSERT_EQ(handedOver.size(), static_cast<std::size_t>(2 * i + 1));
      EXPECT_EQ(handedOver.back(), "Reading F10000.TXT...");
    }
    out_.write(".");
    out_.showPiece();
    all += ".";
  }
  out_.push();
  std::string joined;
  for (const std::string& piece : handedOver)
    joined += piece;
  EXPECT_EQ(joined, all);
  if (c.block != 0) {
    EXPECT_EQ(handedOver.size(), (all.size() + c.block - 1) / c.block);
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, PaceTest,
                         testing::Values(PaceCase{platform::OutputKind::terminal, 0},
                                         PaceCase{platform::OutputKind::pipe, 4096},
                                         PaceCase{platform::OutputKind::file, 65536}),
                         [](const auto& info) {
                           // These words become part of the test names, where gtest allows only
                           // letters, digits and underscores, so PrintTo's text would not do.
                           switch (info.param.reader) {
                             case platform::OutputKind::terminal:
                               return "Terminal";
                             case platform::OutputKind::pipe:
                               return "Pipe";
                             default:
                               return "File";
                           }
                         });

// With the pipe's limit still in force the 70000 bytes would arrive in 18 pieces instead of 65536
// and 4464.
TEST_F(OutputTest, AMorePatientReaderLaterGetsTheFullBlocksAgain) {
  out_.keepPaceWith(platform::OutputKind::pipe);
  out_.keepPaceWith(platform::OutputKind::file);
  out_.write(std::string(70000, 'x'));
  out_.push();
  ASSERT_EQ(handedOver.size(), 2U);
  EXPECT_EQ(handedOver[0].size(), 65536U);
}

// A sink that answers with a status of the test's choosing and may push again from inside.
platform::WriteStatus answer = platform::WriteStatus::done;
Output* pushFromInside = nullptr;
platform::WriteStatus answerAndReenter(const char* data, std::size_t size) {
  handedOver.emplace_back(data, size);
  if (Output* again = pushFromInside) {
    // Cleared before the push, so that the sink re-enters once at most and cannot recurse without
    // end.
    pushFromInside = nullptr;
    again->push();
  }
  return answer;
}

std::vector<platform::WriteStatus> failures;
void recordFailure(const void* context, platform::WriteStatus status) {
  // The context must come back as the very pointer that SetUp() registered.
  EXPECT_EQ(context, &failures);
  failures.push_back(status);
}

class FailingOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    handedOver.clear();
    failures.clear();
    answer = platform::WriteStatus::done;
    out_.onFailure(recordFailure, &failures);
  }
  Output out_{answerAndReenter};
};

// Output empties its count before it calls the sink, so failed bytes are gone: the second push
// finds nothing and reaches neither the sink nor the action.
TEST_F(FailingOutputTest, EachFailedHandOverCallsTheActionOnceWithItsStatus) {
  out_.write("fine").push();
  EXPECT_TRUE(failures.empty());
  for (const auto status : {platform::WriteStatus::failed, platform::WriteStatus::pipeClosed,
                            platform::WriteStatus::interrupted}) {
    answer = status;
    out_.write("lost").endLine();
    out_.push();
    out_.push();  // nothing buffered: no second call
  }
  EXPECT_EQ(failures, (std::vector<platform::WriteStatus>{platform::WriteStatus::failed,
                                                          platform::WriteStatus::pipeClosed,
                                                          platform::WriteStatus::interrupted}));
  // What failed is not handed over again.
  answer = platform::WriteStatus::done;
  out_.write("next").push();
  EXPECT_EQ(handedOver,
            (std::vector<std::string>{"fine", "lost\r\n", "lost\r\n", "lost\r\n", "next"}));
}

TEST_F(FailingOutputTest, APushFromInsideTheSinkHandsNothingOverTwice) {
  // A full buffer pushes from inside write(); the sink pushes again while the bytes are under
  // way, as a user break ending the run used to.
  const std::string big(64 * 1024 + 10, 'x');
  // The first 65536 bytes fill the buffer, and the push that makes room for the last 10 is the one
  // re-entered. Were the count reset only after the sink returned, the inner push would hand the
  // same block over again.
  pushFromInside = &out_;
  out_.write(big);
  out_.push();
  std::string joined;
  for (const std::string& piece : handedOver)
    joined += piece;
  EXPECT_EQ(joined, big);
}

}  // namespace
