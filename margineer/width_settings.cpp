#include "width_settings.h"

#include "parse_integer.h"
#include "parse_real.h"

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
    if (argument == "/U" || argument == "/u") {
      run.lineFeedWidth = LineFeedWidth::noColumn;
      run.unicodeText = true;
    }
    if (argument.size() < 2 || !isModifier(argument) ||
        (argument[1] != 'V' && argument[1] != 'v')) {
      continue;
    }
    const IntegerResult level = parseInteger(argument.substr(2));
    if (level.ok) run.verbosity = static_cast<std::uint8_t>(level.value & 0xFF);
  }
}

void applyWidthModifier(WidthRun& run, std::string_view argument) {
  if (argument.size() < 2) return;
  DecimalReal* setting = nullptr;
  if (argument[1] == 'W' || argument[1] == 'w') setting = &run.pageWidth;
  if (argument[1] == 'P' || argument[1] == 'p') setting = &run.pitch;
  if (setting == nullptr) return;
  if (const auto value = parseReal(argument.substr(2))) *setting = *value;
}
