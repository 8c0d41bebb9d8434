#include "page_settings.h"

#include "page_report.h"
#include "parse_integer.h"

namespace {

// The values of the walk's switches: one page length replaces another, never a width.
constexpr int kPageLengthValue = 0;
constexpr int kWidthValue = 1;

bool isWidthSwitch(std::string_view argument) {
  return argument.size() >= 2 && (argument[1] == 'C' || argument[1] == 'c');
}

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

void initPageSettings(PageRun& run) {
  run.linesOnPage = 0;
  run.filePages = 0;
  run.totalPages = 0;
  run.subTotalPages = 0;
  run.totalFiles = 0;
  run.subTotalFiles = 0;
  run.linesPerPage = 66;
  run.columnsPerLine = 0;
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

SwitchOutcome applyPageLength(Frame& frame, PageRun& run, std::string_view argument) {
  const std::int16_t oldLength = run.linesPerPage;
  const std::int32_t oldWidth = run.columnsPerLine;
  if (isWidthSwitch(argument)) {
    const IntegerResult parsed = parseInteger(argument.substr(2));
    if (!parsed.ok) return {SwitchEffect::refused};
    // Every width of 0 or less is the same: no wrapping.
    run.columnsPerLine = parsed.value > 0 ? parsed.value : 0;
    if (run.columnsPerLine != oldWidth) printSubTotal(frame, run, oldLength, oldWidth);
    return {SwitchEffect::setsValue, kWidthValue};
  }
  const IntegerResult parsed = parseInteger(argument.substr(1));
  if (parsed.ok) {
    run.linesPerPage = static_cast<std::int16_t>(static_cast<std::uint16_t>(parsed.value & 0xFFFF));
  }
  if (run.linesPerPage != oldLength) printSubTotal(frame, run, oldLength, oldWidth);
  if (parsed.ok) return {SwitchEffect::setsValue, kPageLengthValue};
  if (isRunWideSwitch(argument)) return {SwitchEffect::runWide};
  return {beginsAsANumber(argument.substr(1)) ? SwitchEffect::refused : SwitchEffect::unknown};
}
