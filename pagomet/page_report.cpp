/*
 * Turns the counters in PageRun into the printed report. Each counted file gets a line and has its
 * pages added to two sums, one for the run and one for the current sub-total block; printing a
 * block clears only the second. finishPageRun comes last, closing the open block before the total.
 */
#include "page_report.h"

// Zero takes the plural too: with " page", 0 gives " pages" and 1 gives " page".
std::string withPlural(std::string_view unit, std::int64_t count) {
  std::string word(unit);
  if (count != 1) word += 's';
  return word;
}

namespace {

// "66 lines per page", or with a width "66 lines of 85 columns per page".
void writePage(Output& out, std::int16_t linesPerPage, std::int32_t columnsPerLine) {
  out.write(static_cast<long long>(linesPerPage)).write(" lines");
  if (columnsPerLine > 0)
    out.write(" of ").write(static_cast<long long>(columnsPerLine)).write(" columns");
  out.write(" per page");
}

}  // namespace

void reportFile(Frame& frame, PageRun& run) {
  frame.out.write("With ");
  writePage(frame.out, run.linesPerPage, run.columnsPerLine);
  frame.out.write(", ").write(frame.state.currentPath).write(" is ");
  frame.out.write(static_cast<long long>(run.filePages)).write(withPlural(" page", run.filePages));
  frame.out.write(" long.").endLine();
  run.totalPages += run.filePages;
  run.subTotalPages += run.filePages;
}

// The length and width are passed in because applyPageLength has already stored the new ones: on a
// change from 60 to 88, run holds 88 while the block is for 60.
void printSubTotal(Frame& frame, PageRun& run, std::int16_t linesPerPage,
                   std::int32_t columnsPerLine) {
  if (!run.subTotalsOn || !frame.state.anyFileProcessed) return;
  Output& out = frame.out;
  out.endLine();
  out.write("* Sub-total: ").write(static_cast<long long>(run.subTotalPages));
  out.write(withPlural(" page", run.subTotalPages)).write(" for ");
  out.write(static_cast<long long>(run.subTotalFiles))
      .write(withPlural(" file", run.subTotalFiles));
  out.write(" with ");
  writePage(out, linesPerPage, columnsPerLine);
  out.write(". *");
  out.endLine().endLine();
  run.subTotalPages = 0;
  run.subTotalFiles = 0;
}

namespace {

void printTotal(Frame& frame, const PageRun& run) {
  // A single file without sub-totals needs no total, as its own line already gives the same pages.
  if (run.totalFiles <= 1 && !run.subTotalsOn) return;
  Output& out = frame.out;
  // A sub-total block already ends with an empty line.
  if (!run.subTotalsOn) out.endLine();
  out.write(std::string(70, '-')).endLine().endLine();
  out.write(run.subTotalsOn ? "*** Grand Total:  " : "*** Total:  ");
  out.write(static_cast<long long>(run.totalPages)).write(withPlural(" page", run.totalPages));
  out.write(" for ").write(static_cast<long long>(run.totalFiles));
  out.write(withPlural(" file", run.totalFiles)).write(". ***").endLine();
}

}  // namespace

int finishPageRun(Frame& frame, PageRun& run) {
  printSubTotal(frame, run, run.linesPerPage, run.columnsPerLine);
  printTotal(frame, run);
  return 0;
}
