// The SSE2 masks: four 16-byte vectors; the lead bytes classed as the plain set classes them.
//
// Only unicode_blocks.h includes this, after what every set offers: see there.
#pragma once

#if defined(__SSE2__)
#include <immintrin.h>

namespace {

// The 16 units of a and b, one match bit each.
inline std::uint32_t unitBits(__m128i a, __m128i b) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
}

template <>
struct UnicodeBlocks<InstructionSet::sse2> {
  static Utf8Masks utf8MasksOf(const std::uint8_t* bytes) {
    // Signed comparisons: 80-FF are the negative bytes, in the same order.
    const __m128i belowC0 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i aboveDF = _mm_set1_epi8(static_cast<char>(0xDF));
    const __m128i aboveEF = _mm_set1_epi8(static_cast<char>(0xEF));
    Utf8Masks m{0, 0, 0, 0};
    for (int part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
      const auto bits = [](__m128i x) {
        return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(x))};
      };
      m.nonAscii |= bits(v) << (16 * part);
      m.continuation |= bits(_mm_cmplt_epi8(v, belowC0)) << (16 * part);
      // ASCII bytes are above DF and EF as signed bytes too: only the negative ones count.
      m.fromE0 |= bits(_mm_and_si128(_mm_cmpgt_epi8(v, aboveDF), v)) << (16 * part);
      m.fromF0 |= bits(_mm_and_si128(_mm_cmpgt_epi8(v, aboveEF), v)) << (16 * part);
    }
    return m;
  }

  static LeadClassMasks utf8LeadClassesOf(const std::uint8_t* bytes, std::uint64_t leads) {
    return UnicodeBlocks<InstructionSet::plain>::utf8LeadClassesOf(bytes, leads);
  }

  template <Encoding kEncoding>
  static Utf16Masks utf16MasksOf(const std::uint8_t* bytes) {
    __m128i u[4];
    for (int part = 0; part < 4; ++part) {
      u[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
      if (kEncoding == Encoding::utf16be) {
        u[part] = _mm_or_si128(_mm_slli_epi16(u[part], 8), _mm_srli_epi16(u[part], 8));
      }
    }
    const auto equal = [&](int part, int value) {
      return _mm_cmpeq_epi16(u[part], _mm_set1_epi16(static_cast<short>(value)));
    };
    const auto below = [&](int part) {  // unsigned: nothing left after taking 9F away
      return _mm_cmpeq_epi16(_mm_subs_epu16(u[part], _mm_set1_epi16(0x9F)), _mm_setzero_si128());
    };
    const auto surrogate = [&](int part) {
      return _mm_cmpeq_epi16(_mm_and_si128(u[part], _mm_set1_epi16(static_cast<short>(0xF800))),
                             _mm_set1_epi16(static_cast<short>(0xD800)));
    };
    const auto highSurrogate = [&](int part) {
      return _mm_cmpeq_epi16(_mm_and_si128(u[part], _mm_set1_epi16(static_cast<short>(0xFC00))),
                             _mm_set1_epi16(static_cast<short>(0xD800)));
    };
    const auto other = [&](int part) {
      return _mm_or_si128(_mm_or_si128(equal(part, '\b'), equal(part, '\t')), equal(part, 0x1A));
    };
    Utf16Masks m{0, 0, 0, 0, 0, 0};
    for (int half = 0; half < 2; ++half) {
      const int a = 2 * half;
      const int b = a + 1;
      const int shift = 16 * half;
      m.lineFeeds |= unitBits(equal(a, '\n'), equal(b, '\n')) << shift;
      m.carriageReturns |= unitBits(equal(a, '\r'), equal(b, '\r')) << shift;
      m.others |= unitBits(other(a), other(b)) << shift;
      m.below |= unitBits(below(a), below(b)) << shift;
      m.surrogates |= unitBits(surrogate(a), surrogate(b)) << shift;
      m.highSurrogates |= unitBits(highSurrogate(a), highSurrogate(b)) << shift;
    }
    return m;
  }

  template <Encoding kEncoding>
  static LeadClassMasks utf16LeadClassesOf(const std::uint8_t* bytes, std::uint32_t units) {
    return UnicodeBlocks<InstructionSet::plain>::utf16LeadClassesOf<kEncoding>(bytes, units);
  }
};

static_assert(UnicodeMasks<UnicodeBlocks<InstructionSet::sse2>>);

}  // namespace

#endif
