// How many columns a character prints in: 0, 1 or 2.
#pragma once

#include <cstdint>

#include "char_width_table.h"  // generated at build time

/// The printed width of code point cp (up to U+10FFFF; 1 beyond): 0 for nonspacing and
/// enclosing marks, format characters but the soft hyphen U+00AD, line and paragraph
/// separators and the Hangul medial vowels and final consonants U+1160-U+11FF; 2 for assigned
/// East Asian Wide and Fullwidth characters; 1 for the rest, spacing marks, ambiguous and
/// unassigned code points included. Built from the Unicode 15.0 data at build time. Control
/// codes get 1 here: the scans give them rules of their own.
inline int charWidth(char32_t cp) {
  using namespace char_width_table;
  if (cp >= 0x110000) return 1;
  const std::uint8_t packed = kRuns[kRunOf[cp >> kRunBits]][(cp & 0xFF) >> 2];
  return (packed >> (2 * (cp & 3))) & 3;
}
