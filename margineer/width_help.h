// margineer's help screen.
#pragma once

#include "output.h"

/// Writes the 30 lines of the help screen.
void showWidthHelp(Output& out);
