#include "longest_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
}

INSTANTIATE_TEST_SUITE_P(Table, LongestLineTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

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
    std::size_t reported = 0;
    CharSet seen;
    findLongestLine(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), &seen,
                    c.bytes.size() / 3, countDot, &dots, &reported);
    EXPECT_EQ(dots, c.dots) << c.bytes.size();
    EXPECT_EQ(reported, static_cast<std::size_t>(c.dots));
  }
}

TEST(LongestLineProgress, DotsDoNotChangeTheMeasure) {
  const std::string text =
      "short\r\n\ta much longer line\b\b\r\nmid\x1a"
      "tail\r\n";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t step = 1; step <= text.size(); ++step) {
    CharSet plain;
    CharSet dotted;
    int dots = 0;
    EXPECT_EQ(findLongestLine(bytes, text.size(), &dotted, step, countDot, &dots),
              findLongestLine(bytes, text.size(), &plain));
    EXPECT_EQ(plain, dotted);
  }
}

}  // namespace
