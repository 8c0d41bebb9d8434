// The block searches and tallies the line scan asks of block64.h, one instruction set at a time,
// for the tests that hold them to a look at each byte. Each set's are built in a unit of their
// own (block_probe_units.cpp, compiled by add_instruction_set_units), with that set's options.
#pragma once

#include <cstdint>
#include <vector>

#include "instruction_set.h"

/// The byte sets the line scan asks a block about.
enum class ByteQuery { ctrlZ, formFeedOrCtrlZ, carriageReturnOrCtrlZ, lineEndOrCtrlZ };

/// Every query, in order.
inline constexpr ByteQuery kByteQueries[] = {ByteQuery::ctrlZ, ByteQuery::formFeedOrCtrlZ,
                                             ByteQuery::carriageReturnOrCtrlZ,
                                             ByteQuery::lineEndOrCtrlZ};

/// The byte values a query asks about.
inline std::vector<std::uint8_t> bytesOf(ByteQuery query) {
  switch (query) {
    case ByteQuery::ctrlZ:
      return {0x1a};
    case ByteQuery::formFeedOrCtrlZ:
      return {'\f', 0x1a};
    case ByteQuery::carriageReturnOrCtrlZ:
      return {'\r', 0x1a};
    case ByteQuery::lineEndOrCtrlZ:
      break;
  }
  return {'\r', '\n', 0x1a};
}

/// Whether the scan asks the query with holdsEither too (two values below 128 whose low four
/// bits differ).
inline bool askedEither(ByteQuery query) {
  return query == ByteQuery::formFeedOrCtrlZ || query == ByteQuery::carriageReturnOrCtrlZ;
}

/// One set's Block64 and ByteTally, reached through plain functions.
struct BlockProbe {
  /// Block64(bytes).mask(value).
  std::uint64_t (*mask)(const std::uint8_t* bytes, std::uint8_t value);
  /// Block64(bytes).holdsAny of the query's values.
  bool (*holdsAny)(const std::uint8_t* bytes, ByteQuery query);
  /// Block64(bytes).holdsEither of the query's two values (a query askedEither).
  bool (*holdsEither)(const std::uint8_t* bytes, ByteQuery query);
  /// A ByteTally of value over the count blocks of 64 bytes from blocks on (count at most
  /// tallyBlocks).
  std::uint64_t (*tally)(const std::uint8_t* blocks, int count, std::uint8_t value);
  /// A ByteTally of value where previous does not stand right before it, over the count blocks
  /// of 64 bytes that begin at blocks + 1 (blocks[0] is the byte before them).
  std::uint64_t (*tallyUnlessAfter)(const std::uint8_t* blocks, int count, std::uint8_t value,
                                    std::uint8_t previous);
  /// The tally's kMaxBlocks.
  int tallyBlocks;
};

/// What the kernel of the probe is asked: nothing but its set, which picks the unit.
struct BlockProbeRequest {
  using Result = BlockProbe;
};

/// The probe of set (which the processor must have).
BlockProbe blockProbeOf(InstructionSet set);
