// The AVX2 masks: two 32-byte vectors, lead bytes classed by a shuffle.
//
// Only unicode_blocks.h includes this, after what every set offers: see there.
#pragma once

#if defined(__AVX2__)
#include <immintrin.h>

#include "refine.h"

namespace {

// Each lead byte's bit in a 64-bit set of the leads C0-FF: the set's byte by bits 3-5 of the
// lead, and the bit in it by bits 0-2, both found by a shuffle. Bits 6 and 7 are not looked at.
inline LeadClassMasks leadClassesOfAvx2(__m256i low, __m256i high) {
  using namespace char_width_classes;
  // The shuffle looks up within each 128-bit half on its own, so the 64-bit set is repeated and an
  // index from 0 to 7 finds its byte in either half.
  const __m256i wideSet = _mm256_set1_epi64x(static_cast<long long>(utf8LeadsWithClassBit(1)));
  const __m256i lookUpSet = _mm256_set1_epi64x(static_cast<long long>(utf8LeadsWithClassBit(2)));
  // Byte k of each eight holds 1 << k. A lead E3 has 4 in bits 3-5 and 3 in bits 0-2, so it tests
  // bit 3 of byte 4, bit 35 of the set, and E3 - C0 is 35.
  const __m256i bitOf = _mm256_set1_epi64x(0x8040201008040201);
  const __m256i seven = _mm256_set1_epi8(7);
  LeadClassMasks m{0, 0, 0};
  int shift = 0;
  for (const __m256i v : {low, high}) {
    // The shift works on 16-bit lanes and brings in bits of the neighbouring byte; the mask drops
    // them and keeps bit 7 of the index clear, which would make the shuffle give zero.
    const __m256i byteOf = _mm256_and_si256(_mm256_srli_epi16(v, 3), seven);
    const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(v, seven));
    const auto has = [&](__m256i set) {
      // `bit` is never zero, so equality means membership. The unsigned cast before widening keeps
      // a set bit 31 from spreading as a sign over the upper half.
      const __m256i in = _mm256_and_si256(_mm256_shuffle_epi8(set, byteOf), bit);
      return std::uint64_t{
                 static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(in, bit)))}
             << shift;
    };
    m.wide |= has(wideSet);
    m.lookUp |= has(lookUpSet);
    shift += 32;
  }
  return m;
}

// Where the bytes of low and high (bytes 0-31 and 32-63) have their bits 0-5 in the 64-bit set
// `set`, looked up as leadClassesOfAvx2 does.
inline std::uint64_t inSetAvx2(__m256i low, __m256i high, std::uint64_t set) {
  // Bits 6 and 7 play no part, so 63, A3 and E3 get the same answer: callers must mask the result
  // to bytes of the wanted kind.
  const __m256i sets = _mm256_set1_epi64x(static_cast<long long>(set));
  const __m256i bitOf = _mm256_set1_epi64x(0x8040201008040201);
  const __m256i seven = _mm256_set1_epi8(7);
  std::uint64_t found = 0;
  int shift = 0;
  for (const __m256i v : {low, high}) {
    const __m256i byteOf = _mm256_and_si256(_mm256_srli_epi16(v, 3), seven);
    const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(v, seven));
    const __m256i in = _mm256_and_si256(_mm256_shuffle_epi8(sets, byteOf), bit);
    found |=
        std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(in, bit)))}
        << shift;
    shift += 32;
  }
  return found;
}

// Where byte value `value` stands in low and high.
inline std::uint64_t equalAvx2(__m256i low, __m256i high, std::uint8_t value) {
  const __m256i v = _mm256_set1_epi8(static_cast<char>(value));
  return std::uint64_t{
             static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, v)))} |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, v)))}
             << 32;
}

// The block as the templates of refine.h ask for it. For UTF-16 the upper register is zero and can
// still match, so bits 32-63 must be masked off.
struct Avx2Lanes {
  __m256i low;
  __m256i high;
  std::uint64_t inSet(std::uint64_t set) const { return inSetAvx2(low, high, set); }
  std::uint64_t equal(std::uint8_t value) const { return equalAvx2(low, high, value); }
};

