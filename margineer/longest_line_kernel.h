// The longest-line scan for one instruction set: findLongestLineWith's work.
//
// Only longest_line_units.cpp includes this, compiled once for each set by
// add_instruction_set_units: what it holds has internal linkage, so that each keeps its own copy.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>

#include "block64.h"
#include "column_rules.h"
#include "instruction_set.h"
#include "longest_line.h"

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::size_t kBlock = 64;

// The widest line is the highest column reached anywhere: the column only grows between the
// steps back (carriage return, backspace) and the line ends, so it is looked at only there.
struct LineState {
  std::uint32_t column = 0;
  std::uint32_t longest = 0;
  std::uint32_t lineFeedColumns = 1;
  bool atLineStart = true;           // a Ctrl-Z here ends the scan
  bool afterCarriageReturn = false;  // the byte before the next one is a carriage return
};

// One flag per byte value: plain stores keep the loop free of read-modify-write chains.
using SeenBytes = std::array<bool, 256>;

struct ScanState {
  LineState line;
  SeenBytes seen{};
};

inline void endLine(LineState& s) {
  s.longest = std::max(s.longest, s.column);
  s.column = 0;
  s.atLineStart = true;
}

// Takes bytes [from, to) one by one until a Ctrl-Z at the start of a line; gives the index it
// stopped at. Every way through a block must agree with this loop.
template <bool kCollect>
std::size_t exactLoop(const std::uint8_t* bytes, std::size_t from, std::size_t to, LineState& s,
                      SeenBytes& seen) {
  for (std::size_t i = from; i < to; ++i) {
    const std::uint8_t b = bytes[i];
    if (s.atLineStart) {
      if (b == kCtrlZ) return i;
      s.atLineStart = false;
    }
    if (s.afterCarriageReturn) {
      s.afterCarriageReturn = false;
      if (kCollect && b != kLineFeed) seen[kCarriageReturn] = true;
    }
    if (kCollect && b != kCarriageReturn) seen[b] = true;
    switch (b) {
      case kCarriageReturn:
        s.longest = std::max(s.longest, s.column);
        s.column = columnAfterCarriageReturn(s.column);
        s.afterCarriageReturn = true;
        break;
      case kBackspace:
        s.longest = std::max(s.longest, s.column);
        s.column = columnAfterBackspace(s.column);
        break;
      case kTab:
        s.column = columnAfterTab(s.column);
        break;
      case kLineFeed:
        s.column += s.lineFeedColumns;
        endLine(s);
        break;
      case kCtrlZ:
        endLine(s);
        break;
      default:
        ++s.column;
        break;
    }
  }
  return to;
}

// The bits below bit n (n below 64).
inline std::uint64_t bitsBelow(std::size_t n) {
  return (std::uint64_t{1} << n) - 1;
}

// Enters the byte values of block[0, n) in the set. A carriage return counts only when a byte
// other than a line feed follows it in its line: within the block that is `loneCarriageReturns`
// below n - 1; the last byte's follower is looked at by whoever takes the next byte.
inline void collectBlock(LineState& s, SeenBytes& seen, const std::uint8_t* block, std::size_t n,
                         std::uint64_t loneCarriageReturns, std::uint64_t carriageReturns) {
  const bool carriageReturnSeen = seen[kCarriageReturn];
  for (std::size_t i = 0; i < n; ++i)
    seen[block[i]] = true;
  seen[kCarriageReturn] = carriageReturnSeen || (loneCarriageReturns & bitsBelow(n - 1)) != 0;
  s.afterCarriageReturn = ((carriageReturns >> (n - 1)) & 1) != 0;
}

// Where the faster ways through the blocks keep the line: the column before byte p of the
// block is p - lineStart, and `longest` is the highest column reached so far.
struct BlockLine {
  std::int64_t lineStart;
  std::uint32_t longest;
};

