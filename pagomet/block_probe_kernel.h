// The functions of a BlockProbe for one instruction set; only block_probe_units.cpp includes
// this, compiled once for each set by add_instruction_set_units.
#pragma once

#include "block64.h"
#include "block_probe.h"

namespace {

// Puts the 64-byte block operations of one instruction set behind plain static functions, so that
// callers reach them through the pointers of a BlockProbe. Each call loads its blocks from the
// bytes given and keeps nothing for the next. kernelBody returns the table for its set and reads
// nothing from the request.
template <InstructionSet kSet>
struct Probe {
  using Block = Block64<kSet>;

  static std::uint64_t mask(const std::uint8_t* bytes, std::uint8_t value) {
    return Block(bytes).mask(value);
  }

  static bool holdsAny(const std::uint8_t* bytes, ByteQuery query) {
    const Block block(bytes);
    switch (query) {
      case ByteQuery::ctrlZ:
        return block.holdsAny('\x1a');
      case ByteQuery::formFeedOrCtrlZ:
        return block.holdsAny('\f', '\x1a');
      case ByteQuery::carriageReturnOrCtrlZ:
        return block.holdsAny('\r', '\x1a');
      case ByteQuery::lineEndOrCtrlZ:
        break;
    }
    return block.holdsAny('\r', '\n', '\x1a');
  }

  // Every query but formFeedOrCtrlZ is answered for carriage return or Ctrl-Z, so only those two
  // pairs may be asked.
  static bool holdsEither(const std::uint8_t* bytes, ByteQuery query) {
    const Block block(bytes);
    return query == ByteQuery::formFeedOrCtrlZ ? block.holdsEither(DistinctLowBits<'\f', '\x1a'>{})
                                               : block.holdsEither(DistinctLowBits<'\r', '\x1a'>{});
  }

  // count must stay within kMaxBlocks, as the tally's 8-bit lanes could overflow before total()
  // sums them.
  static std::uint64_t tally(const std::uint8_t* blocks, int count, std::uint8_t value) {
    ByteTally<kSet> tally;
    for (int i = 0; i < count; ++i)
      tally.add(Block(blocks + 64 * i), value);
    return tally.total();
  }

  static std::uint64_t tallyUnlessAfter(const std::uint8_t* blocks, int count, std::uint8_t value,
                                        std::uint8_t previous) {
    ByteTally<kSet> tally;
    // blocks points one byte before the first block counted: with count 2, bytes 1 to 128 are
    // compared with value and bytes 0 to 127 with previous.
    for (int i = 0; i < count; ++i)
      tally.addUnlessAfter(Block(blocks + 1 + 64 * i), value, Block(blocks + 64 * i), previous);
    return tally.total();
  }

  static BlockProbe functions() {
    // holdsAny and holdsEither share a signature, so swapping them here would still compile.
    return {mask, holdsAny, holdsEither, tally, tallyUnlessAfter, ByteTally<kSet>::kMaxBlocks};
  }
};

// The kernel's entry (kernelFor).
template <InstructionSet kSet>
BlockProbe kernelBody(const BlockProbeRequest&) {
  return Probe<kSet>::functions();
}

}  // namespace
