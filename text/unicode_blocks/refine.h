// What the AVX2 and NEON masks share: whether a block is worth a pass, and the refinement of the
// classes a pass found, given the block in vector registers as Lanes that tell where the bytes'
// bits 0-5 fall in a 64-bit set (inSet) and where a byte value stands (equal).
//
// Only the files of those sets include this, after what every set offers: see unicode_blocks.h.
#pragma once

namespace {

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

}  // namespace
