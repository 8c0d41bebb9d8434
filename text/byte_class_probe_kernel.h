// The functions of a ByteClassProbe for one instruction set; only byte_class_probe_units.cpp
// includes this, compiled once for each set by add_instruction_set_units.
#pragma once

#include "block64.h"
#include "byte_class_probe.h"
#include "unicode_blocks.h"

namespace {

// Runs every byte and unit classifier of one instruction set on a single 64-byte block and returns
// the raw answers side by side. kernelBody hands out the two static functions, so a caller can run
// them on many blocks after choosing the set once.
template <InstructionSet kSet>
struct ByteClassFunctions {
  static ByteClasses bytes(const std::uint8_t* bytes, std::uint64_t leads) {
    const Block64<kSet> block(bytes);
    const ColumnMasks columns = block.columnMasks();
    const Utf8Masks utf8 = utf8MasksOf<kSet>(bytes);
    const LeadClassMasks classes = utf8LeadClassesOf<kSet>(bytes, leads);
    // Filled by position, so the order must follow the fields of ByteClasses: two masks swapped
    // here would still compile. Ctrl-Z goes through mask, holdsAny and holdsEither because each is
    // a separate path.
    return {columns.lineFeeds,
            columns.carriageReturns,
            columns.others,
            block.mask('\f'),
            block.mask(0x1A),
            block.holdsAny('\x1a'),
            block.holdsAny('\f', '\x1a'),
            block.holdsAny('\r', '\n', '\x1a'),
            block.holdsEither(DistinctLowBits<'\f', '\x1a'>{}),
            block.holdsEither(DistinctLowBits<'\r', '\x1a'>{}),
            utf8.nonAscii,
            utf8.continuation,
            utf8.fromE0,
            utf8.fromF0,
            classes.wide,
            classes.lookUp,
            classes.zero};
  }

  template <Encoding kEncoding>
  static UnitClasses unitsIn(const std::uint8_t* bytes, std::uint32_t units) {
    const Utf16Masks m = utf16MasksOf<kSet, kEncoding>(bytes);
    const LeadClassMasks classes = utf16LeadClassesOf<kSet, kEncoding>(bytes, units);
    return {m.lineFeeds,  m.carriageReturns, m.others,       m.below,
            m.surrogates, classes.wide,      classes.lookUp, classes.zero};
  }

  // The byte order is a template argument of the masks, so the run-time flag picks between two
  // instantiations here.
  static UnitClasses units(const std::uint8_t* bytes, bool bigEndian, std::uint32_t units) {
    return bigEndian ? unitsIn<Encoding::utf16be>(bytes, units)
                     : unitsIn<Encoding::utf16le>(bytes, units);
  }
};

// The kernel's entry (kernelFor).
template <InstructionSet kSet>
ByteClassProbe kernelBody(const ByteClassProbeRequest&) {
  // The request is not read; the set alone decides the result.
  return {ByteClassFunctions<kSet>::bytes, ByteClassFunctions<kSet>::units};
}

}  // namespace
