// The UTF-8 and UTF-16 masks of a 64-byte block with NEON, which every arm64 processor has: four
// 16-byte vectors. A lead's class bit and a group's widths are found as AVX2 finds them, a byte
// of a 64-bit set by a table look-up of bits 3-5 and the bit in it by bits 0-2.
//
// Only unicode_blocks.h includes this, after what every set offers: see there.
#pragma once

#if defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>

#include <bit>

#include "block64.h"
#include "refine.h"

namespace {

// A UTF-16 unit is read as the processor's 16-bit lanes give it.
static_assert(std::endian::native == std::endian::little, "NEON units for little-endian arm64");

inline std::uint64_t neonMask(const uint8x16_t (&p)[4]) {
  return Block64<InstructionSet::neon>::maskOf(p[0], p[1], p[2], p[3]);
}

// The 64 bytes of a block in four registers, for refinedLeadClasses.
struct NeonLanes {
  uint8x16_t v[4];

  std::uint64_t inSet(std::uint64_t set) const {
    const uint8x16_t sets = vreinterpretq_u8_u64(vdupq_n_u64(set));
    const uint8x16_t bitOf = vreinterpretq_u8_u64(vdupq_n_u64(0x8040201008040201));
    const uint8x16_t seven = vdupq_n_u8(7);
    uint8x16_t in[4];
    for (int part = 0; part < 4; ++part) {
      const uint8x16_t bit = vqtbl1q_u8(bitOf, vandq_u8(v[part], seven));
      in[part] = vtstq_u8(vqtbl1q_u8(sets, vandq_u8(vshrq_n_u8(v[part], 3), seven)), bit);
    }
    return neonMask(in);
  }

  std::uint64_t equal(std::uint8_t value) const {
    const uint8x16_t wanted = vdupq_n_u8(value);
    uint8x16_t in[4];
    for (int part = 0; part < 4; ++part)
      in[part] = vceqq_u8(v[part], wanted);
    return neonMask(in);
  }
};

inline NeonLanes neonLanesOf(const std::uint8_t* bytes) {
  return {{vld1q_u8(bytes), vld1q_u8(bytes + 16), vld1q_u8(bytes + 32), vld1q_u8(bytes + 48)}};
}

// The 32 units of a block, in the order of the encoding, as four registers of eight.
template <Encoding kEncoding>
inline void neonUnitsOf(const std::uint8_t* bytes, uint16x8_t (&u)[4]) {
  for (int part = 0; part < 4; ++part) {
    uint8x16_t raw = vld1q_u8(bytes + 16 * part);
    if (kEncoding == Encoding::utf16be) raw = vrev16q_u8(raw);
    u[part] = vreinterpretq_u16_u8(raw);
  }
}

// One bit a unit of the results of the 32 units (0 or FFFF each).
inline std::uint32_t neonUnitMask(uint16x8_t a, uint16x8_t b, uint16x8_t c, uint16x8_t d) {
  const uint8x16_t p[4] = {vcombine_u8(vmovn_u16(a), vmovn_u16(b)),
                           vcombine_u8(vmovn_u16(c), vmovn_u16(d)), vdupq_n_u8(0), vdupq_n_u8(0)};
  return static_cast<std::uint32_t>(neonMask(p));
}

template <>
struct UnicodeBlocks<InstructionSet::neon> {
  static Utf8Masks utf8MasksOf(const std::uint8_t* bytes) {
    const NeonLanes lanes = neonLanesOf(bytes);
    uint8x16_t nonAscii[4];
    uint8x16_t continuation[4];
    uint8x16_t fromE0[4];
    uint8x16_t fromF0[4];
    for (int part = 0; part < 4; ++part) {
      const uint8x16_t v = lanes.v[part];
      nonAscii[part] = vcgeq_u8(v, vdupq_n_u8(0x80));
      continuation[part] = vceqq_u8(vandq_u8(v, vdupq_n_u8(0xC0)), vdupq_n_u8(0x80));
      fromE0[part] = vcgeq_u8(v, vdupq_n_u8(0xE0));
      fromF0[part] = vcgeq_u8(v, vdupq_n_u8(0xF0));
    }
    return {neonMask(nonAscii), neonMask(continuation), neonMask(fromE0), neonMask(fromF0)};
  }

