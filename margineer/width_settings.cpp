/*
 * Sets the start values and reads the switches in two passes. prescanWidthSwitches takes the
 * run-wide ones from all the arguments, and applyWidthModifier later stores widths and pitches as
 * they are met. initWidthSettings has to come first, since it would undo what the prescan set.
 */
#include "width_settings.h"

#include "parse_integer.h"
#include "parse_real.h"

namespace {

// The values of the walk's switches: one /W replaces another, never a /P.
constexpr int kPageWidthValue = 0;
constexpr int kPitchValue = 1;

bool isUnicodeSwitch(std::string_view argument) {
  return argument == "/U" || argument == "/u";
}

// Looks only at the second character, so the prescan also asks isModifier.
bool isVerbositySwitch(std::string_view argument) {
  return argument.size() >= 2 && (argument[1] == 'V' || argument[1] == 'v');
}

}  // namespace

void initWidthSettings(WidthRun& run) {
  run.pageWidth = DecimalReal::fromInteger(8);
  run.pitch = DecimalReal::fromInteger(10);
  run.verbosity = 1;
  run.lineFeedWidth = LineFeedWidth::oneColumn;
  run.unicodeText = false;
  run.longestLine = 0;
  run.seenChars.makeEmpty();
  run.margin = 0;
}

void prescanWidthSwitches(WidthRun& run, const Arguments& arguments) {
  for (int i = 1; i <= arguments.argumentCount(); ++i) {
    const std::string_view argument = arguments.argumentAt(i);
    if (isUnicodeSwitch(argument)) {
      // Both are needed: plain text still goes to the byte scan, which takes its line feed width
      // from here.
      run.lineFeedWidth = LineFeedWidth::noColumn;
      run.unicodeText = true;
    }
    if (!isModifier(argument) || !isVerbositySwitch(argument)) continue;
    const IntegerResult level = parseInteger(argument.substr(2));
    // A number that fails to parse leaves the earlier level; 259 is stored as 3.
    if (level.ok) run.verbosity = static_cast<std::uint8_t>(level.value & 0xFF);
  }
}

SwitchOutcome applyWidthModifier(WidthRun& run, std::string_view argument) {
  // The prescan has taken these two already.
  if (isUnicodeSwitch(argument)) return {SwitchEffect::runWide};
  if (isVerbositySwitch(argument)) {
    const bool valid = parseInteger(argument.substr(2)).ok;
    return {valid ? SwitchEffect::runWide : SwitchEffect::refused};
  }
  // Guards the reads of argument[1] below.
  if (argument.size() < 2) return {SwitchEffect::unknown};
  DecimalReal* setting = nullptr;
  int value = 0;
  if (argument[1] == 'W' || argument[1] == 'w') {
    setting = &run.pageWidth;
    value = kPageWidthValue;
  }
  if (argument[1] == 'P' || argument[1] == 'p') {
    setting = &run.pitch;
    value = kPitchValue;
  }
  if (setting == nullptr) return {SwitchEffect::unknown};
  // Parsed apart from the setting, so a refused number leaves the old value in force.
  const auto parsed = parseReal(argument.substr(2));
  if (!parsed) return {SwitchEffect::refused};
  *setting = *parsed;
  return {SwitchEffect::setsValue, value};
}
