// Every instruction set's byte classes (block64.h, unicode_blocks.h) against a look at each byte,
// on blocks of the bytes and units each class turns on and their near neighbours: each bit
// flipped, one above and one below. A mask one bit too wide or too narrow takes in a neighbour
// or leaves out the byte itself, in every set, not only in the one an end-to-end row happens to
// run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "byte_class_probe.h"
#include "char_width.h"
#include "char_width_classes.h"

namespace {

// value, value with each of its low `bits` bits flipped in turn, and value plus and minus one,
// for each value.
std::vector<std::uint32_t> withNeighbours(std::initializer_list<std::uint32_t> values, int bits) {
  const std::uint32_t all = (std::uint32_t{1} << bits) - 1;
  std::set<std::uint32_t> near;
  for (const std::uint32_t v : values) {
    near.insert(v);
    for (int bit = 0; bit < bits; ++bit)
      near.insert(v ^ (std::uint32_t{1} << bit));
    near.insert((v + 1) & all);
    near.insert((v - 1) & all);
  }
  return {near.begin(), near.end()};
}

// The bytes some class turns on or begins at: the column-moving controls, the form feed, Ctrl-Z,
// the edges of ASCII, of continuation bytes and of each length of lead, the leads that begin no
// character (C0, C1, F5 and above) and those checked one by one (E0, ED, F0, F4).
const std::vector<std::uint32_t> kBytes =
    withNeighbours({'\b', '\t', '\n', '\f', '\r', 0x1A, 'a',  0x7F, 0x80, 0xBF, 0xC0,
                    0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF},
                   8);

// The units some UTF-16 class turns on or ends at: the same controls, the end of the C1
// controls, the edges of each UTF-8 length and of the surrogates, and units of wide and of
// looked-up groups.
const std::vector<std::uint32_t> kUnits = withNeighbours(
    {'\b',   '\t',   '\n',   '\r',   0x1A,   0x7F,   0x80,   0x9F,   0xA0,   0x7FF, 0x800,
     0x1100, 0x3000, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFF00, 0xFFFF},
    16);

// The class of a lead byte, as the width table's groups have it (kTwo and kInvalid have bit 1,
// kLookUp and kInvalid bit 2).
unsigned classOfLead(std::uint32_t lead) {
  return char_width_classes::kUtf8Lead[lead];
}

// What a set says of one lead byte or unit.
struct LeadBits {
  bool wide;
  bool lookUp;
  bool zero;
};

// The width of characterWidth() where no character can begin.
constexpr int kNoCharacter = -1;

// The width of the character the UTF-8 lead at p begins, by the low six bits of the bytes after
// it (the scan checks their top bits before it asks): kNoCharacter for an overlong sequence, a
// surrogate, one beyond U+10FFFF or a C1 control (the scans' rules for controls).
int characterWidth(const std::uint8_t* b, int p) {
  const std::uint32_t lead = b[p];
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::uint32_t cp = lead & (0x7FU >> length);
  for (int k = 1; k < length; ++k)
    cp = cp << 6 | (b[p + k] & 0x3FU);
  const std::uint32_t least = length == 2 ? 0xA0 : length == 3 ? 0x800 : 0x10000;
  if (lead > 0xF4 || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return kNoCharacter;
  return charWidth(cp);
}

// What is wanted of a lead or unit whose lead has class c, where the set said got and the
// character there prints width columns: the plain class, or, of a lead the class says to look
// up, a set's refinement of it out of lookUp that gives the character its width in the table
// (`zero` 0 columns, `wide` 2, neither 1). Where a lead is still looked up its `wide` counts for
// nothing (the scan looks it up), so a set may leave there what its page says.
LeadBits wantedOf(unsigned c, LeadBits got, int width) {
  const LeadBits plain{(c & 1) != 0, (c & 2) != 0, false};
  if (!plain.lookUp) return plain;
  if (got.lookUp) return {got.wide, true, false};
  if (got.zero && got.wide) return plain;
  const int said = got.zero ? 0 : got.wide ? 2 : 1;
  return width != kNoCharacter && said == width ? got : plain;
}

// The lead classes wanted of the leads or units `of`, where the set said wide, lookUp and zero,
// and classAt and widthAt give the class and the width of the character at a position.
template <class ClassAt, class WidthAt>
void wantLeadClasses(std::uint64_t of, std::uint64_t& wide, std::uint64_t& lookUp,
                     std::uint64_t& zero, ClassAt classAt, WidthAt widthAt) {
  const std::uint64_t gotWide = wide, gotLookUp = lookUp, gotZero = zero;
  wide = lookUp = zero = 0;
  for (int i = 0; i < 64; ++i) {
    if ((of >> i & 1) == 0) continue;
    const LeadBits got{(gotWide >> i & 1) != 0, (gotLookUp >> i & 1) != 0, (gotZero >> i & 1) != 0};
    const LeadBits want = wantedOf(classAt(i), got, widthAt(i));
    wide |= std::uint64_t{want.wide} << i;
    lookUp |= std::uint64_t{want.lookUp} << i;
    zero |= std::uint64_t{want.zero} << i;
  }
}

// The lead byte unit u (from U+0080, not a surrogate) has in UTF-8.
std::uint32_t leadInUtf8(std::uint32_t u) {
  return u < 0x800 ? 0xC0 + (u >> 6) : 0xE0 + (u >> 12);
}

template <class Test>
std::uint64_t maskWhere(const std::uint8_t* b, int count, Test test) {
  std::uint64_t m = 0;
  for (int i = 0; i < count; ++i)
    m |= std::uint64_t{test(b[i])} << i;
  return m;
}

// What is wanted of the bytes b, the leads `leads`, where the set said got of them.
ByteClasses expectedOf(const std::uint8_t* b, std::uint64_t leads, const ByteClasses& got) {
  const auto where = [b](auto test) { return maskWhere(b, 64, test); };
  const auto any = [b](std::initializer_list<std::uint8_t> values) {
    return std::find_first_of(b, b + 64, values.begin(), values.end()) != b + 64;
  };
  ByteClasses e = {};
  e.lineFeeds = where([](std::uint8_t c) { return c == 0x0A; });
  e.carriageReturns = where([](std::uint8_t c) { return c == 0x0D; });
  e.others = where([](std::uint8_t c) { return c == 0x08 || c == 0x09 || c == 0x1A; });
  e.formFeedMask = where([](std::uint8_t c) { return c == 0x0C; });
  e.ctrlZMask = where([](std::uint8_t c) { return c == 0x1A; });
  e.anyCtrlZ = any({0x1A});
  e.anyFormFeedOrCtrlZ = any({0x0C, 0x1A});
  e.anyLineEndOrCtrlZ = any({0x0D, 0x0A, 0x1A});
  e.eitherFormFeedOrCtrlZ = any({0x0C, 0x1A});
  e.eitherCarriageReturnOrCtrlZ = any({0x0D, 0x1A});
  e.nonAscii = where([](std::uint8_t c) { return c >= 0x80; });
  e.continuation = where([](std::uint8_t c) { return c >= 0x80 && c <= 0xBF; });
  e.fromE0 = where([](std::uint8_t c) { return c >= 0xE0; });
  e.fromF0 = where([](std::uint8_t c) { return c >= 0xF0; });
  e.utf8Wide = got.utf8Wide;
  e.utf8LookUp = got.utf8LookUp;
  e.utf8Zero = got.utf8Zero;
  wantLeadClasses(
      leads, e.utf8Wide, e.utf8LookUp, e.utf8Zero, [b](int i) { return classOfLead(b[i]); },
      [b](int i) { return characterWidth(b, i); });
  return e;
}

// What is wanted of the units u, the lead classes of `units`, where the set said got of them.
UnitClasses expectedOf(const std::uint32_t* u, std::uint32_t units, const UnitClasses& got) {
  const auto where = [u](auto test) {
    std::uint32_t m = 0;
    for (int i = 0; i < 32; ++i)
      m |= std::uint32_t{test(u[i])} << i;
    return m;
  };
  UnitClasses e = {};
  e.lineFeeds = where([](std::uint32_t c) { return c == 0x0A; });
  e.carriageReturns = where([](std::uint32_t c) { return c == 0x0D; });
  e.others = where([](std::uint32_t c) { return c == 0x08 || c == 0x09 || c == 0x1A; });
  e.below = where([](std::uint32_t c) { return c <= 0x9F; });
  e.surrogates = where([](std::uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; });
  e.wide = got.wide;
  e.lookUp = got.lookUp;
  e.zero = got.zero;
  // A unit is the code point; the C1 controls are for the scans' rules alone.
  wantLeadClasses(
      units, e.wide, e.lookUp, e.zero, [u](int i) { return classOfLead(leadInUtf8(u[i])); },
      [u](int i) { return u[i] < 0xA0 ? kNoCharacter : charWidth(u[i]); });
  return e;
}

std::string hex(std::uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// What differs between got and want, field by field, with the values at the positions that
// differ; empty when nothing does.
struct Differences {
  int count;  // of the values
  std::string text = {};
  template <class Value>
  void field(const char* name, Value got, Value want, const std::uint32_t* values) {
    if (got == want) return;
    text += std::string(name) + ": got " + hex(got) + ", want " + hex(want) + " (at";
    const std::uint64_t differ = static_cast<std::uint64_t>(got) ^ static_cast<std::uint64_t>(want);
    for (int i = 0; i < count && !std::is_same_v<Value, bool>; ++i) {
      if ((differ >> i & 1) != 0)
        text += " " + std::to_string(i) + ": " + hex(values[i]).substr(12);
    }
    text += "); ";
  }
};

std::string differences(const ByteClasses& got, const ByteClasses& want,
                        const std::uint32_t* values) {
  Differences d{64};
  d.field("line feeds", got.lineFeeds, want.lineFeeds, values);
  d.field("carriage returns", got.carriageReturns, want.carriageReturns, values);
  d.field("tabs, backspaces and Ctrl-Z", got.others, want.others, values);
  d.field("mask of the form feed", got.formFeedMask, want.formFeedMask, values);
  d.field("mask of Ctrl-Z", got.ctrlZMask, want.ctrlZMask, values);
  d.field("holdsAny Ctrl-Z", got.anyCtrlZ, want.anyCtrlZ, values);
  d.field("holdsAny form feed, Ctrl-Z", got.anyFormFeedOrCtrlZ, want.anyFormFeedOrCtrlZ, values);
  d.field("holdsAny CR, LF, Ctrl-Z", got.anyLineEndOrCtrlZ, want.anyLineEndOrCtrlZ, values);
  d.field("holdsEither form feed, Ctrl-Z", got.eitherFormFeedOrCtrlZ, want.eitherFormFeedOrCtrlZ,
          values);
  d.field("holdsEither CR, Ctrl-Z", got.eitherCarriageReturnOrCtrlZ,
          want.eitherCarriageReturnOrCtrlZ, values);
  d.field("non-ASCII", got.nonAscii, want.nonAscii, values);
  d.field("continuation", got.continuation, want.continuation, values);
  d.field("from E0", got.fromE0, want.fromE0, values);
  d.field("from F0", got.fromF0, want.fromF0, values);
  d.field("wide leads", got.utf8Wide, want.utf8Wide, values);
  d.field("leads looked up", got.utf8LookUp, want.utf8LookUp, values);
  d.field("leads of no column", got.utf8Zero, want.utf8Zero, values);
  return d.text;
}

std::string differences(const UnitClasses& got, const UnitClasses& want,
                        const std::uint32_t* values) {
  Differences d{32};
  d.field("line feeds", got.lineFeeds, want.lineFeeds, values);
  d.field("carriage returns", got.carriageReturns, want.carriageReturns, values);
  d.field("tabs, backspaces and Ctrl-Z", got.others, want.others, values);
  d.field("below U+00A0", got.below, want.below, values);
  d.field("surrogates", got.surrogates, want.surrogates, values);
  d.field("wide units", got.wide, want.wide, values);
  d.field("units looked up", got.lookUp, want.lookUp, values);
  d.field("units of no column", got.zero, want.zero, values);
  return d.text;
}

// Blocks of values from alphabet: each value at each position of a block of others picked at
// random, then blocks wholly at random.
std::vector<std::vector<std::uint32_t>> blocksOf(const std::vector<std::uint32_t>& alphabet,
                                                 int length) {
  std::uint32_t state = 2463534242U;
  const auto pick = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return alphabet[state % alphabet.size()];
  };
  std::vector<std::vector<std::uint32_t>> blocks;
  for (const std::uint32_t value : alphabet) {
    for (int at = 0; at < length; ++at) {
      std::vector<std::uint32_t> block(length);
      for (std::uint32_t& v : block)
        v = pick();
      block[at] = value;
      blocks.push_back(block);
    }
  }
  for (int i = 0; i < 20000; ++i) {
    std::vector<std::uint32_t> block(length);
    for (std::uint32_t& v : block)
      v = pick();
    blocks.push_back(block);
  }
  return blocks;
}

}  // namespace

// A set by its name, in the tests' names as in their messages.
void PrintTo(InstructionSet set, std::ostream* os) {
  *os << nameOf(set);
}

namespace {

class ByteClassTest : public testing::TestWithParam<InstructionSet> {};

TEST_P(ByteClassTest, EachByteAndItsNeighboursAreClassedAsTheyAre) {
  const ByteClassProbe probe = byteClassProbeOf(GetParam());
  for (const std::vector<std::uint32_t>& values : blocksOf(kBytes, 64)) {
    // The leads asked of are those whose bytes end in the block, as in the scan.
    std::uint8_t bytes[64];
    std::uint64_t leads = 0;
    for (int i = 0; i < 64; ++i) {
      bytes[i] = static_cast<std::uint8_t>(values[i]);
      const int length = values[i] >= 0xF0 ? 4 : values[i] >= 0xE0 ? 3 : 2;
      leads |= std::uint64_t{values[i] >= 0xC0 && i + length <= 64} << i;
    }
    const ByteClasses got = probe.bytes(bytes, leads);
    ASSERT_EQ(differences(got, expectedOf(bytes, leads, got), values.data()), "");
  }
}

TEST_P(ByteClassTest, EachUnitAndItsNeighboursAreClassedAsTheyAreInBothByteOrders) {
  const ByteClassProbe probe = byteClassProbeOf(GetParam());
  for (const std::vector<std::uint32_t>& values : blocksOf(kUnits, 32)) {
    // The units the lead classes are asked of: from U+0080, no surrogate.
    std::uint32_t units = 0;
    for (int i = 0; i < 32; ++i)
      units |= std::uint32_t{values[i] >= 0x80 && (values[i] < 0xD800 || values[i] > 0xDFFF)} << i;
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
      std::uint8_t bytes[64];
      for (int i = 0; i < 32; ++i) {
        bytes[2 * i + (bigEndian ? 1 : 0)] = static_cast<std::uint8_t>(values[i]);
        bytes[2 * i + (bigEndian ? 0 : 1)] = static_cast<std::uint8_t>(values[i] >> 8);
      }
      const UnitClasses got = probe.units(bytes, bigEndian, units);
      ASSERT_EQ(differences(got, expectedOf(values.data(), units, got), values.data()), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, ByteClassTest,
                         testing::ValuesIn(availableInstructionSets().begin(),
                                           availableInstructionSets().end()),
                         [](const testing::TestParamInfo<InstructionSet>& info) {
                           return std::string(nameOf(info.param));
                         });

}  // namespace
