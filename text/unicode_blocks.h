// 64 bytes of UTF-8 or UTF-16 text looked at together, for the block scans by characters: where
// the continuation bytes and the lead bytes of each length stand, or, in UTF-16, where the line
// feeds, carriage returns, other column-moving units, units below U+00A0, surrogates and high
// surrogates stand.
// The general template works byte by byte for any set; the vector sets have their own.
//
// Like block64.h, only the kernels include this, each unit with its own copy.
#pragma once

#include <cstdint>

#include "char_width_classes.h"
#include "encoded_text.h"
#include "instruction_set.h"

#if defined(__SSE2__) || defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {

/// Where bytes of a kind stand in 64 bytes of UTF-8; bit i stands for byte i.
struct Utf8Masks {
  std::uint64_t nonAscii;      // 80-FF
  std::uint64_t continuation;  // 80-BF
  std::uint64_t fromE0;        // E0-FF: a third byte follows
  std::uint64_t fromF0;        // F0-FF: a fourth byte follows
};

/// Where units of a kind stand in 32 UTF-16 units (64 bytes); bit i stands for unit i.
struct Utf16Masks {
  std::uint32_t lineFeeds;
  std::uint32_t carriageReturns;
  std::uint32_t others;          // tabs, backspaces and Ctrl-Z
  std::uint32_t below;           // below U+00A0: ASCII and the C1 controls
  std::uint32_t surrogates;      // D800-DFFF
  std::uint32_t highSurrogates;  // D800-DBFF
};

template <InstructionSet kSet>
inline Utf8Masks utf8MasksOf(const std::uint8_t* bytes) {
  Utf8Masks m{0, 0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t b = bytes[i];
    m.nonAscii |= std::uint64_t{b >= 0x80} << i;
    m.continuation |= std::uint64_t{b >= 0x80 && b < 0xC0} << i;
    m.fromE0 |= std::uint64_t{b >= 0xE0} << i;
    m.fromF0 |= std::uint64_t{b >= 0xF0} << i;
  }
  return m;
}

/// Of the lead bytes `leads` of a block, where the width classes of char_width_classes.h say
/// two columns (kTwo, and kInvalid) and where they say to look up (kLookUp, and kInvalid); a set
/// may take some characters of groups whose widths differ as well: those of no column in `zero`,
/// out of `lookUp`.
struct LeadClassMasks {
  std::uint64_t wide;
  std::uint64_t lookUp;
  std::uint64_t zero;
};

template <InstructionSet kSet>
inline LeadClassMasks utf8LeadClassesOf(const std::uint8_t* bytes, std::uint64_t leads) {
  LeadClassMasks m{0, 0, 0};
  for (std::uint64_t rest = leads; rest != 0; rest &= rest - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctzll(rest));
    const unsigned c = char_width_classes::kUtf8Lead[bytes[p]];
    m.wide |= std::uint64_t{c & 1U} << p;
    m.lookUp |= std::uint64_t{c >> 1U} << p;
  }
  return m;
}

/// utf8LeadClassesOf for the UTF-16 units `units` (none below U+0080, none a surrogate) of a
/// block, by the lead byte each would have in UTF-8.
template <InstructionSet kSet, Encoding kEncoding>
inline LeadClassMasks utf16LeadClassesOf(const std::uint8_t* bytes, std::uint32_t units) {
  LeadClassMasks m{0, 0, 0};
  for (std::uint32_t rest = units; rest != 0; rest &= rest - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctz(rest));
    const std::uint32_t u = utf16Unit<kEncoding>(bytes[2 * p], bytes[2 * p + 1]);
    const unsigned c = char_width_classes::kUtf8Lead[char_width_classes::utf8LeadOf(u)];
    m.wide |= std::uint64_t{c & 1U} << p;
    m.lookUp |= std::uint64_t{c >> 1U} << p;
  }
  return m;
}