// The faster ways through block[0, count) (count 1 to 64; the masks hold no bit from count
// on): gives how many of its bytes they took. The exact loop takes the rest: the whole block
// when `paths` leaves it to it, the bytes from a Ctrl-Z on otherwise.
template <bool kCollect, std::uint32_t kLineFeedColumns>
inline std::size_t takeBlock(const std::uint8_t* block, std::size_t count, const ColumnMasks& masks,
                             BlockPaths paths, BlockLine& line, LineState& s, SeenBytes& seen) {
  const std::uint64_t lineFeeds = masks.lineFeeds;
  const std::uint64_t carriageReturns = masks.carriageReturns;
  const std::uint64_t crBeforeLineFeed = carriageReturns << 1 & lineFeeds;
  const std::uint64_t loneCarriageReturns = carriageReturns & ~(lineFeeds >> 1);
  const bool plainLines = (loneCarriageReturns | masks.others) == 0;
  if (!plainLines && paths != BlockPaths::all) return 0;
  if (kCollect && s.afterCarriageReturn) {
    s.afterCarriageReturn = false;
    if (block[0] != kLineFeed) seen[kCarriageReturn] = true;
  }
  // A line that a line feed ends is as wide as its bytes before a carriage return right before
  // the line feed, or else as its bytes before the line feed and the line feed's own column;
  // and it reaches the line feed's column at its end in any case (taken once for all the line
  // feeds of the block), even when it is empty.
  auto endLineAt = [&](std::int64_t p, std::int64_t column) {
    const auto crBefore = static_cast<std::int64_t>((crBeforeLineFeed >> p) & 1);
    const std::int64_t width = column + kLineFeedColumns - (crBefore << kLineFeedColumns);
    line.longest = std::max(line.longest, static_cast<std::uint32_t>(width));
    line.lineStart = p + 1;
  };
  std::size_t taken = count;
  if (plainLines) {
    // Only line feeds, and carriage returns right before them: a line is as wide as its bytes.
    for (std::uint64_t ends = lineFeeds; ends != 0; ends &= ends - 1) {
      const std::int64_t p = __builtin_ctzll(ends);
      endLineAt(p, p - line.lineStart);
    }
    if (lineFeeds != 0) line.longest = std::max(line.longest, kLineFeedColumns);
  } else {
    for (std::uint64_t steps = lineFeeds | loneCarriageReturns | masks.others; steps != 0;
         steps &= steps - 1) {
      const std::int64_t p = __builtin_ctzll(steps);
      const std::int64_t column = p - line.lineStart;
      const std::uint8_t b = block[p];
      if (b == kLineFeed) {
        endLineAt(p, column);
      } else if (b == kTab) {
        line.lineStart = p + 1 - columnAfterTab(column);
      } else if (b == kCtrlZ) {
        taken = static_cast<std::size_t>(p);
        break;
      } else {  // a carriage return not followed by a line feed, or a backspace
        line.longest = std::max(line.longest, static_cast<std::uint32_t>(column));
        line.lineStart = p + 1 -
                         (b == kCarriageReturn ? columnAfterCarriageReturn(column)
                                               : columnAfterBackspace(column));
      }
    }
    const std::uint64_t feedsTaken = taken < 64 ? lineFeeds & bitsBelow(taken) : lineFeeds;
    if (feedsTaken != 0) line.longest = std::max(line.longest, kLineFeedColumns);
  }
  if (kCollect && taken > 0) {
    collectBlock(s, seen, block, taken, loneCarriageReturns, carriageReturns);
  }
  return taken;
}

