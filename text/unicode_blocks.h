// 64 bytes of UTF-8 or UTF-16 text looked at together, for the block scans by characters: where
// the continuation bytes and the lead bytes of each length stand, or, in UTF-16, where the line
// feeds, carriage returns, other column-moving units, units below U+00A0, surrogates and high
// surrogates stand. One version per instruction set, each in a file of its own under
// unicode_blocks/ and there only in the units compiled for it, and a plain one everywhere; what
// each offers is UnicodeMasks below.
//
// Like block64.h, only the kernels include this, each unit with its own copy.
#pragma once

#include <concepts>
#include <cstdint>

#include "char_width_classes.h"
#include "encoded_text.h"
#include "instruction_set.h"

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

/// Of the lead bytes `leads` of a block, where the width classes of char_width_classes.h say
/// two columns (kTwo, and kInvalid) and where they say to look up (kLookUp, and kInvalid); a set
/// may take some characters of groups whose widths differ as well: those of no column in `zero`,
/// out of `lookUp`.
struct LeadClassMasks {
  std::uint64_t wide;
  std::uint64_t lookUp;
  std::uint64_t zero;
};

/// The masks of one instruction set.
template <InstructionSet kSet>
struct UnicodeBlocks;

/// What the UnicodeBlocks of every set offer, for the 64 bytes from b.
template <class Set>
concept UnicodeMasks = requires(const std::uint8_t* b, std::uint64_t leads, std::uint32_t units) {
  { Set::utf8MasksOf(b) } -> std::same_as<Utf8Masks>;
  // The classes of the lead bytes leads.
  { Set::utf8LeadClassesOf(b, leads) } -> std::same_as<LeadClassMasks>;
  // In either byte order.
  { Set::template utf16MasksOf<Encoding::utf16le>(b) } -> std::same_as<Utf16Masks>;
  { Set::template utf16MasksOf<Encoding::utf16be>(b) } -> std::same_as<Utf16Masks>;
  // The classes of the UTF-16 units `units` (none below U+0080, none a surrogate), by the lead
  // byte each would have in UTF-8.
  { Set::template utf16LeadClassesOf<Encoding::utf16le>(b, units) } -> std::same_as<LeadClassMasks>;
  { Set::template utf16LeadClassesOf<Encoding::utf16be>(b, units) } -> std::same_as<LeadClassMasks>;
};

// What the kernels call.
template <InstructionSet kSet>
inline Utf8Masks utf8MasksOf(const std::uint8_t* bytes) {
  return UnicodeBlocks<kSet>::utf8MasksOf(bytes);
}

template <InstructionSet kSet>
inline LeadClassMasks utf8LeadClassesOf(const std::uint8_t* bytes, std::uint64_t leads) {
  return UnicodeBlocks<kSet>::utf8LeadClassesOf(bytes, leads);
}

template <InstructionSet kSet, Encoding kEncoding>
inline Utf16Masks utf16MasksOf(const std::uint8_t* bytes) {
  return UnicodeBlocks<kSet>::template utf16MasksOf<kEncoding>(bytes);
}

template <InstructionSet kSet, Encoding kEncoding>
inline LeadClassMasks utf16LeadClassesOf(const std::uint8_t* bytes, std::uint32_t units) {
  return UnicodeBlocks<kSet>::template utf16LeadClassesOf<kEncoding>(bytes, units);
}

}  // namespace

// The plain set first: the others fall back on it for a few characters.
#include "unicode_blocks/plain.h"

#include "unicode_blocks/avx2.h"
#include "unicode_blocks/neon.h"
#include "unicode_blocks/sse2.h"
