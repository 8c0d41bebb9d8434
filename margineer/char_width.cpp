/*
 * Looks up a width in two table steps, four widths per byte.
 */
#include "char_width.h"

#include "char_width_table.h"

int charWidth(char32_t cp) {
  using namespace char_width_table;
  if (cp >= 0x110000) return 1;
  const std::uint8_t packed = kRuns[kRunOf[cp >> kRunBits]][(cp & 0xFF) >> 2];
  return (packed >> (2 * (cp & 3))) & 3;
}
