// The fixed-point text of reals in the width report.
#pragma once

#include <string>

#include "decimal_real.h"

/// x with `decimals` decimals, rounded half up on its first 12 significant digits, at most 11
/// significant digits shown, a minus sign when negative, right-aligned in `width` characters.
std::string fixedText(const DecimalReal& x, int decimals, int width);

/// fixedText worked out on the exact decimal digits of x, never by the 64-bit shortcut of
/// everyday values; for the tests that hold the two together.
std::string exactFixedText(const DecimalReal& x, int decimals, int width);
