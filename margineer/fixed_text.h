// The fixed-point text of reals in the width report.
#pragma once

#include <string>

#include "decimal_real.h"

/// x with `decimals` decimals, rounded half up on its first 12 significant digits, at most 11
/// significant digits shown, a minus sign when negative, right-aligned in `width` characters.
std::string fixedText(const DecimalReal& x, int decimals, int width);
