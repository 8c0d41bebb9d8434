// What the width table says of whole groups of characters, worked out from it while compiling:
// of every UTF-8 lead byte (and so of the UTF-16 units that would have that lead in UTF-8),
// whether all characters it can begin print one column, all two, or whether each must be looked up.
// The block scans count the first two kinds by mask and look up only the third.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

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

/// The widths of a group of 64 code points (those with the same bits from bit 6 up): bit i for
/// the code point at i in the group.
struct GroupWidths {
  std::uint64_t zero;  // print no column
  std::uint64_t wide;  // print two
};

/// The table's first stage, each run of 256 code points to one of the distinct runs.
constexpr std::array<std::uint8_t, std::size(char_width_table::kRunOf)> runsOfTable() {
  std::array<std::uint8_t, std::size(char_width_table::kRunOf)> runOf{};
  for (std::size_t i = 0; i < runOf.size(); ++i)
    runOf[i] = char_width_table::kRunOf[i];
  return runOf;
}

/// The widths of each quarter of each distinct run: quarter q of run r at 4 * r + q.
constexpr std::array<GroupWidths, 4 * std::size(char_width_table::kRuns)> quarterWidths() {
  std::array<GroupWidths, 4 * std::size(char_width_table::kRuns)> groups{};
  for (std::size_t r = 0; r < std::size(char_width_table::kRuns); ++r) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      const int width = (char_width_table::kRuns[r][i >> 2] >> (2 * (i & 3))) & 3;
      GroupWidths& g = groups[4 * r + (i >> 6)];
      if (width == 0) g.zero |= std::uint64_t{1} << (i & 63);
      if (width == 2) g.wide |= std::uint64_t{1} << (i & 63);
    }
  }
  return groups;
}

// Copies of the table's own, as kUtf8Lead: each unit of a kernel keeps them.
constexpr std::array<std::uint8_t, std::size(char_width_table::kRunOf)> kRunOf = runsOfTable();
constexpr std::array<GroupWidths, 4 * std::size(char_width_table::kRuns)> kQuarterWidths =
    quarterWidths();

/// The widths of the group of code point cp (below U+110000), from the table read while
/// compiling: in line, where charWidthOutOfLine costs a call a character.
inline GroupWidths groupWidthsOf(std::uint32_t cp) {
  return kQuarterWidths[4 * std::size_t{kRunOf[cp >> 8]} + ((cp >> 6) & 3)];
}

/// The class of a group's widths: kOne or kTwo when all print that wide, kLookUp otherwise.
constexpr Class classOfGroup(const GroupWidths& g) {
  if (g.zero == 0 && g.wide == 0) return kOne;
  if (g.zero == 0 && g.wide == ~std::uint64_t{0}) return kTwo;
  return kLookUp;
}

/// Where a class of the groups under one page stands, bit i for the group with i in bits 6-11
/// of its code points (the byte after the page's in UTF-8): `wide` for kTwo and kInvalid,
/// `lookUp` for kLookUp and kInvalid.
struct PageClassSets {
  std::uint64_t wide;
  std::uint64_t lookUp;
};

/// The class sets of the page of code points [page << 12, page + 1 << 12) (page below 0x110),
/// the groups in `invalid` marked kInvalid.
constexpr PageClassSets pageClassSets(std::uint32_t page, std::uint64_t invalid) {
  PageClassSets sets{invalid, invalid};
  for (std::uint32_t i = 0; i < 64; ++i) {
    const std::uint32_t cp = page << 12 | i << 6;
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // in `invalid`: ED A0-BF
    const std::uint32_t run = char_width_table::kRunOf[cp >> 8];
    const Class c = classOfGroup(kQuarterWidths[4 * run + ((cp >> 6) & 3)]);
    if (c == kTwo) sets.wide |= std::uint64_t{1} << i;
    if (c == kLookUp || cp < 0xA0) sets.lookUp |= std::uint64_t{1} << i;
  }
  return sets;
}

/// The class sets of the three-byte leads E0-EF by their second byte: E0 80-9F (overlong) and
/// ED A0-BF (surrogates) begin no character.
constexpr std::array<PageClassSets, 16> threeByteLeadSets() {
  std::array<PageClassSets, 16> sets{};
  for (std::uint32_t page = 0; page < 16; ++page) {
    const std::uint64_t invalid = page == 0 ? 0xFFFFFFFF : page == 0xD ? 0xFFFFFFFF00000000 : 0;
    sets[page] = pageClassSets(page, invalid);
  }
  return sets;
}

constexpr std::array<PageClassSets, 16> kThreeByteLeads = threeByteLeadSets();

/// The class sets of the four-byte sequences by their third byte, page p - 0x10 for the lead
/// and second byte of the code points [p << 12, p + 1 << 12).
constexpr std::array<PageClassSets, 0x100> fourBytePageSets() {
  std::array<PageClassSets, 0x100> sets{};
  for (std::uint32_t page = 0x10; page < 0x110; ++page)
    sets[page - 0x10] = pageClassSets(page, 0);
  return sets;
}

constexpr std::array<PageClassSets, 0x100> kFourBytePages = fourBytePageSets();

}  // namespace char_width_classes