// Takes bytes [from, to) a block of 64 at a time (the last, shorter one in a copy) until a
// Ctrl-Z at the start of a line; gives the index it stopped at.
template <InstructionSet kSet, bool kCollect, std::uint32_t kLineFeedColumns>
inline std::size_t scanRange(const std::uint8_t* bytes, std::size_t from, std::size_t to,
                             BlockPaths paths, ScanState& state) {
  LineState& s = state.line;
  if (paths == BlockPaths::exactLoopOnly) {
    return exactLoop<kCollect>(bytes, from, to, s, state.seen);
  }
  BlockLine line{-static_cast<std::int64_t>(s.column), s.longest};
  bool blockTookLast = false;  // the last byte taken was taken by a faster way
  // Brings s up to date before bytes[next], the block's line starting at `at`. The faster ways
  // take no Ctrl-Z, so a line has ended just before when that byte is a line feed.
  auto settle = [&](std::size_t at, std::size_t next) {
    if (blockTookLast) s.atLineStart = bytes[next - 1] == kLineFeed;
    s.column = static_cast<std::uint32_t>(static_cast<std::int64_t>(next - at) - line.lineStart);
    s.longest = line.longest;
  };
  // The exact loop from bytes[at + taken] to bytes[end]; gives where it stopped.
  auto exactFrom = [&](std::size_t at, std::size_t taken, std::size_t end) {
    blockTookLast = blockTookLast || taken > 0;
    settle(at, at + taken);
    blockTookLast = false;
    const std::size_t stopped = exactLoop<kCollect>(bytes, at + taken, end, s, state.seen);
    line.lineStart = static_cast<std::int64_t>(end - at) - static_cast<std::int64_t>(s.column);
    line.longest = s.longest;
    return stopped;
  };
  // One call of takeBlock for all blocks, the last, shorter one in a copy, so that the compiler
  // inlines it into the loop.
  std::uint8_t copy[kBlock];
  std::size_t at = from;
  for (; at < to; at += kBlock, line.lineStart -= kBlock) {
    const std::uint8_t* block = bytes + at;
    std::size_t count = kBlock;
    ColumnMasks masks;
    if (__builtin_expect(at + kBlock <= to, 1)) {
      masks = Block64<kSet>(block).columnMasks();
    } else {
      count = to - at;
      std::memset(copy, 0, kBlock);
      std::memcpy(copy, block, count);
      block = copy;
      masks = Block64<kSet>(copy).columnMasks();
      masks.lineFeeds &= bitsBelow(count);
      masks.carriageReturns &= bitsBelow(count);
      masks.others &= bitsBelow(count);
    }
    const std::size_t taken =
        takeBlock<kCollect, kLineFeedColumns>(block, count, masks, paths, line, s, state.seen);
    if (taken == count) {
      blockTookLast = true;
      continue;
    }
    const std::size_t stopped = exactFrom(at, taken, at + count);
    if (stopped < at + count) return stopped;
  }
  if (at > from) {
    // Back to the start of the last block, which line.lineStart is counted from again.
    at -= kBlock;
    line.lineStart += kBlock;
  }
  settle(at, to);
  return to;
}

// findLongestLineWith for kSet: the scan of every range between two progress dots, with the
// byte set and the line feed's width as template arguments.
template <InstructionSet kSet, bool kCollect, std::uint32_t kLineFeedColumns>
std::uint32_t measure(const LongestLineScan& scan) {
  const BlockPaths paths = scan.paths;
  const std::uint8_t* const bytes = scan.bytes;
  const std::size_t size = scan.size;
  ScanProgress* const progress = scan.progress;
  ScanState state;
  state.line.lineFeedColumns = kLineFeedColumns;
  const std::size_t dotStep = progress != nullptr ? progress->dotStep : 0;
  std::size_t written = 0;
  if (dotStep == 0) {
    scanRange<kSet, kCollect, kLineFeedColumns>(bytes, 0, size, paths, state);
  } else {
    for (std::size_t from = 0; from < size;) {
      const std::size_t nextDot = (from / dotStep + 1) * dotStep;
      const std::size_t to = nextDot < size ? nextDot : size;
      if (scanRange<kSet, kCollect, kLineFeedColumns>(bytes, from, to, paths, state) < to) break;
      if (to % dotStep == 0) {
        progress->writeDot(progress->context);
        ++written;
      }
      from = to;
    }
  }
  const std::uint32_t longest = std::max(state.line.longest, state.line.column);
  if (kCollect) {
    scan.seenChars->makeEmpty();
    for (int v = 0; v < 256; ++v) {
      if (state.seen[static_cast<std::size_t>(v)]) {
        scan.seenChars->add(static_cast<std::uint8_t>(v));
      }
    }
  }
  if (progress != nullptr) progress->dotsWritten = written;
  return longest;
}

// The kernel's entry (kernelFor): the line feed's width and whether the byte set is wanted
// made template arguments.
template <InstructionSet kSet>
std::uint32_t kernelBody(const LongestLineScan& scan) {
  const bool collect = scan.seenChars != nullptr;
  if (scan.lineFeed == LineFeedWidth::oneColumn) {
    return collect ? measure<kSet, true, 1>(scan) : measure<kSet, false, 1>(scan);
  }
  return collect ? measure<kSet, true, 0>(scan) : measure<kSet, false, 0>(scan);
}

}  // namespace
