// Masks of the bytes that matter to the line model in 64 bytes of text: one version per
// instruction set, chosen at run time, and a plain one for any other processor.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PAGOMET_X86_MASKS 1
#endif

/// Bit i stands for byte i of the 64 looked at.
struct ByteMasks {
  std::uint64_t carriageReturns;
  std::uint64_t special;  // form feeds and Ctrl-Z
};

/// The instruction sets findLineBytes comes in.
enum class MaskKind { plain, sse2, avx2 };

/// The best kind this processor runs.
inline MaskKind bestMaskKind() {
#if defined(PAGOMET_X86_MASKS)
  if (__builtin_cpu_supports("avx2")) return MaskKind::avx2;
  if (__builtin_cpu_supports("sse2")) return MaskKind::sse2;
#endif
  return MaskKind::plain;
}

/// The number of 1 bits of mask; with AVX2 comes an instruction for it, without one the bits
/// are cleared one by one (a mask of text holds one or two).
template <MaskKind kKind>
inline std::uint32_t countBits(std::uint64_t mask) {
  if constexpr (kKind == MaskKind::avx2) {
    return static_cast<std::uint32_t>(__builtin_popcountll(mask));
  } else {
    std::uint32_t count = 0;
    for (; mask != 0; mask &= mask - 1)
      ++count;
    return count;
  }
}

/// The masks of carriage returns and of form feeds or Ctrl-Z in bytes[0, 64).
template <MaskKind kKind>
ByteMasks findLineBytes(const std::uint8_t* bytes);

template <>
inline ByteMasks findLineBytes<MaskKind::plain>(const std::uint8_t* bytes) {
  ByteMasks masks{0, 0};
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t b = bytes[i];
    masks.carriageReturns |= std::uint64_t{b == '\r'} << i;
    masks.special |= std::uint64_t{b == '\f' || b == 0x1A} << i;
  }
  return masks;
}

#if defined(PAGOMET_X86_MASKS)
template <>
__attribute__((target("sse2"))) inline ByteMasks findLineBytes<MaskKind::sse2>(
    const std::uint8_t* bytes) {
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
}

template <>
__attribute__((target("avx2"))) inline ByteMasks findLineBytes<MaskKind::avx2>(
    const std::uint8_t* bytes) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i ff = _mm256_set1_epi8('\f');
  const __m256i ctrlZ = _mm256_set1_epi8(0x1A);
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  const auto crLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr)));
  const auto crHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr)));
  const auto specialLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(
      _mm256_or_si256(_mm256_cmpeq_epi8(low, ff), _mm256_cmpeq_epi8(low, ctrlZ))));
  const auto specialHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(
      _mm256_or_si256(_mm256_cmpeq_epi8(high, ff), _mm256_cmpeq_epi8(high, ctrlZ))));
  return {std::uint64_t{crLow} | std::uint64_t{crHigh} << 32,
          std::uint64_t{specialLow} | std::uint64_t{specialHigh} << 32};
}
#endif