  static LeadClassMasks utf8LeadClassesOf(const std::uint8_t* bytes, std::uint64_t leads) {
    if (!worthAPass(leads))
      return UnicodeBlocks<InstructionSet::plain>::utf8LeadClassesOf(bytes, leads);
    constexpr std::uint64_t kWide = char_width_classes::utf8LeadsWithClassBit(1);
    constexpr std::uint64_t kLookUp = char_width_classes::utf8LeadsWithClassBit(2);
    const NeonLanes lanes = neonLanesOf(bytes);
    const LeadClassMasks m{lanes.inSet(kWide) & leads, lanes.inSet(kLookUp) & leads, 0};
    if (!worthAPass(m.lookUp)) return m;
    return refinedLeadClasses(bytes, lanes, leads, m);
  }

  template <Encoding kEncoding>
  static Utf16Masks utf16MasksOf(const std::uint8_t* bytes) {
    uint16x8_t u[4];
    neonUnitsOf<kEncoding>(bytes, u);
    const auto each = [&u](auto test) {
      return neonUnitMask(test(u[0]), test(u[1]), test(u[2]), test(u[3]));
    };
    const auto equal = [](std::uint16_t value) {
      return [value](uint16x8_t x) { return vceqq_u16(x, vdupq_n_u16(value)); };
    };
    return {each(equal('\n')),
            each(equal('\r')),
            each([](uint16x8_t x) {
              return vorrq_u16(
                  vorrq_u16(vceqq_u16(x, vdupq_n_u16('\b')), vceqq_u16(x, vdupq_n_u16('\t'))),
                  vceqq_u16(x, vdupq_n_u16(0x1A)));
            }),
            each([](uint16x8_t x) { return vcltq_u16(x, vdupq_n_u16(0xA0)); }),
            each([](uint16x8_t x) {
              return vceqq_u16(vandq_u16(x, vdupq_n_u16(0xF800)), vdupq_n_u16(0xD800));
            }),
            each([](uint16x8_t x) {
              return vceqq_u16(vandq_u16(x, vdupq_n_u16(0xFC00)), vdupq_n_u16(0xD800));
            })};
  }

  // Each unit's UTF-8 lead byte less C0, as the AVX2 utf16LeadClassesOf makes it, one byte a unit.
  template <Encoding kEncoding>
  static LeadClassMasks utf16LeadClassesOf(const std::uint8_t* bytes, std::uint32_t units) {
    if (!worthAPass(units))
      return UnicodeBlocks<InstructionSet::plain>::utf16LeadClassesOf<kEncoding>(bytes, units);
    constexpr std::uint64_t kWide = char_width_classes::utf8LeadsWithClassBit(1);
    constexpr std::uint64_t kLookUp = char_width_classes::utf8LeadsWithClassBit(2);
    uint16x8_t u[4];
    neonUnitsOf<kEncoding>(bytes, u);
    uint8x8_t leads[4];
    for (int part = 0; part < 4; ++part) {
      const uint16x8_t small = vcleq_u16(u[part], vdupq_n_u16(0x7FF));
      leads[part] = vmovn_u16(vbslq_u16(small, vshrq_n_u16(u[part], 6),
                                        vaddq_u16(vshrq_n_u16(u[part], 12), vdupq_n_u16(32))));
    }
    const NeonLanes lanes{{vcombine_u8(leads[0], leads[1]), vcombine_u8(leads[2], leads[3]),
                           vdupq_n_u8(0), vdupq_n_u8(0)}};
    const LeadClassMasks classes{lanes.inSet(kWide) & units, lanes.inSet(kLookUp) & units, 0};
    if (!worthAPass(classes.lookUp)) return classes;
    // One byte a unit of the units' bits from bit `shift` up.
    const auto bytesOf = [&u](int shift) {
      const int16x8_t right = vdupq_n_s16(static_cast<std::int16_t>(-shift));
      uint8x8_t parts[4];
      for (int part = 0; part < 4; ++part)
        parts[part] = vmovn_u16(vshlq_u16(u[part], right));
      return NeonLanes{{vcombine_u8(parts[0], parts[1]), vcombine_u8(parts[2], parts[3]),
                        vdupq_n_u8(0), vdupq_n_u8(0)}};
    };
    return refinedUnitClasses<kEncoding>(
        bytes, [&bytesOf] { return bytesOf(0); }, bytesOf(6), bytesOf(12), units, classes);
  }
};

static_assert(UnicodeMasks<UnicodeBlocks<InstructionSet::neon>>);

}  // namespace

#endif