template <InstructionSet kSet, Encoding kEncoding>
inline Utf16Masks utf16MasksOf(const std::uint8_t* bytes) {
  Utf16Masks m{0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 32; ++i) {
    const std::uint32_t u = utf16Unit<kEncoding>(bytes[2 * i], bytes[2 * i + 1]);
    m.lineFeeds |= std::uint32_t{u == '\n'} << i;
    m.carriageReturns |= std::uint32_t{u == '\r'} << i;
    m.others |= std::uint32_t{u == '\b' || u == '\t' || u == 0x1A} << i;
    m.below |= std::uint32_t{u < 0xA0} << i;
    m.surrogates |= std::uint32_t{u >= 0xD800 && u <= 0xDFFF} << i;
    m.highSurrogates |= std::uint32_t{u >= 0xD800 && u <= 0xDBFF} << i;
  }
  return m;
}

// Whether there are enough characters for a pass over the whole block to cost less than a
// look at each one: four or more. The vector sets class a few leads, and refine a few classes,
// one by one.
inline bool worthAPass(std::uint64_t characters) {
  for (int i = 0; i < 3; ++i)
    characters &= characters - 1;
  return characters != 0;
}

// The lead classes m of the leads of a block refined where they say to look up, for the sets
// whose Lanes (the block in vector registers) tell where the bytes' bits 0-5 fall in a 64-bit
// set (inSet) and where a byte value stands (equal): kept out of the scan's loop, which blocks
// of uniform leads pass through alone.
template <class Lanes>
[[gnu::noinline]] LeadClassMasks refinedLeadClasses(const std::uint8_t* bytes, const Lanes& lanes,
                                                    std::uint64_t leads, LeadClassMasks m) {
  using namespace char_width_classes;
  // The three-byte leads whose 4,096 code points differ, by their second byte (64 code points):
  // once for each such lead byte in the block, each of its characters at once.
  const std::uint64_t threeByte = leads & lanes.inSet(std::uint64_t{0xFFFF} << 32);
  for (std::uint64_t pending = m.lookUp & threeByte; pending != 0;) {
    const std::uint8_t lead = bytes[__builtin_ctzll(pending)];
    const std::uint64_t same = lanes.equal(lead) & pending;
    const PageClassSets& sets = kThreeByteLeads[lead & 0x0F];
    m.wide = (m.wide & ~same) | (lanes.inSet(sets.wide) >> 1 & same);
    m.lookUp = (m.lookUp & ~same) | (lanes.inSet(sets.lookUp) >> 1 & same);
    pending &= ~same;
  }
  // The four-byte leads by their second byte and then their third, once for each pair.
  const std::uint64_t fourByte = leads & lanes.inSet(std::uint64_t{0xFFFF} << 48);
  for (std::uint64_t pending = m.lookUp & fourByte & ~m.wide; pending != 0;) {
    const auto p = static_cast<unsigned>(__builtin_ctzll(pending));
    const std::uint64_t same = lanes.equal(bytes[p]) & lanes.equal(bytes[p + 1]) >> 1 & pending;
    pending &= ~same;
    const std::uint32_t page = (bytes[p] & 0x07U) << 6 | (bytes[p + 1] & 0x3FU);
    if (bytes[p] > 0xF4 || page < 0x10 || page >= 0x110) continue;
    const PageClassSets& sets = kFourBytePages[page - 0x10];
    m.wide = (m.wide & ~same) | (lanes.inSet(sets.wide) >> 2 & same);
    m.lookUp = (m.lookUp & ~same) | (lanes.inSet(sets.lookUp) >> 2 & same);
  }
  // The characters of groups of 64 code points whose widths differ (combining marks among
  // letters, unassigned code points among wide ones), by their last byte in the group's sets:
  // once for each such group in the block. What these cannot tell (damaged sequences, C1
  // controls) stays in lookUp for the caller.
  for (std::uint64_t pending = m.lookUp & ~m.wide & ~fourByte; pending != 0;) {
    const auto p = static_cast<unsigned>(__builtin_ctzll(pending));
    const std::uint32_t lead = bytes[p];
    std::uint64_t same = lanes.equal(bytes[p]) & pending;
    std::uint32_t code = 0;
    unsigned last = 1;
    bool known = true;
    if ((threeByte >> p & 1) != 0) {
      same &= lanes.equal(bytes[p + 1]) >> 1;
      code = (lead & 0x0F) << 12 | (bytes[p + 1] & 0x3FU) << 6;
      last = 2;
      known = code >= 0x800 && (code < 0xD800 || code > 0xDFFF);
    } else if ((fourByte >> p & 1) != 0) {
      same &= lanes.equal(bytes[p + 1]) >> 1 & lanes.equal(bytes[p + 2]) >> 2;
      code = (lead & 0x07) << 18 | (bytes[p + 1] & 0x3FU) << 12 | (bytes[p + 2] & 0x3FU) << 6;
      last = 3;
      known = lead <= 0xF4 && code >= 0x10000 && code <= 0x10FFFF;
    } else {
      code = (lead & 0x1F) << 6;
      known = code >= 0xC0;  // not C0 or C1, nor C2, whose group holds the C1 controls
    }
    pending &= ~same;
    if (!known) continue;
    const GroupWidths g = groupWidthsOf(code);
    m.zero |= lanes.inSet(g.zero) >> last & same;
    m.wide = (m.wide & ~same) | (lanes.inSet(g.wide) >> last & same);
    m.lookUp &= ~same;
  }
  return m;
}

