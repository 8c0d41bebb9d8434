#include "longest_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "longest_line_testing.h"

namespace {

struct Case {
  std::string name;
  std::string bytes;
  std::uint32_t longest;
  std::string seen;
};

std::string repeat(char c, std::size_t n) {
  return std::string(n, c);
}

// seen: every byte value the set must hold, and no other.
const std::vector<Case> kCases = {
    {"Empty", "", 0, ""},
    {"CrLfLines", "abc\r\nde\r\n", 3, "abcde\n"},
    {"LoneLineFeedCountsAColumn", "abc\n", 4, "abc\n"},
    {"EmptyCrLfLinesMeasureOne", "\r\n\r\n", 1, "\n"},
    {"OverstrikeAfterCarriageReturn", "abcdef\rxy\r\n", 6, "abcdefxy\r\n"},
    {"Backspace", "abc\bd\r\n", 3, "abcd\b\n"},
    {"TabFromColumnOne", "a\tb\r\n", 9, "ab\t\n"},
    {"TabAtColumnZeroMovesEight", "\tb", 9, "b\t"},
    {"TabAtColumnEightMovesEight", "12345678\tb", 17, "12345678b\t"},
    {"BackspaceAtColumnZeroStays", "\b\bab", 2, "\bab"},
    {"CtrlZInsideALineEndsOnlyIt",
     "abc\x1a"
     "defgh\r\n",
     5,
     "abc\x1a"
     "defgh\n"},
    {"CtrlZAtLineStartEndsTheScan",
     "abc\r\n\x1a"
     "defgh",
     3, "abc\n"},
    {"CtrlZFirstByte",
     "\x1a"
     "abcdefgh\r\n",
     0, ""},
    {"CarriageReturnLastByte", "abc\r", 3, "abc"},
    {"CarriageReturnBeforeCtrlZ", "abc\r\x1a", 3, "abc\r\x1a"},
    {"CarriageReturnBeforeCarriageReturn", "ab\r\r\n", 2, "ab\r\n"},
    {"WidestLineNotLast", "1234567\r\n12\r\n", 7, "1234567\n"},
    {"NoWrapAtSixteenBits", repeat('\t', 64000), 512000, "\t"},
    {"HighBytesCount", "\xff\x80\x7f", 3, "\xff\x80\x7f"},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class LongestLineTest : public testing::TestWithParam<Case> {};

TEST_P(LongestLineTest, MeasuresAndCollects) {
  const Case& c = GetParam();
  CharSet seen;
  seen.add(200);  // left from an earlier file: the scan must start from an empty set
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
  EXPECT_EQ(findLongestLine(bytes, c.bytes.size(), &seen), c.longest);
  EXPECT_EQ(findLongestLine(bytes, c.bytes.size(), nullptr), c.longest);
  CharSet expected;
  for (char v : c.seen)
    expected.add(static_cast<std::uint8_t>(v));
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    EXPECT_EQ(seen.contains(b), expected.contains(b)) << "byte " << v;
  }
  EXPECT_EQ(everyScanDifference(c.bytes, 0), "");
}

INSTANTIATE_TEST_SUITE_P(Table, LongestLineTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// With line feeds that count no column, only the line feed that ends a line changes.
TEST(LongestLineWithoutLineFeedColumn, OnlyTheEndingLineFeedChanges) {
  const struct {
    std::string bytes;
    std::uint32_t longest;
  } cases[] = {{"abc\n", 3},
               {"\n\n", 0},
               {"abc\r\n", 3},
               {"\r\n", 0},
               {"abc\r\nde\n", 3},
               {"a\tb\n", 9},
               {"abcdef\rxy\n", 6},
               {"abc\b\n", 3},
               {"abc\x1a"
                "defgh\n",
                5},
               {std::string(80, 'x') + "\n" + std::string(79, 'y') + "\n", 80}};
  for (const auto& c : cases) {
    CharSet seen;
    CharSet seenWithColumn;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(findLongestLine(bytes, c.bytes.size(), &seen, LineFeedWidth::noColumn), c.longest)
        << c.bytes;
    findLongestLine(bytes, c.bytes.size(), &seenWithColumn);
    EXPECT_EQ(seen, seenWithColumn) << c.bytes;
  }
}

void countDot(void* context) {
  ++*static_cast<int*>(context);
}

TEST(LongestLineProgress, DotsFollowEveryMultipleOfTheStepUpToTheLastByteTaken) {
  const struct {
    std::string bytes;
    int dots;
  } cases[] = {{"abcd\n", 5},                // step 1: one dot per byte
               {"abcdefg\n", 4},             // step 2
               {std::string(1200, 'x'), 3},  // after 400, 800 and 1200
               {std::string(1201, 'x'), 3},  // 1201 is no multiple of 400
               {"ab\r\n\x1a"
                "xxxxxxxx",
                1},  // 13 bytes, step 4: the scan stops at byte 5
               {"\x1a"
                "xxxxx",
                0}};
  for (const auto& c : cases) {
    int dots = 0;
    ScanProgress progress{c.bytes.size() / 3, countDot, &dots};
    CharSet seen;
    findLongestLine(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), &seen,
                    LineFeedWidth::oneColumn, &progress);
    EXPECT_EQ(dots, c.dots) << c.bytes.size();
    EXPECT_EQ(progress.dotsWritten, static_cast<std::size_t>(c.dots));
  }
}

TEST(LongestLineProgress, DotsDoNotChangeTheMeasure) {
  const std::string text =
      "short\r\n\ta much longer line\b\b\r\nmid\x1a"
      "tail\r\n" +
      std::string(150, 'z') + "\r\n\t\tend";
  for (std::size_t step = 1; step <= text.size(); ++step) {
    EXPECT_EQ(everyScanDifference(text, step), "") << "step " << step;
  }
}

// Each byte that steps the column otherwise, at every place around the block boundaries, in
// lines that begin in one block and end in the next.
TEST(LongestLineBlocks, EveryWayThroughABlockAgreesWithTheAlgorithm) {
  const std::string patterns[] = {"\r\n",   "\r",     "\n",     "\t",       "\b",     "\x1a",
                                  "\n\x1a", "\r\x1a", "\r\r\n", "\b\b\r\n", "\t\r\n", "\n\n"};
  for (const std::string& pattern : patterns) {
    for (std::size_t offset = 0; offset < 200; ++offset) {
      std::string text;
      for (std::size_t i = 0; i < offset; ++i)
        text += static_cast<char>('a' + i % 26);
      text += pattern;
      text += std::string(70, 'x') + pattern + "yz\r\n" + pattern;
      const std::string difference = everyScanDifference(text, 0);
      ASSERT_EQ(difference, "") << "pattern " << testing::PrintToString(pattern) << " at "
                                << offset;
    }
  }
}

// Random texts of the bytes that matter and some that do not (zero bytes among them), in all
// lengths up to a few blocks.
TEST(LongestLineBlocks, RandomTextsAgreeWithTheAlgorithm) {
  // Spelt with its length, so that the zero byte at its end is one of its letters.
  const char letters[] = "ab \t\b\r\n\x1a\x0c\x7f\x80\xff\x00";
  const std::string alphabet(letters, sizeof letters - 1);
  ASSERT_EQ(alphabet.back(), '\0');
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = random() % 400;
    // Mostly ordinary text, so that whole blocks take the faster ways too.
    const unsigned specialsIn = 2 + random() % 60;
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
      const bool special = random() % specialsIn == 0;
      const bool ctrlZ = random() % 500 == 0;
      text += ctrlZ     ? '\x1a'
              : special ? alphabet[random() % alphabet.size()]
                        : static_cast<char>('a' + random() % 26);
      if (!special && random() % 40 == 0) text += random() % 2 ? "\r\n" : "\n";
    }
    const std::size_t step = round % 3 == 0 ? text.size() / 3 : 0;
    ASSERT_EQ(everyScanDifference(text, step), "") << testing::PrintToString(text);
  }
}

}  // namespace
