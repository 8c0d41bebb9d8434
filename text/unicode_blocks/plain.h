// The plain masks, in every build: byte by byte, and unit by unit.
//
// Only unicode_blocks.h includes this, after what every set offers: see there.
#pragma once

namespace {

// The vector sets hand blocks with fewer than four characters to class to the two class methods
// here, whose work grows with the characters asked for, not with the block.
template <>
struct UnicodeBlocks<InstructionSet::plain> {
  static Utf8Masks utf8MasksOf(const std::uint8_t* bytes) {
    Utf8Masks m{0, 0, 0, 0};
    for (int i = 0; i < 64; ++i) {
      const std::uint8_t b = bytes[i];
      // The test is widened to 64 bits before the shift, as i runs to 63. An E3 sets its bit in
      // nonAscii and fromE0 only.
      m.nonAscii |= std::uint64_t{b >= 0x80} << i;
      m.continuation |= std::uint64_t{b >= 0x80 && b < 0xC0} << i;
      m.fromE0 |= std::uint64_t{b >= 0xE0} << i;
      m.fromF0 |= std::uint64_t{b >= 0xF0} << i;
    }
    return m;
  }

  static LeadClassMasks utf8LeadClassesOf(const std::uint8_t* bytes, std::uint64_t leads) {
    LeadClassMasks m{0, 0, 0};
    // Each turn clears the lowest bit left, and the zero test keeps __builtin_ctzll from an
    // undefined argument of 0.
    for (std::uint64_t rest = leads; rest != 0; rest &= rest - 1) {
      const auto p = static_cast<unsigned>(__builtin_ctzll(rest));
      const unsigned c = char_width_classes::kUtf8Lead[bytes[p]];
      // Bit 0 of a class says wide and bit 1 look up, so an invalid lead sets both; a class above
      // 3 would spill into the next position.
      m.wide |= std::uint64_t{c & 1U} << p;
      m.lookUp |= std::uint64_t{c >> 1U} << p;
    }
    return m;
  }

  template <Encoding kEncoding>
  static LeadClassMasks utf16LeadClassesOf(const std::uint8_t* bytes, std::uint32_t units) {
    LeadClassMasks m{0, 0, 0};
    for (std::uint32_t rest = units; rest != 0; rest &= rest - 1) {
      const auto p = static_cast<unsigned>(__builtin_ctz(rest));
      const std::uint32_t u = utf16Unit<kEncoding>(bytes[2 * p], bytes[2 * p + 1]);
      // Going by the UTF-8 lead lets both encodings share one table: U+3042 is classed as E3.
      const unsigned c = char_width_classes::kUtf8Lead[char_width_classes::utf8LeadOf(u)];
      m.wide |= std::uint64_t{c & 1U} << p;
      m.lookUp |= std::uint64_t{c >> 1U} << p;
    }
    return m;
  }

  template <Encoding kEncoding>
  static Utf16Masks utf16MasksOf(const std::uint8_t* bytes) {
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
};

static_assert(UnicodeMasks<UnicodeBlocks<InstructionSet::plain>>);

}  // namespace
