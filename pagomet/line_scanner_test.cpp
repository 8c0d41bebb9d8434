#include "line_scanner.h"

#include "line_scanner_testing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Case {
  const char* name;
  std::string text;
  std::string lines;
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

const Case kCases[] = {
    {"Empty", "", ""},
    {"CrLf", "a\r\nb\r\n", ".."},
    {"CrAlone", "a\rb\r", ".."},
    {"Mixed", "a\r\nb\rc\r\n", "..."},
    {"LastLineWithoutCr", "a\r\nb", ".."},
    {"LoneLineFeedsAreCharacters", "a\nb\nc\n", "."},
    {"SecondLineFeedStartsTheNextLine", "a\r\n\nb\r\n", ".."},
    {"CrLfAtEndAddsNoLine", "a\r\n", "."},
    {"EmptyLines", "\r\r\r\n", "..."},
    {"CtrlZEndsTheText",
     "a\r\nb\r\n\x1a"
     "c\r\nd\r\n",
     ".."},
    {"CtrlZInsideALineEndsIt",
     "a\r\nbb\x1a"
     "c\r\n",
     ".."},
    {"CtrlZFirst",
     "\x1a"
     "abc\r\n",
     ""},
    {"FormFeedLine", "a\r\n\f\r\nb\r\n", ".F."},
    {"TwoFormFeedsOneLine", "\f\f\r\n", "F"},
    {"FormFeedAtCharacter255IsSeen", std::string(254, 'x') + "\f\r\n", "F"},
    {"FormFeedAtCharacter256IsNot", std::string(255, 'x') + "\f\r\n", "."},
    {"FormFeedAt280OfA300CharacterLine",
     std::string(279, 'x') + "\f" + std::string(20, 'x') + "\r\n", "."},
    {"LineFeedsCountTowardThe255", std::string(255, '\n') + "\f\r\n", "."},
    {"LineLongerThanABlock", std::string(300000, 'y') + "\r\n" + "\f\r\n", ".F"},
    {"ManyLines", repeat("line of text\r\n", 1000), std::string(1000, '.')},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class LineScannerTest : public testing::TestWithParam<Case> {};

TEST_P(LineScannerTest, SplitsLinesAtEveryBlockSize) {
  const Case& c = GetParam();
  EXPECT_EQ(referenceLines(c.text), c.lines) << "the reference model disagrees with the table";
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{63}, std::size_t{64},
                            std::size_t{65}, std::size_t{128 * 1024}}) {
    EXPECT_EQ(scanLines(c.text, block), c.lines) << "block size " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LineScannerTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineScannerRandom, AgreesWithTheByteByByteModel) {
  std::mt19937 random(12345);
  const char alphabet[] = {'\r', '\n', '\f', 'x', 'x', 'x', ' ', '\x1a'};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 700);
    // Ctrl-Z is kept rare so that most texts are read far.
    for (int i = 0; i < length; ++i) {
      const std::size_t pick = random() % (random() % 50 == 0 ? 8 : 7);
      text += alphabet[pick];
    }
    if (round % 5 == 0) text.insert(0, std::string(random() % 400, 'a'));
    const std::string expected = referenceLines(text);
    for (std::size_t block :
         {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{100}, std::size_t{4096}}) {
      ASSERT_EQ(scanLines(text, block), expected) << "round " << round << ", block " << block;
    }
  }
}

}  // namespace
