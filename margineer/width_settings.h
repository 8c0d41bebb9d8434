// margineer's start values and its three switches: /W# page width, /P# pitch, /V# verbosity.
#pragma once

#include <string_view>

#include "arguments.h"
#include "width_run.h"

/// Start values: page width 8.0, pitch 10.0, verbosity 1, nothing measured yet.
void initWidthSettings(WidthRun& run);

/// Takes the last valid /V# of all the arguments as the verbosity (its low 8 bits).
void prescanVerbosity(WidthRun& run, const Arguments& arguments);

/// Applies /W# or /P# met by the walk; anything else, or a number that breaks the rule, does
/// nothing.
void applyWidthModifier(WidthRun& run, std::string_view argument);
