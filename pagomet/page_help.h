// pagomet's help screen.
#pragma once

#include "output.h"

/// Writes the 38 lines of the help screen, the last one empty.
void showPageHelp(Output& out);
