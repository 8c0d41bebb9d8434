// 64 bytes of text looked at together, for the kernels of both programs: the mask of where one
// byte value stands, whether any of a few values stands anywhere, the masks of the bytes that move
// the printing column otherwise than one on, and a running count of one value over many blocks.
// One version per instruction set, each in a file of its own under block64/ and there only in
// the units compiled for it, and a plain one everywhere; what each offers is Blocks below.
//
// Only the kernels, which only the units of one set include, include this: its contents have
// internal linkage, so that each unit keeps the copy compiled with its own options.
#pragma once

#include <concepts>
#include <cstdint>

#include "instruction_set.h"

namespace {

/// The bytes of a block that move the printing column otherwise than one on; bit i stands for
/// byte i.
struct ColumnMasks {
  std::uint64_t lineFeeds;
  std::uint64_t carriageReturns;
  std::uint64_t others;  // tabs, backspaces and Ctrl-Z
};

/// 64 bytes from bytes (which must stay readable while the block is used). In a mask, bit i
/// stands for byte i.
template <InstructionSet kSet>
struct Block64;

/// How many times one byte value stood in the blocks added: a count per byte lane, so that a
/// block costs no mask; at most kMaxBlocks blocks between two totals, and at most two values
/// added a block (in different bytes).
template <InstructionSet kSet>
class ByteTally;

/// Two byte values for holdsEither, which answers wrongly for others: below 128, and with low
/// four bits that differ.
template <std::uint8_t kA, std::uint8_t kB>
struct DistinctLowBits {
  static_assert(kA < 128 && kB < 128, "holdsEither takes values below 128");
  static_assert((kA & 15) != (kB & 15), "holdsEither takes values whose low four bits differ");
};

/// What the Block64 and the ByteTally of every set offer.
template <InstructionSet kSet>
concept Blocks = requires(const std::uint8_t* bytes, std::uint8_t value, const Block64<kSet>& block,
                          ByteTally<kSet>& tally) {
  Block64<kSet>(bytes);
  // Where value stands.
  { block.mask(value) } -> std::same_as<std::uint64_t>;
  // Whether any of one to three values stands anywhere.
  { block.holdsAny(value) } -> std::same_as<bool>;
  { block.holdsAny(value, value, value) } -> std::same_as<bool>;
  // holdsAny of two values known while compiling, which may be faster.
  { block.holdsEither(DistinctLowBits<'\f', 0x1A>{}) } -> std::same_as<bool>;
  // Where the line feeds, the carriage returns and the other column-moving bytes stand.
  { block.columnMasks() } -> std::same_as<ColumnMasks>;
  ByteTally<kSet>();
  tally.add(block, value);
  // Adds where value stands in block and another value does not stand in the block given second
  // (the 64 bytes that begin one byte earlier), that is, where value follows no such value.
  tally.addUnlessAfter(block, value, block, value);
  { tally.total() } -> std::same_as<std::uint64_t>;
  { ByteTally<kSet>::kMaxBlocks } -> std::convertible_to<int>;
};

}  // namespace

#include "block64/avx2.h"
#include "block64/neon.h"
#include "block64/plain.h"
#include "block64/sse2.h"
