// pagomet's start values, its global switches /S and /U, its page-length modifier /# and its
// width modifier /C#.
#pragma once

#include <string_view>

#include "page_run.h"
#include "program_frame.h"

/// Start values: 66 lines per page, sub-totals off, nothing counted.
void initPageSettings(PageRun& run);

/// Turns sub-totals on when any argument is exactly "/S" or "/s", and lone line feeds into line
/// ends when any is exactly "/U" or "/u".
void prescanPageSwitches(PageRun& run, const Arguments& arguments);

/// Reads the number after the `/` as the page length (its low 16 bits), or the number after `/C`
/// as the width in columns (0 or less: none); when that changes the page length or the width,
/// the files counted under the old ones get their sub-total block. Says what became of the
/// switch: the page length or the width set, run-wide (/S, /U), refused (a number that breaks
/// its rule) or unknown (no number at all).
SwitchOutcome applyPageLength(Frame& frame, PageRun& run, std::string_view argument);
