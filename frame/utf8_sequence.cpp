/*
 * Takes a length and a second-byte range from the lead byte, then checks the following bytes,
 * giving 1 at the first misfit.
 */
#include "utf8_sequence.h"

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byteAt = [text](std::size_t i) {
    // Past the end this gives 0, below any low bound, so a sequence cut short counts as a single
    // byte.
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  const unsigned char lead = byteAt(at);
  std::size_t length = 1;
  // The range of the second byte rules out overlong forms, surrogates and values above
  // U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byteAt(at + i);
    // ED A0 80 stops here with 1, since A0 is above 9F.
    if (next < low || next > high) return 1;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}
