// The special-character warnings of the width report.
#pragma once

#include <cstdint>

#include "char_set.h"
#include "output.h"

/// Every code below 32 and from 127 up, except line feed and Ctrl-Z.
inline constexpr CharSet kSpecialChars{{0, 9}, {11, 25}, {27, 31}, {127, 255}};
/// The control codes without a line of their own.
inline constexpr CharSet kLowEndChars{{0, 7}, {11, 11}, {14, 25}, {28, 31}};
/// The codes listed under the high-end summary (delete included).
inline constexpr CharSet kHighEndChars{{127, 255}};

/// Writes the warnings for the special characters in seenChars (nothing when there are none);
/// at verbosity 3 and above each group summary is followed by its list of codes.
void warnSpecialChars(Output& out, const CharSet& seenChars, std::uint8_t verbosity);
