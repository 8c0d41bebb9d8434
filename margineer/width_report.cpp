/*
 * Turns the longest line, the pitch and the page width into a centring margin and a written
 * report. computeFigures does the arithmetic first and ends the run on values it cannot use, so no
 * report is left half written. reportWidth then keeps the margin in the run record, where
 * widthExitCode reads it.
 */
#include "width_report.h"

#include <array>
#include <string>

#include "fixed_text.h"
#include "special_chars.h"

namespace {

// The rule that closes every full report: 79 hyphens.
constexpr std::array<char, 79> kRule = [] {
  std::array<char, 79> rule{};
  rule.fill('-');
  return rule;
}();

// The values one report prints; all of them are computed before the first line is written.
struct WidthFigures {
  std::int32_t margin = 0;
  DecimalReal inches;       // L ÷ P
  DecimalReal neededPitch;  // L ÷ W, only for a text that cannot fit
};

// With pitch 10 and width 8 there are 80 columns: a line of 60 leaves 20 free, so margin 10 and 6
// inches. A line of 90 gives margin -5, 9 inches and a needed pitch of 11.25. The code after each
// failRun relies on it not returning.
WidthFigures computeFigures(Frame& frame, const WidthRun& run) {
  const DecimalReal longest = DecimalReal::fromInteger(run.longestLine);
  if (run.pitch.isZero()) failRun(frame, "Pitch cannot be zero!");
  WidthFigures figures;
  const auto columns = multiply(run.pitch, run.pageWidth);
  const auto freeColumns = columns ? subtract(*columns, longest) : std::nullopt;
  const auto half = freeColumns ? divide(*freeColumns, DecimalReal::fromInteger(2)) : std::nullopt;
  const auto rounded = half ? half->roundToInteger() : std::nullopt;
  const auto inches = divide(longest, run.pitch);
  // A failed step leaves the later optionals empty, so this one test covers the whole chain. The
  // range check must come before the cast to 32 bits.
  if (!rounded || *rounded < INT32_MIN || *rounded > INT32_MAX || !inches) {
    failRun(frame, "Number out of range!");
  }
  figures.margin = static_cast<std::int32_t>(*rounded);
  figures.inches = *inches;
  if (figures.margin < 0 && run.verbosity >= 1) {
    // A zero width matters only as a divisor here; an empty file has margin 0 and does not reach
    // it.
    if (run.pageWidth.isZero()) failRun(frame, "Page width cannot be zero!");
    const auto neededPitch = divide(longest, run.pageWidth);
    if (!neededPitch) failRun(frame, "Number out of range!");
    figures.neededPitch = *neededPitch;
  }
  return figures;
}

}  // namespace

void reportWidth(Frame& frame, WidthRun& run) {
  const WidthFigures figures = computeFigures(frame, run);
  run.margin = figures.margin;
  Output& out = frame.out;
  const std::string& path = frame.state.currentPath;
  if (run.verbosity >= 1) {
    out.endLine();
    out.write("Carriage width = ").write(fixedText(run.pageWidth, 1, 3)).write(" inches.");
    out.endLine().endLine();
  }
  out.write(path)
      .write(" is ")
      .write(static_cast<long long>(run.longestLine))
      .write(" characters ");
  // The short form stops here, so a text that cannot fit shows only in the exit code.
  if (run.verbosity == 0) {
    out.write("(").write(fixedText(figures.inches, 1, 3)).write(" inches) wide.").endLine();
    return;
  }
  out.write("wide (").write(fixedText(figures.inches, 1, 3)).write(" inches at ");
  out.write(fixedText(run.pitch, 2, 4)).write(" characters per inch).").endLine().endLine();
  if (figures.margin >= 0) {
    out.write("Suggested left margin for ").write(path).write(":  ");
    out.write(static_cast<long long>(figures.margin)).write(" characters.").endLine();
  } else {
    // Reached only with a negative margin at verbosity 1 or more, the same condition under which
    // computeFigures fills neededPitch.
    out.write("WARNING!     Document can't fit on page as specified.").endLine().endLine();
    out.write("Suggestion:  Either increase width of page to ");
    out.write(fixedText(figures.inches, 1, 3)).write(" inches, or").endLine();
    out.write("             print with ").write(fixedText(figures.neededPitch, 2, 4));
    out.write(" or more characters per inch.").endLine();
  }
  // The threshold must match seenCharsIfWarned, which collects no byte values below 2.
  if (run.verbosity >= 2) warnSpecialChars(out, run.seenChars, run.verbosity);
  out.endLine().write(std::string_view(kRule.data(), kRule.size())).endLine();
}

int widthExitCode(const WidthRun& run) {
  // Only the low 8 bits are kept: a margin of 300 gives 44.
  return run.margin >= 0 ? run.margin & 0xFF : 255;
}
