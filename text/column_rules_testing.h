// The column rules taken a byte at a time, for the tests; the scans ask each rule by name.
#pragma once

#include <cstdint>

#include "column_rules.h"

/// Whether the byte moves the column back: the widest a line reaches must then be taken before.
constexpr bool movesBack(std::uint8_t b) {
  return b == kBackspace || b == kCarriageReturn;
}

/// The column after byte b at `column`, for a tab, a backspace or a carriage return.
template <class Column>
constexpr Column columnAfterStep(std::uint8_t b, Column column) {
  if (b == kTab) return columnAfterTab(column);
  if (b == kBackspace) return columnAfterBackspace(column);
  return columnAfterCarriageReturn(column);
}