// The classes m of the UTF-16 units of a block refined where they say to look up, as
// refinedLeadClasses refines those of UTF-8 leads: the lanes hold one byte a unit, its bits 0-7
// (low, made by lowLanes() when needed), 6-13 (mid) and 12-15 (page), so that bits 0-5 of mid
// and low are the indexes of the sets of a page and of a group.
template <Encoding kEncoding, class Lanes, class LowLanes>
[[gnu::noinline]] LeadClassMasks refinedUnitClasses(const std::uint8_t* bytes, LowLanes lowLanes,
                                                    const Lanes& mid, const Lanes& page,
                                                    std::uint64_t units, LeadClassMasks m) {
  using namespace char_width_classes;
  const auto unitAt = [bytes](unsigned i) {
    return utf16Unit<kEncoding>(bytes[2 * i], bytes[2 * i + 1]);
  };
  // Below U+0800 a unit's lead in UTF-8 is of two bytes: bits 6-10 alone, in mid on page 0.
  const std::uint64_t threeByte = units & ~(page.equal(0) & mid.inSet(0xFFFFFFFF));
  for (std::uint64_t pending = m.lookUp & threeByte; pending != 0;) {
    const std::uint32_t unitPage = unitAt(static_cast<unsigned>(__builtin_ctzll(pending))) >> 12;
    const std::uint64_t same = page.equal(static_cast<std::uint8_t>(unitPage)) & pending;
    const PageClassSets& sets = kThreeByteLeads[unitPage];
    m.wide = (m.wide & ~same) | (mid.inSet(sets.wide) & same);
    m.lookUp = (m.lookUp & ~same) | (mid.inSet(sets.lookUp) & same);
    pending &= ~same;
  }
  if ((m.lookUp & ~m.wide) == 0) return m;
  const Lanes low = lowLanes();  // made only for the groups
  for (std::uint64_t pending = m.lookUp & ~m.wide; pending != 0;) {
    const std::uint32_t unit = unitAt(static_cast<unsigned>(__builtin_ctzll(pending)));
    const std::uint64_t same = page.equal(static_cast<std::uint8_t>(unit >> 12)) &
                               mid.equal(static_cast<std::uint8_t>(unit >> 6)) & pending;
    pending &= ~same;
    if (unit < 0xC0) continue;  // the group of the C1 controls
    const GroupWidths g = groupWidthsOf(unit);
    m.zero |= low.inSet(g.zero) & same;
    m.wide = (m.wide & ~same) | (low.inSet(g.wide) & same);
    m.lookUp &= ~same;
  }
  return m;
}

