// UTF-16 text for the line scanner: each code unit turned into the one byte that plays its part.
#pragma once

#include <cstddef>
#include <cstdint>

#include "encoded_text.h"

/// UTF-16 text read a buffer at a time. U+000D, U+000A, U+000C and U+001A become the bytes 13,
/// 10, 12 and 26, and every other code unit one ordinary byte, so that lines, form feeds, the
/// end of the text and the characters kept of a line go by code units.
class CodeUnits {
 public:
  /// At the start of a file: whether its first bytes are a UTF-16 byte order mark (FF FE little
  /// endian, FE FF big endian); if so, the order is taken from it and the mark is left out.
  bool beginsWithMark(const std::uint8_t* bytes, std::size_t size) {
    return stream_.beginsWithMark(bytes, size);
  }

  /// Turns bytes[0, size), the next bytes of the file, into the line bytes of the code units
  /// they complete, written over them from bytes[0]; gives how many. A unit's first byte at
  /// the end waits for the next call.
  std::size_t toLineBytes(std::uint8_t* bytes, std::size_t size);

  /// toLineBytes for a count of rows (a printable width): tabs and backspaces are kept too,
  /// and each other unit becomes a byte that says its columns, so that a character takes its
  /// width: an ordinary byte for one column, kNoColumn for none, kTwoColumns for two. Of a
  /// surrogate pair, the first unit takes one column and the second the rest of the pair's
  /// width (a lone surrogate one column).
  std::size_t toRowBytes(std::uint8_t* bytes, std::size_t size);

  /// At the end of the file: a unit cut by it is one ordinary character, written at out[0];
  /// gives 1 for it, or 0.
  std::size_t finish(std::uint8_t* out);

  static constexpr std::uint8_t kNoColumn = 0x80;
  static constexpr std::uint8_t kTwoColumns = 0x81;

 private:
  TextFormStream stream_;
  std::uint32_t highSurrogate_ = 0;  // the unit before, when it was one (toRowBytes)
};
