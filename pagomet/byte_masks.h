// Masks of the bytes that matter to the line model in 64 bytes of text.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// Bit i stands for byte i of the 64 looked at.
struct ByteMasks {
  std::uint64_t carriageReturns;
  std::uint64_t special;  // form feeds and Ctrl-Z
};

/// The masks of carriage returns and of form feeds or Ctrl-Z in bytes[0, 64).
inline ByteMasks findLineBytes(const std::uint8_t* bytes) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i ff = _mm_set1_epi8('\f');
  const __m128i ctrlZ = _mm_set1_epi8(0x1A);
  std::uint64_t crMask = 0;
  std::uint64_t specialMask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const auto crBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
    const auto specialBits = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, ff), _mm_cmpeq_epi8(v, ctrlZ))));
    crMask |= std::uint64_t{crBits} << (16 * part);
    specialMask |= std::uint64_t{specialBits} << (16 * part);
  }
  return {crMask, specialMask};
#else
  ByteMasks masks{0, 0};
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t b = bytes[i];
    masks.carriageReturns |= std::uint64_t{b == '\r'} << i;
    masks.special |= std::uint64_t{b == '\f' || b == 0x1A} << i;
  }
  return masks;
#endif
}