#if defined(__SSE2__)
template <>
inline Utf8Masks utf8MasksOf<InstructionSet::sse2>(const std::uint8_t* bytes) {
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

// The 16 units of a and b, one match bit each.
inline std::uint32_t unitBits(__m128i a, __m128i b) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
}

template <Encoding kEncoding>
inline Utf16Masks utf16MasksOfSse2(const std::uint8_t* bytes) {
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

template <>
inline Utf16Masks utf16MasksOf<InstructionSet::sse2, Encoding::utf16le>(const std::uint8_t* bytes) {
  return utf16MasksOfSse2<Encoding::utf16le>(bytes);
}
template <>
inline Utf16Masks utf16MasksOf<InstructionSet::sse2, Encoding::utf16be>(const std::uint8_t* bytes) {
  return utf16MasksOfSse2<Encoding::utf16be>(bytes);
}
#endif

#if defined(__AVX2__)
template <>
inline Utf8Masks utf8MasksOf<InstructionSet::avx2>(const std::uint8_t* bytes) {
  const __m256i belowC0 = _mm256_set1_epi8(static_cast<char>(0xC0));
  const __m256i aboveDF = _mm256_set1_epi8(static_cast<char>(0xDF));
  const __m256i aboveEF = _mm256_set1_epi8(static_cast<char>(0xEF));
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  const auto bits = [](__m256i l, __m256i h) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(l))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(h))} << 32;
  };
  return {bits(low, high), bits(_mm256_cmpgt_epi8(belowC0, low), _mm256_cmpgt_epi8(belowC0, high)),
          bits(_mm256_and_si256(_mm256_cmpgt_epi8(low, aboveDF), low),
               _mm256_and_si256(_mm256_cmpgt_epi8(high, aboveDF), high)),
          bits(_mm256_and_si256(_mm256_cmpgt_epi8(low, aboveEF), low),
               _mm256_and_si256(_mm256_cmpgt_epi8(high, aboveEF), high))};
}

// Each lead byte's bit in a 64-bit set of the leads C0-FF: the set's byte by bits 3-5 of the
// lead, and the bit in it by bits 0-2, both found by a shuffle. Bits 6 and 7 are not looked at.
inline LeadClassMasks leadClassesOfAvx2(__m256i low, __m256i high) {
  using namespace char_width_classes;
  const __m256i wideSet = _mm256_set1_epi64x(static_cast<long long>(utf8LeadsWithClassBit(1)));
  const __m256i lookUpSet = _mm256_set1_epi64x(static_cast<long long>(utf8LeadsWithClassBit(2)));
  const __m256i bitOf = _mm256_set1_epi64x(0x8040201008040201);
  const __m256i seven = _mm256_set1_epi8(7);
  LeadClassMasks m{0, 0, 0};
  int shift = 0;
  for (const __m256i v : {low, high}) {
    const __m256i byteOf = _mm256_and_si256(_mm256_srli_epi16(v, 3), seven);
    const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(v, seven));
    const auto has = [&](__m256i set) {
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

struct Avx2Lanes {
  __m256i low;
  __m256i high;
  std::uint64_t inSet(std::uint64_t set) const { return inSetAvx2(low, high, set); }
  std::uint64_t equal(std::uint8_t value) const { return equalAvx2(low, high, value); }
};

template <>
inline LeadClassMasks utf8LeadClassesOf<InstructionSet::avx2>(const std::uint8_t* bytes,
                                                              std::uint64_t leads) {
  if (!worthAPass(leads)) return utf8LeadClassesOf<InstructionSet::plain>(bytes, leads);
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  LeadClassMasks m = leadClassesOfAvx2(low, high);
  m.wide &= leads;
  m.lookUp &= leads;
  if (!worthAPass(m.lookUp)) return m;
  return refinedLeadClasses(bytes, Avx2Lanes{low, high}, leads, m);
}

// Each unit's UTF-8 lead byte, less C0 for the lookup: its bits from bit 6 up below U+0800,
// and 32 more than its bits from bit 12 up above, packed to one byte a unit.
template <Encoding kEncoding>
inline LeadClassMasks utf16LeadClassesOfAvx2(const std::uint8_t* bytes, std::uint32_t units) {
  if (!worthAPass(units)) return utf16LeadClassesOf<InstructionSet::plain, kEncoding>(bytes, units);
  __m256i leads[2];
  for (int part = 0; part < 2; ++part) {
    __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
    if (kEncoding == Encoding::utf16be) {
      u = _mm256_or_si256(_mm256_slli_epi16(u, 8), _mm256_srli_epi16(u, 8));
    }
    const __m256i small = _mm256_cmpeq_epi16(_mm256_min_epu16(u, _mm256_set1_epi16(0x7FF)), u);
    leads[part] =
        _mm256_blendv_epi8(_mm256_add_epi16(_mm256_srli_epi16(u, 12), _mm256_set1_epi16(32)),
                           _mm256_srli_epi16(u, 6), small);
  }
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(leads[0], leads[1]), 0xD8);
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
      parts[part] =
          _mm256_and_si256(_mm256_srl_epi16(u, _mm_cvtsi32_si128(shift)), _mm256_set1_epi16(0xFF));
    }
    return Avx2Lanes{_mm256_permute4x64_epi64(_mm256_packus_epi16(parts[0], parts[1]), 0xD8),
                     _mm256_setzero_si256()};
  };
  return refinedUnitClasses<kEncoding>(
      bytes, [&bytesOf] { return bytesOf(0); }, bytesOf(6), bytesOf(12), units, classes);
}

