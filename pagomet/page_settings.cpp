/*
 * Sets up a run's settings and interprets its switches in two passes. The start values come first,
 * since they clear both run-wide switches; the prescan then looks through the whole command line
 * for these, and page lengths are applied one at a time as they are met. A change of page length
 * closes the group of files counted so far through the report's sub-total block.
 */
#include "page_settings.h"

#include "page_report.h"
#include "parse_integer.h"

namespace {

bool isRunWideSwitch(std::string_view argument) {
  return argument == "/S" || argument == "/s" || argument == "/U" || argument == "/u";
}

// A page length that breaks the rule still begins as a number does (`/6O`, `/+`, `/$G`);
// anything else (`/Q5`, `/S2`, a lone `/`) is no switch of this program.
bool beginsAsANumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Empty text or text of spaces alone has no first character to look at, so a lone `/` ends up as
  // unknown.
  if (first == std::string_view::npos) return false;
  const char c = text[first];
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '$';
}

}  // namespace

// The text file and the read buffer are left as they are; only counters and settings are reset.
void initPageSettings(PageRun& run) {
  run.linesOnPage = 0;
  run.filePages = 0;
  run.totalPages = 0;
  run.subTotalPages = 0;
  run.totalFiles = 0;
  run.subTotalFiles = 0;
  run.linesPerPage = 66;
  run.subTotalsOn = false;
  run.lineFeedsEndLines = false;
}

void prescanPageSwitches(PageRun& run, const Arguments& arguments) {
  // Arguments are numbered from 1 and the last number is included. Scanning them all beforehand
  // lets a /S at the end of the line act on files named before it.
  for (int i = 1; i <= arguments.argumentCount(); ++i) {
    const std::string_view argument = arguments.argumentAt(i);
    if (!isModifier(argument)) continue;
    if (argument == "/S" || argument == "/s") run.subTotalsOn = true;
    if (argument == "/U" || argument == "/u") run.lineFeedsEndLines = true;
  }
}

// The argument must hold at least its leading character, since substr(1) throws on an empty view.
SwitchOutcome applyPageLength(Frame& frame, PageRun& run, std::string_view argument) {
  const std::int16_t old = run.linesPerPage;
  const IntegerResult parsed = parseInteger(argument.substr(1));
  if (parsed.ok) {
    // Keeps the low 16 bits as a signed number: a parsed 65602 becomes 66, and 65535 becomes -1.
    run.linesPerPage = static_cast<std::int16_t>(static_cast<std::uint16_t>(parsed.value & 0xFFFF));
  }
  // Compares the stored lengths, not the texts, so repeating the length in force does not split a
  // group. When parsing failed nothing was stored, and no block is printed.
  if (run.linesPerPage != old) printSubTotal(frame, run, old);
  if (parsed.ok) return {SwitchEffect::setsValue};
  if (isRunWideSwitch(argument)) return {SwitchEffect::runWide};
  // Reached only when the text is neither a number nor a run-wide switch: `/6O` is refused, `/Q5`
  // is unknown.
  return {beginsAsANumber(argument.substr(1)) ? SwitchEffect::refused : SwitchEffect::unknown};
}
