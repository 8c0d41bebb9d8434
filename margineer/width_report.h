// The width report of one file, the centring margin and margineer's exit code.
#pragma once

#include "program_frame.h"
#include "width_run.h"

/// Computes the margin that centres the file on the page and writes the report at the
/// verbosity in force; ends the run when a pitch or page width of zero, or a number out of
/// range, leaves nothing true to report.
void reportWidth(Frame& frame, WidthRun& run);

/// The exit code: the last margin reported, or 255 when that file cannot fit.
int widthExitCode(const WidthRun& run);
