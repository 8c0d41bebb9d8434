/*
 * Turns the counters of a run into its printed report. After each file its page count goes both to
 * the run's total and to the current sub-total; a sub-total block prints and clears the second
 * only, and the end of the run prints what is left of it before the total. The numbers of files
 * are only read or cleared here, so they must have been raised before a block or total is printed.
 */
#include "page_report.h"

// Zero takes the plural as well: " page" gives " pages" for 0, " page" for 1 and " pages" for 2.
std::string withPlural(std::string_view unit, std::int64_t count) {
  std::string word(unit);
  if (count != 1) word += 's';
  return word;
}

void reportFile(Frame& frame, PageRun& run) {
  frame.out.write("With ").write(static_cast<long long>(run.linesPerPage));
  frame.out.write(" lines per page, ").write(frame.state.currentPath).write(" is ");
  frame.out.write(static_cast<long long>(run.filePages)).write(withPlural(" page", run.filePages));
  frame.out.write(" long.").endLine();
  // filePages is added but not cleared, so a second call for the same file would count its pages
  // twice.
  run.totalPages += run.filePages;
  run.subTotalPages += run.filePages;
}

// The length is a parameter because applyPageLength calls this when run.linesPerPage already holds
// the new one: on a change from 60 to 80 the block must still say 60.
void printSubTotal(Frame& frame, PageRun& run, std::int16_t linesPerPage) {
  if (!run.subTotalsOn || !frame.state.anyFileProcessed) return;
  Output& out = frame.out;
  out.endLine();
  out.write("* Sub-total: ").write(static_cast<long long>(run.subTotalPages));
  out.write(withPlural(" page", run.subTotalPages)).write(" for ");
  out.write(static_cast<long long>(run.subTotalFiles))
      .write(withPlural(" file", run.subTotalFiles));
  out.write(" with ").write(static_cast<long long>(linesPerPage)).write(" lines per page. *");
  out.endLine().endLine();
  // Only the block's own counters start again; the run's totals go on growing for printTotal.
  run.subTotalPages = 0;
  run.subTotalFiles = 0;
}

namespace {

void printTotal(Frame& frame, const PageRun& run) {
  // For a single file the total would only repeat that file's line, so it is left out unless
  // sub-totals were asked for.
  if (run.totalFiles <= 1 && !run.subTotalsOn) return;
  Output& out = frame.out;
  // A sub-total block ends with an empty line of its own, so the separating one is added only when
  // sub-totals are off.
  if (!run.subTotalsOn) out.endLine();
  out.write(std::string(70, '-')).endLine().endLine();
  out.write(run.subTotalsOn ? "*** Grand Total:  " : "*** Total:  ");
  out.write(static_cast<long long>(run.totalPages)).write(withPlural(" page", run.totalPages));
  out.write(" for ").write(static_cast<long long>(run.totalFiles));
  out.write(withPlural(" file", run.totalFiles)).write(". ***").endLine();
}

}  // namespace

int finishPageRun(Frame& frame, PageRun& run) {
  // The last group of files has no later change of page length to print its block, so it is
  // printed here, ahead of the total.
  printSubTotal(frame, run, run.linesPerPage);
  printTotal(frame, run);
  return 0;
}
