#include "page_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "line_scanner.h"

namespace {

std::int64_t pagesOf(const std::string& text, std::int16_t linesPerPage) {
  static PageRun run;
  run.linesPerPage = linesPerPage;
  run.linesOnPage = 0;
  run.filePages = 0;
  LineScanner scanner;
  PageCounter counter(run);
  scanner.feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), counter);
  scanner.finish(counter);
  counter.finish();
  EXPECT_EQ(run.linesOnPage, 0) << "every count ends with the line counter at 0";
  return run.filePages;
}

std::string lines(int n, const std::string& line = "text") {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += line + "\r\n";
  return out;
}

struct Case {
  const char* name;
  std::string text;
  std::int16_t linesPerPage;
  std::int64_t pages;
};

const Case kCases[] = {
    {"SixtySixLines", lines(66), 66, 1},
    {"SixtySevenLines", lines(67), 66, 2},
    {"EveryPageHoldsItsLength", lines(133), 66, 3},
    {"TwoFullPages", lines(132), 66, 2},
    {"TextThenFormFeedLine", lines(10) + "\f\r\n", 66, 1},
    {"TextWithoutTheFormFeedLine", lines(10), 66, 1},
    {"FormFeedInTheMiddleLine", "a\r\nb\fb\r\nc\r\n", 66, 2},
    {"TwoFormFeedLinesThenText", "\f\r\n\f\r\nabc\r\n", 66, 3},
    {"TwoFormFeedsInOneLine", "a\r\n\f\f\r\nb\r\n", 66, 2},
    {"FormFeedOnTheOverflowingLine", lines(66) + "\f\r\n" + lines(1), 66, 3},
    {"SixtyEightLinesNoFormFeed", lines(68), 66, 2},
    {"EmptyFile", "", 66, 0},
    {"CtrlZFirst", "\x1a" + lines(5), 66, 0},
    {"LinesAfterCtrlZNotCounted", lines(66) + "\x1a" + lines(66), 66, 1},
    {"LineFeedOnlyFileIsOneLine", "a\nb\nc\n", 66, 1},
    {"ZeroLengthEveryLineEndsAPage", lines(5), 0, 6},
    {"NegativeLengthEveryLineEndsAPage", lines(5), -5, 6},
    {"OneLinePerPage", lines(5), 1, 5},
    {"LongestPageNeverOverflows", lines(40000), 32767, 1},
    {"LongestPageStillBreaksAtFormFeeds", lines(40000) + "\f\r\n" + lines(3), 32767, 2},
    {"FormFeedPastCharacter255", std::string(279, 'x') + "\f" + std::string(20, 'x') + "\r\n", 66,
     1},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class PageCountTest : public testing::TestWithParam<Case> {};

TEST_P(PageCountTest, CountsPages) {
  const Case& c = GetParam();
  EXPECT_EQ(pagesOf(c.text, c.linesPerPage), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Table, PageCountTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageCountFormFeeds, ManyFormFeedLinesDoNotWrap) {
  EXPECT_EQ(pagesOf(lines(33000, "\f"), 66), 33000);
}

}  // namespace

namespace {

// Lines counted one at a time, by the rule as it is said: the counter wraps at 16 bits, and a
// line past the page length starts a new page of which it is the first line.
void countOneByOne(std::int16_t& onPage, std::int64_t& pages, std::int16_t pageLength, int n) {
  for (int i = 0; i < n; ++i) {
    onPage = static_cast<std::int16_t>(onPage + 1);
    if (onPage > pageLength) {
      ++pages;
      onPage = 1;
    }
  }
}

TEST(PageCountBatches, ABatchOfLinesCountsAsTheLinesOneByOne) {
  std::mt19937 random(7);
  const std::int16_t lengths[] = {66, 60, 1, 2, 0, -1, -32768, 32767, 32766, 100};
  static PageRun run;
  for (const std::int16_t length : lengths) {
    run.linesPerPage = length;
    run.linesOnPage = 0;
    run.filePages = 0;
    std::int16_t onPage = 0;
    std::int64_t pages = 0;
    PageCounter counter(run);
    for (int step = 0; step < 300; ++step) {
      const int n = static_cast<int>(random() % (step % 10 == 0 ? 100000 : 150));
      counter.plainLines(static_cast<std::uint32_t>(n));
      countOneByOne(onPage, pages, length, n);
      ASSERT_EQ(run.filePages, pages) << "page length " << length << ", step " << step;
      ASSERT_EQ(run.linesOnPage, onPage) << "page length " << length << ", step " << step;
    }
  }
}

}  // namespace
