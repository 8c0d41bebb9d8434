/*
 * Checks how lines and form feeds turn into page counts. The table rows send whole texts through
 * countPagesOf at a chosen page length and compare run.filePages with the expected number. The
 * batch test skips the scanner and hands PageCounter runs of lines directly, holding its
 * arithmetic to OneLineAtATime, which takes the same lines singly.
 */
#include "page_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "line_scanner.h"
#include "page_count_testing.h"

namespace {

std::int64_t pagesOf(const std::string& text, std::int16_t linesPerPage,
                     bool lineFeedsEndLines = false) {
  static PageRun run;
  run.linesPerPage = linesPerPage;
  countPagesOf(run, text, lineFeedsEndLines);
  // PageCounter::finish closes the last page and sets the counter to 0; a form feed line has
  // already done so, and a text without lines never moves it.
  EXPECT_EQ(run.linesOnPage, 0) << "every count ends with the line counter at 0";
  return run.filePages;
}

std::string lines(int n, const std::string& line = "text", const std::string& end = "\r\n") {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += line + end;
  return out;
}

struct Case {
  const char* name;
  std::string text;
  std::int16_t linesPerPage;
  std::int64_t pages;
  bool lineFeedsEndLines = false;
};

// With length 0, five lines each overflow and add 5 pages, and finish adds the page the last one
// stands on: 6. In FormFeedOnTheOverflowingLine the 67th line overflows page one, its form feed
// ends page two, and the last line makes 3.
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
    {"LinuxLinesWithLineFeedEnds", lines(674, "text", "\n"), 66, 11, true},
    {"LinuxLinesWithoutLineFeedEnds", lines(674, "text", "\n"), 66, 1},
    {"CrLfIsOneLineEndWithLineFeedEnds", lines(67), 66, 2, true},
    {"FormFeedLineAfterALoneLineFeed", "a\n\fb\nc\n", 66, 2, true},
    {"LineFeedEndsALongLineWhoseFormFeedIsNotSeen", std::string(300, 'x') + "\f\n" + "y\n", 66, 1,
     true},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class PageCountTest : public testing::TestWithParam<Case> {};

TEST_P(PageCountTest, CountsPages) {
  const Case& c = GetParam();
  EXPECT_EQ(pagesOf(c.text, c.linesPerPage, c.lineFeedsEndLines), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Table, PageCountTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageCountFormFeeds, ManyFormFeedLinesDoNotWrap) {
  // 33000 is above 32767, so a page total held in 16 signed bits would come out wrong.
  EXPECT_EQ(pagesOf(lines(33000, "\f"), 66), 33000);
}

TEST(PageCountBatches, RunsOfLinesCountAsTheLinesOneByOne) {
  std::mt19937 random(7);
  // The lengths reach separate branches of plainLines: 32767 where the counter just wraps, 0 and
  // below where every line overflows, the rest where a run fits on the page or is divided into
  // pages.
  const std::int16_t lengths[] = {66, 60, 1, 2, 0, -1, -32768, 32767, 32766, 100};
  static PageRun run;
  for (const std::int16_t length : lengths) {
    run.linesPerPage = length;
    run.linesOnPage = 0;
    run.filePages = 0;
    OneLineAtATime want;
    want.linesPerPage = length;
    PageCounter counter(run);
    for (int step = 0; step < 300; ++step) {
      const bool formFeeds = random() % 3 == 0;
      // Text runs go up to 149 lines, and on every tenth step up to 99999, enough to wrap the
      // 16-bit line counter; a run of 0 must change nothing. The counters aren't reset between
      // steps, so a run can start on a partly filled page.
      const auto n = static_cast<std::uint32_t>(
          formFeeds ? random() % 4 : random() % (step % 10 == 0 ? 100000 : 150));
      if (formFeeds) {
        counter.formFeedLines(n);
      } else {
        counter.plainLines(n);
      }
      for (std::uint32_t i = 0; i < n; ++i)
        want.line(formFeeds);
      ASSERT_EQ(run.filePages, want.pages) << "page length " << length << ", step " << step;
      ASSERT_EQ(run.linesOnPage, want.linesOnPage) << "page length " << length << ", step " << step;
    }
    counter.finish();
    want.finish();
    EXPECT_EQ(run.filePages, want.pages) << "page length " << length;
  }
}

}  // namespace
