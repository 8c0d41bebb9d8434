// margineer's start values and its switches: /W# page width, /P# pitch, /V# verbosity, /U text
// of today's systems (line feeds that count no column, Unicode characters).
#pragma once

#include <string_view>

#include "arguments.h"
#include "switch_hints.h"
#include "width_run.h"

/// Start values: page width 8.0, pitch 10.0, verbosity 1, a line feed one column, text read as
/// bytes, nothing measured yet.
void initWidthSettings(WidthRun& run);

/// Looks at all the arguments for the switches that hold for the whole run: the last valid /V#
/// gives the verbosity (its low 8 bits), and /U or /u anywhere makes the line feed that ends a
/// line count no column and the text read as Unicode.
void prescanWidthSwitches(WidthRun& run, const Arguments& arguments);

/// Applies /W# or /P# met by the walk; anything else, or a number that breaks the rule, does
/// nothing. Says what became of the switch: the page width or the pitch set, run-wide (/U and a
/// valid /V#), refused (a number of /W, /P or /V that breaks its rule) or unknown.
SwitchOutcome applyWidthModifier(WidthRun& run, std::string_view argument);
