// Masks of the bytes that move the printing column otherwise than one on, in 64 bytes of text:
// one version per instruction set, each there only in the units compiled for it, and a plain one
// everywhere.
//
// Only the units of one set include this (longest_line-SET.cpp): its contents have internal
// linkage, so that each unit keeps the copy compiled with its own options.
#pragma once

#include <cstdint>

#include "instruction_set.h"

#if defined(__SSE2__) || defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {

/// Bit i stands for byte i of the 64 looked at.
struct ColumnMasks {
  std::uint64_t lineFeeds;
  std::uint64_t carriageReturns;
  std::uint64_t others;  // tabs, backspaces and Ctrl-Z
};

/// The masks of line feeds, carriage returns and the other column-moving bytes in bytes[0, 64).
template <InstructionSet kSet>
ColumnMasks findColumnBytes(const std::uint8_t* bytes);

template <>
inline ColumnMasks findColumnBytes<InstructionSet::plain>(const std::uint8_t* bytes) {
  ColumnMasks masks{0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t b = bytes[i];
    masks.lineFeeds |= std::uint64_t{b == '\n'} << i;
    masks.carriageReturns |= std::uint64_t{b == '\r'} << i;
    masks.others |= std::uint64_t{b == '\b' || b == '\t' || b == 0x1A} << i;
  }
  return masks;
}

#if defined(__SSE2__)
template <>
inline ColumnMasks findColumnBytes<InstructionSet::sse2>(const std::uint8_t* bytes) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i notBit0 = _mm_set1_epi8(static_cast<char>(0xFE));
  const __m128i backspace = _mm_set1_epi8('\b');  // backspace and tab differ in bit 0 only
  const __m128i ctrlZ = _mm_set1_epi8(0x1A);
  ColumnMasks masks{0, 0, 0};
  for (int part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const auto lfBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    const auto crBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
    const auto otherBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(_mm_and_si128(v, notBit0), backspace), _mm_cmpeq_epi8(v, ctrlZ))));
    masks.lineFeeds |= std::uint64_t{lfBits} << (16 * part);
    masks.carriageReturns |= std::uint64_t{crBits} << (16 * part);
    masks.others |= std::uint64_t{otherBits} << (16 * part);
  }
  return masks;
}

#endif

#if defined(__AVX2__)
// The 32 match bits of one AVX2 comparison, as the low half of a 64-bit mask.
inline std::uint64_t bitsOf(__m256i matches) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(matches))};
}

template <>
inline ColumnMasks findColumnBytes<InstructionSet::avx2>(const std::uint8_t* bytes) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  // Looked up by a byte's low four bits: the one byte below 128 with those bits that is a tab,
  // backspace or Ctrl-Z, or a value no byte with those bits has (bytes from 128 give 0).
  const __m256i others = _mm256_setr_epi8(                                   //
      -1, -1, -1, -1, -1, -1, -1, -1, '\b', '\t', 0x1A, -1, -1, -1, -1, -1,  //
      -1, -1, -1, -1, -1, -1, -1, -1, '\b', '\t', 0x1A, -1, -1, -1, -1, -1);
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  return {bitsOf(_mm256_cmpeq_epi8(low, lf)) | bitsOf(_mm256_cmpeq_epi8(high, lf)) << 32,
          bitsOf(_mm256_cmpeq_epi8(low, cr)) | bitsOf(_mm256_cmpeq_epi8(high, cr)) << 32,
          bitsOf(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(others, low), low)) |
              bitsOf(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(others, high), high)) << 32};
}
#endif

}  // namespace
