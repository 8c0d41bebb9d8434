// The real-number text rule of the page-width and pitch switches.
#pragma once

#include <optional>
#include <string_view>

#include "decimal_real.h"

/// Reads text as a real: leading blanks, an optional sign, digits, an optional fraction and
/// exponent, and nothing after them; nothing when the text breaks the rule or the value is too
/// large. The digits are read as one whole number scaled by a power of ten and rounded once.
std::optional<DecimalReal> parseReal(std::string_view text);