template <>
struct UnicodeBlocks<InstructionSet::avx2> {
  static Utf8Masks utf8MasksOf(const std::uint8_t* bytes) {
    // The byte comparison is signed: 80-BF are -128 to -65, the only values below C0 (-64), so one
    // test finds the continuation bytes.
    const __m256i belowC0 = _mm256_set1_epi8(static_cast<char>(0xC0));
    const __m256i aboveDF = _mm256_set1_epi8(static_cast<char>(0xDF));
    const __m256i aboveEF = _mm256_set1_epi8(static_cast<char>(0xEF));
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
    const auto bits = [](__m256i l, __m256i h) {
      return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(l))} |
             std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(h))} << 32;
    };
    // The top bit alone marks non-ASCII bytes. A signed test above DF or EF also holds for 00-7F,
    // so its result is ANDed with the bytes: 41 leaves 41, whose top bit is clear, while E3 keeps
    // its top bit.
    return {bits(low, high),
            bits(_mm256_cmpgt_epi8(belowC0, low), _mm256_cmpgt_epi8(belowC0, high)),
            bits(_mm256_and_si256(_mm256_cmpgt_epi8(low, aboveDF), low),
                 _mm256_and_si256(_mm256_cmpgt_epi8(high, aboveDF), high)),
            bits(_mm256_and_si256(_mm256_cmpgt_epi8(low, aboveEF), low),
                 _mm256_and_si256(_mm256_cmpgt_epi8(high, aboveEF), high))};
  }

  static LeadClassMasks utf8LeadClassesOf(const std::uint8_t* bytes, std::uint64_t leads) {
    if (!worthAPass(leads))
      return UnicodeBlocks<InstructionSet::plain>::utf8LeadClassesOf(bytes, leads);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
    LeadClassMasks m = leadClassesOfAvx2(low, high);
    // The pass gave classes to ASCII and continuation bytes too; they must go before the look-ups
    // left are counted.
    m.wide &= leads;
    m.lookUp &= leads;
    if (!worthAPass(m.lookUp)) return m;
    return refinedLeadClasses(bytes, Avx2Lanes{low, high}, leads, m);
  }

  // Each unit's UTF-8 lead byte, less C0 for the lookup: its bits from bit 6 up below U+0800,
  // and 32 more than its bits from bit 12 up above, packed to one byte a unit.
  template <Encoding kEncoding>
  static LeadClassMasks utf16LeadClassesOf(const std::uint8_t* bytes, std::uint32_t units) {
    if (!worthAPass(units))
      return UnicodeBlocks<InstructionSet::plain>::utf16LeadClassesOf<kEncoding>(bytes, units);
    __m256i leads[2];
    for (int part = 0; part < 2; ++part) {
      __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
      if (kEncoding == Encoding::utf16be) {
        u = _mm256_or_si256(_mm256_slli_epi16(u, 8), _mm256_srli_epi16(u, 8));
      }
      // This is an unsigned test for at most 7FF, which AVX2 lacks as a comparison: the smaller of
      // the two is then the unit itself.
      const __m256i small = _mm256_cmpeq_epi16(_mm256_min_epu16(u, _mm256_set1_epi16(0x7FF)), u);
      // U+0416 gives 16 (lead D0), U+3042 gives 3 + 32 = 35 (lead E3). No result exceeds 47, so
      // the packing below cannot saturate.
      leads[part] =
          _mm256_blendv_epi8(_mm256_add_epi16(_mm256_srli_epi16(u, 12), _mm256_set1_epi16(32)),
                             _mm256_srli_epi16(u, 6), small);
    }
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(leads[0], leads[1]), 0xD8);
    // The units fill only the lower 32 bytes; what the zero upper half gives is dropped by
    // `units`, which has no bits above 31.
    const LeadClassMasks m = leadClassesOfAvx2(packed, _mm256_setzero_si256());
    const LeadClassMasks classes{m.wide & units, m.lookUp & units, 0};
    if (!worthAPass(classes.lookUp)) return classes;
    // One byte a unit of the units' bits from bit `shift` up.
    const auto bytesOf = [&](int shift) {
      __m256i parts[2];
      for (int part = 0; part < 2; ++part) {
        __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
        if (kEncoding == Encoding::utf16be) {
          u = _mm256_or_si256(_mm256_slli_epi16(u, 8), _mm256_srli_epi16(u, 8));
        }
        // Without the mask the packing would saturate, and bits 0-7 of U+3042 would come out as
        // FF, not 42. Shifts of 0, 6 and 12 give 42, C1 and 03.
        parts[part] = _mm256_and_si256(_mm256_srl_epi16(u, _mm_cvtsi32_si128(shift)),
                                       _mm256_set1_epi16(0xFF));
      }
      return Avx2Lanes{_mm256_permute4x64_epi64(_mm256_packus_epi16(parts[0], parts[1]), 0xD8),
                       _mm256_setzero_si256()};
    };
    return refinedUnitClasses<kEncoding>(
        bytes, [&bytesOf] { return bytesOf(0); }, bytesOf(6), bytesOf(12), units, classes);
  }

  template <Encoding kEncoding>
  static Utf16Masks utf16MasksOf(const std::uint8_t* bytes) {
    __m256i u[2];
    for (int part = 0; part < 2; ++part) {
      u[part] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
      if (kEncoding == Encoding::utf16be) {
        u[part] = _mm256_or_si256(_mm256_slli_epi16(u[part], 8), _mm256_srli_epi16(u[part], 8));
      }
    }
    // The packing works within each 128-bit lane: the permutation puts the units back in order.
    const auto bits = [](__m256i a, __m256i b) {
      // Signed packing keeps 0 and FFFF as 00 and FF; the unsigned packing used for the leads
      // would turn FFFF, read as -1, into 0.
      return static_cast<std::uint32_t>(
          _mm256_movemask_epi8(_mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8)));
    };
    const auto equal = [&](int part, int value) {
      return _mm256_cmpeq_epi16(u[part], _mm256_set1_epi16(static_cast<short>(value)));
    };
    const auto below = [&](int part) {
      // The larger of the unit and 9F is 9F just for units up to 9F; a signed comparison would
      // also count those from 8000 up.
      return _mm256_cmpeq_epi16(_mm256_max_epu16(u[part], _mm256_set1_epi16(0x9F)),
                                _mm256_set1_epi16(0x9F));
    };
    const auto surrogate = [&](int part) {
      // D800-DFFF are exactly the units whose top five bits are 11011.
      return _mm256_cmpeq_epi16(
          _mm256_and_si256(u[part], _mm256_set1_epi16(static_cast<short>(0xF800))),
          _mm256_set1_epi16(static_cast<short>(0xD800)));
    };
    const auto highSurrogate = [&](int part) {
      // One more bit tells the halves apart: DC00 stays DC00 under this mask.
      return _mm256_cmpeq_epi16(
          _mm256_and_si256(u[part], _mm256_set1_epi16(static_cast<short>(0xFC00))),
          _mm256_set1_epi16(static_cast<short>(0xD800)));
    };
    const auto other = [&](int part) {
      return _mm256_or_si256(_mm256_or_si256(equal(part, '\b'), equal(part, '\t')),
                             equal(part, 0x1A));
    };
    return {bits(equal(0, '\n'), equal(1, '\n')),
            bits(equal(0, '\r'), equal(1, '\r')),
            bits(other(0), other(1)),
            bits(below(0), below(1)),
            bits(surrogate(0), surrogate(1)),
            bits(highSurrogate(0), highSurrogate(1))};
  }
};

static_assert(UnicodeMasks<UnicodeBlocks<InstructionSet::avx2>>);

}  // namespace

#endif
