#include "longest_line.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::size_t kBlock = 64;

// The width of the current line so far is max(lineWidth, column): the column only grows
// between the steps back (carriage return, backspace), so the highest column is kept only
// there and at the line's end.
struct ScanState {
  std::uint32_t column = 0;
  std::uint32_t lineWidth = 0;
  std::uint32_t longest = 0;
  std::uint32_t lineFeedColumns = 1;
  bool atLineStart = true;           // a Ctrl-Z here ends the scan
  bool afterCarriageReturn = false;  // the byte before the next one is a carriage return
  // One flag per byte value: plain stores keep the loop free of read-modify-write chains.
  std::array<bool, 256> seen{};
};

inline void endLine(ScanState& s) {
  s.longest = std::max(s.longest, std::max(s.lineWidth, s.column));
  s.column = 0;
  s.lineWidth = 0;
  s.atLineStart = true;
}

// Takes bytes [from, to) one by one until a Ctrl-Z at the start of a line; gives the index it
// stopped at. Every way through a block must agree with this loop.
template <bool kCollect>
std::size_t exactLoop(const std::uint8_t* bytes, std::size_t from, std::size_t to, ScanState& s) {
  for (std::size_t i = from; i < to; ++i) {
    const std::uint8_t b = bytes[i];
    if (s.atLineStart) {
      if (b == kCtrlZ) return i;
      s.atLineStart = false;
    }
    if (s.afterCarriageReturn) {
      s.afterCarriageReturn = false;
      if (kCollect && b != kLineFeed) s.seen[kCarriageReturn] = true;
    }
    if (kCollect && b != kCarriageReturn) s.seen[b] = true;
    switch (b) {
      case kCarriageReturn:
        s.lineWidth = std::max(s.lineWidth, s.column);
        s.column = 0;
        s.afterCarriageReturn = true;
        break;
      case kBackspace:
        s.lineWidth = std::max(s.lineWidth, s.column);
        if (s.column > 0) --s.column;
        break;
      case kTab:
        s.column = (s.column | 7U) + 1;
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

// The bits below bit n.
inline std::uint64_t bitsBelow(std::size_t n) {
  return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The line feed at p of a block ends a line whose bytes since the last step start at `from`;
// `crBefore` tells whether a carriage return stands right before it (not a step of its own).
inline void endLineAtLineFeed(ScanState& s, std::size_t from, std::size_t p,
                              std::uint32_t crBefore) {
  const std::uint32_t reached = s.column + static_cast<std::uint32_t>(p - from) - crBefore;
  const std::uint32_t afterLineFeed =
      crBefore != 0 ? s.lineFeedColumns : reached + s.lineFeedColumns;
  s.longest = std::max(s.longest, std::max(std::max(s.lineWidth, reached), afterLineFeed));
  s.column = 0;
  s.lineWidth = 0;
}

// Enters the byte values of block[0, n) in the set. A carriage return counts only when a byte
// other than a line feed follows it in its line: within the block that is `loneCarriageReturns`
// below n - 1; the last byte's follower is looked at by whoever takes the next byte.
inline void collectBlock(ScanState& s, const std::uint8_t* block, std::size_t n,
                         std::uint64_t loneCarriageReturns, std::uint64_t carriageReturns) {
  const bool carriageReturnSeen = s.seen[kCarriageReturn];
  for (std::size_t i = 0; i < n; ++i)
    s.seen[block[i]] = true;
  s.seen[kCarriageReturn] = carriageReturnSeen || (loneCarriageReturns & bitsBelow(n - 1)) != 0;
  s.afterCarriageReturn = ((carriageReturns >> (n - 1)) & 1) != 0;
}

// Takes bytes [from, to) a block of 64 at a time (the last, shorter one in a copy) until a
// Ctrl-Z at the start of a line; gives the index it stopped at.
template <ScanKind kKind, bool kCollect>
__attribute__((always_inline)) inline std::size_t scanRange(const std::uint8_t* bytes,
                                                            std::size_t from, std::size_t to,
                                                            BlockPaths paths, ScanState& s) {
  if (paths == BlockPaths::exactLoopOnly) return exactLoop<kCollect>(bytes, from, to, s);
  for (std::size_t at = from; at < to; at += kBlock) {
    const std::size_t count = std::min(kBlock, to - at);
    const std::uint8_t* block = bytes + at;
    std::uint8_t copy[kBlock] = {};
    if (count < kBlock) {
      std::memcpy(copy, block, count);
      block = copy;
    }
    ColumnMasks masks = findColumnBytes<kKind>(block);
    const std::uint64_t valid = bitsBelow(count);
    const std::uint64_t lineFeeds = masks.lineFeeds & valid;
    const std::uint64_t carriageReturns = masks.carriageReturns & valid;
    const std::uint64_t others = masks.others & valid;
    const std::uint64_t crBeforeLineFeed = carriageReturns << 1 & lineFeeds;
    const std::uint64_t loneCarriageReturns = carriageReturns & ~(lineFeeds >> 1);
    const bool plainLines = (loneCarriageReturns | others) == 0;
    if (!plainLines && paths != BlockPaths::all) {
      const std::size_t stopped = exactLoop<kCollect>(bytes, at, at + count, s);
      if (stopped < at + count) return stopped;
      continue;
    }
    if (kCollect && s.afterCarriageReturn) {
      s.afterCarriageReturn = false;
      if (block[0] != kLineFeed) s.seen[kCarriageReturn] = true;
    }
    std::size_t stepEnd = 0;  // the bytes of the line since its last step start here
    std::size_t stoppedAt = count;
    if (plainLines) {
      // Only line feeds, and carriage returns right before them: a line is as wide as its bytes.
      for (std::uint64_t ends = lineFeeds; ends != 0; ends &= ends - 1) {
        const auto p = static_cast<std::size_t>(__builtin_ctzll(ends));
        endLineAtLineFeed(s, stepEnd, p, (crBeforeLineFeed >> p) & 1);
        stepEnd = p + 1;
      }
    } else {
      for (std::uint64_t steps = lineFeeds | loneCarriageReturns | others; steps != 0;
           steps &= steps - 1) {
        const auto p = static_cast<std::size_t>(__builtin_ctzll(steps));
        const std::uint8_t b = block[p];
        if (b == kLineFeed) {
          endLineAtLineFeed(s, stepEnd, p, (crBeforeLineFeed >> p) & 1);
          stepEnd = p + 1;
          continue;
        }
        if (b == kCtrlZ) {
          stoppedAt = p;  // the exact loop takes it and the rest of the block
          break;
        }
        s.column += static_cast<std::uint32_t>(p - stepEnd);
        if (b == kTab) {
          s.column = (s.column | 7U) + 1;
        } else {  // a carriage return not followed by a line feed, or a backspace
          s.lineWidth = std::max(s.lineWidth, s.column);
          s.column = b == kCarriageReturn || s.column == 0 ? 0 : s.column - 1;
        }
        stepEnd = p + 1;
      }
    }
    if (stoppedAt > 0) {
      s.column += static_cast<std::uint32_t>(stoppedAt - stepEnd);
      s.atLineStart = ((lineFeeds >> (stoppedAt - 1)) & 1) != 0;
      if (kCollect) collectBlock(s, block, stoppedAt, loneCarriageReturns, carriageReturns);
    }
    if (stoppedAt < count) {
      const std::size_t stopped = exactLoop<kCollect>(bytes, at + stoppedAt, at + count, s);
      if (stopped < at + count) return stopped;
    }
  }
  return to;
}

using RangeScanner = std::size_t (*)(const std::uint8_t* bytes, std::size_t from, std::size_t to,
                                     BlockPaths paths, ScanState& s);

template <bool kCollect>
std::size_t scanPlain(const std::uint8_t* bytes, std::size_t from, std::size_t to, BlockPaths paths,
                      ScanState& s) {
  return scanRange<ScanKind::plain, kCollect>(bytes, from, to, paths, s);
}

#if defined(MARGINEER_X86_MASKS)
template <bool kCollect>
__attribute__((target("sse2"))) std::size_t scanSse2(const std::uint8_t* bytes, std::size_t from,
                                                     std::size_t to, BlockPaths paths,
                                                     ScanState& s) {
  return scanRange<ScanKind::sse2, kCollect>(bytes, from, to, paths, s);
}

template <bool kCollect>
__attribute__((target("avx2,bmi"))) std::size_t scanAvx2(const std::uint8_t* bytes,
                                                         std::size_t from, std::size_t to,
                                                         BlockPaths paths, ScanState& s) {
  return scanRange<ScanKind::avx2, kCollect>(bytes, from, to, paths, s);
}
#endif

template <bool kCollect>
RangeScanner scannerFor(ScanKind kind) {
#if defined(MARGINEER_X86_MASKS)
  if (kind == ScanKind::avx2) return scanAvx2<kCollect>;
  if (kind == ScanKind::sse2) return scanSse2<kCollect>;
#endif
  (void)kind;
  return scanPlain<kCollect>;
}

}  // namespace

std::uint32_t findLongestLineWith(ScanKind kind, BlockPaths paths, const std::uint8_t* bytes,
                                  std::size_t size, CharSet* seenChars, LineFeedWidth lineFeed,
                                  ScanProgress* progress) {
  ScanState state;
  state.lineFeedColumns = lineFeed == LineFeedWidth::oneColumn ? 1 : 0;
  const RangeScanner scan = seenChars != nullptr ? scannerFor<true>(kind) : scannerFor<false>(kind);
  const std::size_t dotStep = progress != nullptr ? progress->dotStep : 0;
  std::size_t written = 0;
  if (dotStep == 0) {
    scan(bytes, 0, size, paths, state);
  } else {
    for (std::size_t from = 0; from < size;) {
      const std::size_t nextDot = (from / dotStep + 1) * dotStep;
      const std::size_t to = nextDot < size ? nextDot : size;
      if (scan(bytes, from, to, paths, state) < to) break;
      if (to % dotStep == 0) {
        progress->writeDot(progress->context);
        ++written;
      }
      from = to;
    }
  }
  state.longest = std::max(state.longest, std::max(state.lineWidth, state.column));
  if (seenChars != nullptr) {
    seenChars->makeEmpty();
    for (int v = 0; v < 256; ++v) {
      if (state.seen[static_cast<std::size_t>(v)]) seenChars->add(static_cast<std::uint8_t>(v));
    }
  }
  if (progress != nullptr) progress->dotsWritten = written;
  return state.longest;
}

std::uint32_t findLongestLine(const std::uint8_t* bytes, std::size_t size, CharSet* seenChars,
                              LineFeedWidth lineFeed, ScanProgress* progress) {
  static const ScanKind kKind = bestScanKind();
  return findLongestLineWith(kKind, BlockPaths::all, bytes, size, seenChars, lineFeed, progress);
}
