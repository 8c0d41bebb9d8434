// Where the printing column goes at the bytes that move it otherwise than one on: a tab to the
// next multiple of 8, a backspace one column back (not past the first), a carriage return back
// to the first. Both programs' production scans take these rules from here; the byte-by-byte
// models of the tests keep readings of their own.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kCarriageReturn = 13;

/// The column after a tab at `column`.
template <class Column>
constexpr Column columnAfterTab(Column column) {
  return (column | 7) + 1;
}

/// The column after a backspace at `column`.
template <class Column>
constexpr Column columnAfterBackspace(Column column) {
  return column > 0 ? column - 1 : 0;
}

/// The column after a carriage return.
template <class Column>
constexpr Column columnAfterCarriageReturn(Column) {
  return 0;
}
