// pagomet's report: a line per file, sub-total blocks, the total, and the exit code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "page_run.h"
#include "program_frame.h"

/// unit with "s" appended unless count is exactly 1.
std::string withPlural(std::string_view unit, std::int64_t count);

/// Writes the line of the file just counted and adds its pages to the totals.
void reportFile(Frame& frame, PageRun& run);

/// With sub-totals on and a file processed: the block of the files counted since the last one,
/// at page length linesPerPage and width columnsPerLine (0: none); then starts the next block.
void printSubTotal(Frame& frame, PageRun& run, std::int16_t linesPerPage,
                   std::int32_t columnsPerLine);

/// The last sub-total and the total; gives the exit code 0.
int finishPageRun(Frame& frame, PageRun& run);
