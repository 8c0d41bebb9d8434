// Counting the pages of one file at the page length in force.
#pragma once

#include <cstdint>

#include "page_run.h"
#include "program_frame.h"

/// Moves the page counters of run by the lines of one file; the sink of LineScanner.
class PageCounter {
 public:
  explicit PageCounter(PageRun& run) : run_(run) {}

  /// n lines without a form feed.
  void plainLines(std::uint32_t n);
  /// n lines, each with a form feed among its first 255 characters.
  void formFeedLines(std::uint32_t n);
  /// Closes the count: the page the last line stands on, unless a form feed already closed it
  /// or the file held no line.
  void finish();

 private:
  void countLine();

  PageRun& run_;
  bool anyLine_ = false;
  bool lastLineHadFormFeed_ = false;
};

/// Opens, counts, closes and reports file, whose path is currentPath; a file that cannot be read
/// ends the run with the error exit.
void countFile(Frame& frame, PageRun& run, const platform::FoundFile& file);
