// What the width table says of whole groups of characters, worked out from it while compiling:
// of every UTF-8 lead byte (and so of the UTF-16 units that would have that lead in UTF-8),
// whether all characters it can begin print one column, all two, or whether each must be looked up.
// The block scans count the first two kinds by mask and look up only the third.
#pragma once

#include <array>
#include <cstdint>

#include "char_width_table.h"

namespace char_width_classes {

/// What a lead byte or a unit's high byte says of the width of the characters it begins.
enum Class : std::uint8_t {
  kOne = 0,      // every one prints one column
  kTwo = 1,      // every one prints two columns
  kLookUp = 2,   // some differ, are control codes below U+00A0, or need a check of their own
  kInvalid = 3,  // begins no character
};

constexpr int widthOf(std::uint32_t cp) {
  using namespace char_width_table;
  const std::uint8_t packed = kRuns[kRunOf[cp >> kRunBits]][(cp & 0xFF) >> 2];
  return (packed >> (2 * (cp & 3))) & 3;
}

/// The class of the code points [first, last], none of them a surrogate: one or two when all
/// print that wide and none is below U+00A0, where the scans' own rules hold.
constexpr Class classOfRange(std::uint32_t first, std::uint32_t last) {
  using namespace char_width_table;
  if (first < 0xA0) return kLookUp;
  const int want = widthOf(first);
  if (want != 1 && want != 2) return kLookUp;
  const std::uint8_t uniform = want == 1 ? 0x55 : 0xAA;
  for (std::uint32_t cp = first; cp <= last;) {
    const std::uint32_t runEnd = (cp | 0xFF) < last ? (cp | 0xFF) : last;
    const auto& run = kRuns[kRunOf[cp >> kRunBits]];
    if ((cp & 0xFF) == 0 && runEnd - cp == 0xFF) {
      // A whole run at once.
      for (const std::uint8_t packed : run) {
        if (packed != uniform) return kLookUp;
      }
    } else {
      for (std::uint32_t c = cp; c <= runEnd; ++c) {
        if (widthOf(c) != want) return kLookUp;
      }
    }
    cp = runEnd + 1;
  }
  return want == 1 ? kOne : kTwo;
}

/// The class of each byte as the first byte of a UTF-8 sequence; ASCII bytes and continuation
/// bytes are kInvalid here, which the scans never ask of them. A lead whose second byte has a
/// narrower range than 80-BF (E0, ED, F0, F4: overlong forms, surrogates, past U+10FFFF) is
/// looked up, so that the decoder checks that byte.
constexpr std::array<Class, 256> utf8LeadClasses() {
  std::array<Class, 256> classes{};
  for (auto& c : classes)
    c = kInvalid;
  for (std::uint32_t lead = 0xC2; lead <= 0xDF; ++lead) {
    const std::uint32_t first = (lead & 0x1F) << 6;
    classes[lead] = classOfRange(first, first + 0x3F);
  }
  for (std::uint32_t lead = 0xE0; lead <= 0xEF; ++lead) {
    const std::uint32_t first = (lead & 0x0F) << 12;
    classes[lead] = lead == 0xE0 || lead == 0xED ? kLookUp : classOfRange(first, first + 0xFFF);
  }
  for (std::uint32_t lead = 0xF0; lead <= 0xF4; ++lead) {
    const std::uint32_t first = (lead & 0x07) << 18;
    classes[lead] = lead == 0xF0 || lead == 0xF4 ? kLookUp : classOfRange(first, first + 0x3FFFF);
  }
  return classes;
}

/// The lead byte that unit u (not a surrogate) has in UTF-8, for its class: UTF-16 text is
/// looked at in the same groups as UTF-8.
constexpr std::uint8_t utf8LeadOf(std::uint32_t u) {
  return static_cast<std::uint8_t>(u < 0x80 ? u : u < 0x800 ? 0xC0 | u >> 6 : 0xE0 | u >> 12);
}

// Not inline: each unit of a kernel keeps its own copy, and exports nothing but its entry.
constexpr std::array<Class, 256> kUtf8Lead = utf8LeadClasses();

/// The lead bytes C0-FF whose class has `bit` (1: kTwo and kInvalid, 2: kLookUp and kInvalid),
/// bit (lead - C0) for lead.
constexpr std::uint64_t utf8LeadsWithClassBit(unsigned bit) {
  std::uint64_t leads = 0;
  for (std::uint32_t lead = 0xC0; lead < 0x100; ++lead) {
    if ((kUtf8Lead[lead] & bit) != 0) leads |= std::uint64_t{1} << (lead - 0xC0);
  }
  return leads;
}

}  // namespace char_width_classes
