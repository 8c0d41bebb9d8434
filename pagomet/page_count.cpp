#include "page_count.h"

#include "line_scanner.h"
#include "page_report.h"

void PageCounter::countLine() {
  run_.linesOnPage = static_cast<std::int16_t>(run_.linesOnPage + 1);
  if (run_.linesOnPage > run_.linesPerPage) {
    // The line that overflowed is the first of the new page.
    ++run_.filePages;
    run_.linesOnPage = 1;
  }
}

void PageCounter::plainLines(std::uint32_t n) {
  anyLine_ = true;
  lastLineHadFormFeed_ = false;
  const std::int64_t reached = std::int64_t{run_.linesOnPage} + n;
  if (reached <= run_.linesPerPage && reached <= INT16_MAX) {
    run_.linesOnPage = static_cast<std::int16_t>(reached);
    return;
  }
  while (n-- > 0)
    countLine();
}

void PageCounter::formFeedLine() {
  anyLine_ = true;
  lastLineHadFormFeed_ = true;
  countLine();
  ++run_.filePages;
  run_.linesOnPage = 0;
}

void PageCounter::finish() {
  if (anyLine_ && !lastLineHadFormFeed_) {
    ++run_.filePages;
    run_.linesOnPage = 0;
  }
}

void countFile(Frame& frame, PageRun& run) {
  if (!run.textFile.open(frame.state.currentPath)) failUnreadableFile(frame);
  run.filePages = 0;
  ++run.totalFiles;
  ++run.subTotalFiles;
  frame.state.anyFileProcessed = true;

  LineScanner lines;
  PageCounter counter(run);
  for (;;) {
    const std::int64_t got = run.textFile.read(run.block, PageRun::kBlockSize);
    if (got < 0) failUnreadableFile(frame);
    if (got == 0 || !lines.feed(run.block, static_cast<std::size_t>(got), counter)) break;
  }
  lines.finish(counter);
  counter.finish();
  run.textFile.close();
  reportFile(frame, run);
}
