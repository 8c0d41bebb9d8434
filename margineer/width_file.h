// margineer's per-file work: load the start of the file, measure it, report it.
#pragma once

#include "program_frame.h"
#include "width_run.h"

/// Opens, reads (the first 64000 bytes, in one read), closes and scans file, whose path is
/// currentPath, writing progress lines at verbosity 3 and above, then reports it.
void measureFile(Frame& frame, WidthRun& run, const platform::FoundFile& file);
