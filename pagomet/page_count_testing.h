// What the tests of the page counter share: the count made one line at a time, by the rules as
// they are said.
#pragma once

#include <cstdint>
#include <string>

#include "line_scanner.h"
#include "page_count.h"

/// The page count of one file, line by line: the line counter wraps at 16 bits; a line that
/// takes it past the page length starts a new page of which it is the first line; a line with
/// a form feed then ends its page; at the end the page the last line stands on counts, unless
/// a form feed ended it or there was no line.
struct OneLineAtATime {
  std::int16_t linesPerPage = 66;
  std::int16_t linesOnPage = 0;
  std::int64_t pages = 0;
  bool anyLine = false;
  bool lastLineHadFormFeed = false;

  void line(bool formFeed) {
    anyLine = true;
    lastLineHadFormFeed = formFeed;
    linesOnPage = static_cast<std::int16_t>(linesOnPage + 1);
    if (linesOnPage > linesPerPage) {
      ++pages;
      linesOnPage = 1;
    }
    if (formFeed) {
      ++pages;
      linesOnPage = 0;
    }
  }

  void finish() {
    if (anyLine && !lastLineHadFormFeed) {
      ++pages;
      linesOnPage = 0;
    }
  }
};

/// Counts text as one whole file through the line scanner and the page counter, from a fresh
/// count at the page length in run.
inline void countPagesOf(PageRun& run, const std::string& text, bool lineFeedsEndLines) {
  run.linesOnPage = 0;
  run.filePages = 0;
  LineScanner scanner(lineFeedsEndLines);
  PageCounter counter(run);
  scanner.feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), counter);
  scanner.finish(counter);
  counter.finish();
}
