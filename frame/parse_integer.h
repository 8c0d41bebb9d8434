// The integer text rule by which switches read their numbers.
#pragma once

#include <cstdint>
#include <string_view>

/// The outcome of parseInteger: a value, or a failure with the 1-based position where it stopped.
struct IntegerResult {
  bool ok = false;
  std::int32_t value = 0;
  int failPosition = 0;
};

/// Reads text as a whole signed 32-bit number: leading blanks, an optional sign, then decimal
/// digits or `$` and hexadecimal digits, and nothing after them.
IntegerResult parseInteger(std::string_view text);
