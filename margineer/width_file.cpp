#include "width_file.h"

#include "longest_line.h"
#include "unicode_width.h"
#include "width_report.h"

namespace {

bool showsProgress(const WidthRun& run) {
  return run.verbosity >= 3;
}

// Starts a progress line, shown at once on a terminal, so the step is seen before it ends.
void beginStep(Frame& frame, std::string_view verb) {
  frame.out.write(verb).write(frame.state.currentPath).write("...");
  frame.out.showPiece();
}

void openWidthFile(Frame& frame, WidthRun& run, const platform::FoundFile& file) {
  if ((run.verbosity == 0 && !frame.state.anyFileProcessed) || run.verbosity == 3) {
    frame.out.endLine();
  }
  if (showsProgress(run)) beginStep(frame, "Opening ");
  if (!run.inputFile.open(file)) failUnreadableFile(frame);
  run.longestLine = 0;
  if (showsProgress(run)) frame.out.write("done.").endLine();
}

void readWidthFile(Frame& frame, WidthRun& run) {
  if (showsProgress(run)) beginStep(frame, "Reading ");
  const std::int64_t got = run.inputFile.read(run.readBuffer, WidthRun::kReadSize);
  if (got < 0) failUnreadableFile(frame);
  run.bytesRead = static_cast<std::size_t>(got);
  if (showsProgress(run)) {
    frame.out.write(static_cast<long long>(run.bytesRead)).write(" bytes read...done.").endLine();
  }
}

void closeWidthFile(Frame& frame, WidthRun& run) {
  if (showsProgress(run)) beginStep(frame, "Closing ");
  run.inputFile.close();
  if (showsProgress(run)) frame.out.write("done.").endLine();
}

void writeDot(void* context) {
  Output& out = *static_cast<Output*>(context);
  out.write(".");
  out.showPiece();
}

// The byte values met are only read by the special-character warnings, from verbosity 2 on.
CharSet* seenCharsIfWarned(WidthRun& run) {
  run.seenChars.makeEmpty();
  return run.verbosity >= 2 ? &run.seenChars : nullptr;
}

// Text without a byte from 128 up or a UTF-16 byte order mark measures the same either way, and
// the byte scan is the faster.
std::uint32_t longestLineOf(WidthRun& run, ScanProgress* progress) {
  const TextForm form =
      run.unicodeText ? textFormOf(run.readBuffer, run.bytesRead) : TextForm::bytes;
  if (form == TextForm::bytes) {
    return findLongestLine(run.readBuffer, run.bytesRead, seenCharsIfWarned(run), run.lineFeedWidth,
                           progress);
  }
  return findLongestUnicodeLine(form, run.readBuffer, run.bytesRead, seenCharsIfWarned(run),
                                progress);
}

void scanWidthFile(Frame& frame, WidthRun& run) {
  if (!showsProgress(run)) {
    run.longestLine = longestLineOf(run, nullptr);
    return;
  }
  frame.out.write("Finding longest line");
  frame.out.showPiece();
  ScanProgress progress{run.bytesRead / 3, writeDot, &frame.out};
  run.longestLine = longestLineOf(run, &progress);
  if (progress.dotsWritten < 3) {
    frame.out.write(std::string_view("...", 3 - progress.dotsWritten));
  }
  frame.out.write("done.").endLine();
}

}  // namespace

void measureFile(Frame& frame, WidthRun& run, const platform::FoundFile& file) {
  openWidthFile(frame, run, file);
  readWidthFile(frame, run);
  closeWidthFile(frame, run);
  scanWidthFile(frame, run);
  reportWidth(frame, run);
}