template <>
inline LeadClassMasks utf16LeadClassesOf<InstructionSet::avx2, Encoding::utf16le>(
    const std::uint8_t* bytes, std::uint32_t units) {
  return utf16LeadClassesOfAvx2<Encoding::utf16le>(bytes, units);
}
template <>
inline LeadClassMasks utf16LeadClassesOf<InstructionSet::avx2, Encoding::utf16be>(
    const std::uint8_t* bytes, std::uint32_t units) {
  return utf16LeadClassesOfAvx2<Encoding::utf16be>(bytes, units);
}

template <Encoding kEncoding>
inline Utf16Masks utf16MasksOfAvx2(const std::uint8_t* bytes) {
  __m256i u[2];
  for (int part = 0; part < 2; ++part) {
    u[part] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
    if (kEncoding == Encoding::utf16be) {
      u[part] = _mm256_or_si256(_mm256_slli_epi16(u[part], 8), _mm256_srli_epi16(u[part], 8));
    }
  }
  // The packing works within each 128-bit lane: the permutation puts the units back in order.
  const auto bits = [](__m256i a, __m256i b) {
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8)));
  };
  const auto equal = [&](int part, int value) {
    return _mm256_cmpeq_epi16(u[part], _mm256_set1_epi16(static_cast<short>(value)));
  };
  const auto below = [&](int part) {
    return _mm256_cmpeq_epi16(_mm256_max_epu16(u[part], _mm256_set1_epi16(0x9F)),
                              _mm256_set1_epi16(0x9F));
  };
  const auto surrogate = [&](int part) {
    return _mm256_cmpeq_epi16(
        _mm256_and_si256(u[part], _mm256_set1_epi16(static_cast<short>(0xF800))),
        _mm256_set1_epi16(static_cast<short>(0xD800)));
  };
  const auto highSurrogate = [&](int part) {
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

template <>
inline Utf16Masks utf16MasksOf<InstructionSet::avx2, Encoding::utf16le>(const std::uint8_t* bytes) {
  return utf16MasksOfAvx2<Encoding::utf16le>(bytes);
}
template <>
inline Utf16Masks utf16MasksOf<InstructionSet::avx2, Encoding::utf16be>(const std::uint8_t* bytes) {
  return utf16MasksOfAvx2<Encoding::utf16be>(bytes);
}
#endif

}  // namespace

// NEON's, in a file of its own.
#if defined(__aarch64__) && defined(__ARM_NEON)
#include "unicode_blocks/neon.h"
#endif
