// The search of one buffer by the line model of line_scanner.h, for one instruction set.
//
// Blocks are searched 64 bytes at a time. A block without form feed and Ctrl-Z only adds the
// count of its line ends. Once only a line's end matters (its form feed has been seen, or it has
// passed 255 characters), blocks without a line end (or a Ctrl-Z) are passed over. A block with
// form feeds has all its lines dealt with at once, in 64-bit masks. Where a line starts is worked
// out only where it matters (a form feed in a line that began before the block, a Ctrl-Z, the end
// of a buffer), by looking back at most 256 bytes. The exact path takes every line end and form
// feed one at a time, for the tests.
//
// Only line_scanner_units.cpp includes this, compiled once for each set by
// add_instruction_set_units: what it holds has internal linkage, so that each keeps its own copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "block64.h"
#include "instruction_set.h"
#include "line_scanner.h"

namespace {

// The pairs of bytes that a block is asked about at once (holdsEither).
constexpr DistinctLowBits<'\f', '\x1a'> kFormFeedOrCtrlZ{};
constexpr DistinctLowBits<'\r', '\x1a'> kCarriageReturnOrCtrlZ{};

// Lines not told to the sink yet: some lines with a form feed, then some without.
struct Pending {
  std::uint64_t formFeedLines = 0;
  std::uint64_t plainLines = 0;
};

// Given a copy, so that the scan's own stays out of reach of the sink.
void tell(LineSink sink, Pending pending) {
  // A buffer of 2^32 bytes and more could hold more lines than one call takes.
  for (; pending.formFeedLines > UINT32_MAX; pending.formFeedLines -= UINT32_MAX)
    sink.formFeedLines(sink.target, UINT32_MAX);
  if (pending.formFeedLines > 0) {
    sink.formFeedLines(sink.target, static_cast<std::uint32_t>(pending.formFeedLines));
  }
  for (; pending.plainLines > UINT32_MAX; pending.plainLines -= UINT32_MAX)
    sink.plainLines(sink.target, UINT32_MAX);
  if (pending.plainLines > 0) {
    sink.plainLines(sink.target, static_cast<std::uint32_t>(pending.plainLines));
  }
}

// Out of line, so that the loops that meet it keep the scan's values in registers.
__attribute__((noinline, cold)) void tellOutOfLine(LineSink sink, Pending pending) {
  tell(sink, pending);
}

// Bits at and above bit `from` (0 to 63).
std::uint64_t fromBit(std::int64_t from) {
  return ~std::uint64_t{0} << from;
}

std::uint64_t countOf(std::uint64_t mask) {
  return static_cast<std::uint64_t>(__builtin_popcountll(mask));
}

// The scan's state while it searches one buffer: the scanner's, copied in at the start and out at
// the end, and what holds only within the buffer. A local value of run(); the fast path's loops
// (one run a buffer) and each exact step work on a copy of their own, so that no call out of
// line is given the address of the one the loops hold, which they then keep in registers.
struct Cursor {
  // line.lineStart is the start of the line that holds offset knownUpTo - 1 of the buffer (or,
  // at 0, of the line the buffer begins in); the fast path leaves both alone, so that blocks
  // after knownUpTo can hold line ends.
  LineScanState line;
  std::int64_t knownUpTo = 0;
  Pending pending;  // told to the sink in batches
  // Where the fast path stands between blocks: whether the block before ends with a carriage
  // return, and its line ends (0 where not known).
  bool blockAfterCarriageReturn = false;
  std::uint64_t endsBefore = 0;
};

// One search of a buffer: the buffer, and the steps that look inside its blocks.
template <InstructionSet kSet, bool kLineFeedEnds, ScanPath kPath>
class BufferScan {
 public:
  using Block = Block64<kSet>;
  using Tally = ByteTally<kSet>;

  BufferScan(const LineScanState& state, const std::uint8_t* data, std::size_t size, LineSink sink)
      : data_(data),
        size_(static_cast<std::int64_t>(size)),
        fullBlocks_(size_ & ~std::int64_t{63}),
        base_(state.offset),
        carriageReturnBefore_(state.afterCarriageReturn),
        sink_(sink),
        start_(state) {}

  // Searches the buffer; gives the state after it.
  LineScanState run() {
    if (size_ == 0) return start_;
    Cursor c;
    c.line = start_;
    // The line feed of a carriage return that ended the last buffer.
    if (carriageReturnBefore_ && data_[0] == '\n') ++c.line.lineStart;
    // The last bytes are looked at as a block padded with bytes that mean nothing to the model.
    alignas(64) std::uint8_t last[64] = {};
    for (std::int64_t i = fullBlocks_; i < size_; ++i)
      last[i - fullBlocks_] = data_[i];
    last_ = last;

    bool going = true;
    for (std::int64_t at = 0; going && at < fullBlocks_; at += 64) {
      if constexpr (kPath == ScanPath::fast) {
        at = countLines(c, at);
        if (at == fullBlocks_) break;
      }
      // A copy for the exact step, which stays out of line.
      Cursor exact = c;
      going = eachEvent(exact, at, Block(data_ + at));
      c = exact;
    }
    if (going && fullBlocks_ < size_) {
      Cursor exact = c;
      going = eachEvent(exact, fullBlocks_, Block(last));
      c = exact;
    }
    if (going && !c.line.skippingToLineEnd && c.knownUpTo < size_) {
      c.line.lineStart = lineStartBefore(size_, c.knownUpTo, c.line.lineStart);
    }
    tell(sink_, c.pending);
    c.line.offset = base_ + size_;
    c.line.afterCarriageReturn = data_[size_ - 1] == '\r';
    c.line.ended = !going;
    return c.line;
  }

 private:
  // The 64 bytes of the block at `at`: the buffer's own, or the padded last ones.
  const std::uint8_t* bytesAt(std::int64_t at) const {
    return at < fullBlocks_ ? data_ + at : last_;
  }

  // Whether the byte before the block at `at` is a carriage return.
  bool carriageReturnBeforeBlock(std::int64_t at) const {
    return at > 0 ? data_[at - 1] == '\r' : carriageReturnBefore_;
  }

  // The line ends of a block whose carriage returns are `returns`: those, and with line feeds as
  // line ends the line feeds that follow no carriage return.
  static std::uint64_t lineEnds(const Block& bytes, std::uint64_t returns,
                                bool carriageReturnBefore) {
    if constexpr (kLineFeedEnds) {
      const std::uint64_t afterReturns = returns << 1 | std::uint64_t{carriageReturnBefore};
      return returns | (bytes.mask('\n') & ~afterReturns);
    } else {
      (void)bytes;
      (void)carriageReturnBefore;
      return returns;
    }
  }

  static std::uint64_t lineEnds(const Block& bytes, bool carriageReturnBefore) {
    return lineEnds(bytes, bytes.mask('\r'), carriageReturnBefore);
  }

  // The file offset of the first character after the line end at `at` (block offset) + bit.
  std::int64_t lineStartAfter(std::int64_t at, int bit) const {
    const std::int64_t next = at + bit + 1;
    const bool lineFeedTaken = data_[at + bit] == '\r' && next < size_ && data_[next] == '\n';
    return base_ + next + (lineFeedTaken ? 1 : 0);
  }

  // Where the line that holds offset `pos` of the buffer starts, when no line end stands between
  // the block of pos and pos: looks back block by block to the last line end, as far as the line
  // start is known already (`lineStart`, of the line that holds offset knownUpTo - 1), or 256
  // bytes, after which the line is too long for its start to matter.
  std::int64_t lineStartBefore(std::int64_t pos, std::int64_t knownUpTo,
                               std::int64_t lineStart) const {
    for (std::int64_t at = (pos - 1) & ~std::int64_t{63}; at >= knownUpTo; at -= 64) {
      std::uint64_t ends = lineEnds(Block(bytesAt(at)), carriageReturnBeforeBlock(at));
      if (pos - at < 64) ends &= ~fromBit(pos - at);
      if (ends != 0) return lineStartAfter(at, 63 - __builtin_clzll(ends));
      if (at + 256 <= pos) return base_ + pos - 256;
    }
    return lineStart;
  }

  void formFeedLine(Cursor& c) const {
    if (__builtin_expect(c.pending.plainLines > 0, 0)) {
      tellOutOfLine(sink_, c.pending);
      c.pending = {};
    }
    ++c.pending.formFeedLines;
  }

  // A line skipped to its end (after a form feed or its last character kept) has ended.
  void endSkippedLine(Cursor& c) const {
    if (c.line.lineHasFormFeed) {
      formFeedLine(c);
    } else {
      ++c.pending.plainLines;
    }
    c.line.skippingToLineEnd = false;
    c.line.lineHasFormFeed = false;
  }

  // The fast path: blocks without Ctrl-Z. A block without form feed adds the count of its line
  // ends; inside a line of which only the end matters, a block without line end is passed over;
  // both in loops of their own. The other blocks have all their lines dealt with at once.
  // Gives the block of the first Ctrl-Z, or the end of the whole blocks.
  std::int64_t countLines(Cursor& cursor, std::int64_t at) const {
    Cursor c = cursor;  // the loops' own, written back when they end
    c.blockAfterCarriageReturn = carriageReturnBeforeBlock(at);
    c.endsBefore = 0;
    bool ctrlZ = false;
    while (!ctrlZ && at < fullBlocks_) {
      if (!c.line.skippingToLineEnd) {
        const std::int64_t start = at;
        std::uint64_t lines = 0;
        if (kLineFeedEnds && at == 0) {
          // The first block's line feeds may follow a carriage return of the buffer before.
          const Block bytes(data_);
          if (!bytes.holdsEither(kFormFeedOrCtrlZ)) {
            lines += countOf(lineEnds(bytes, bytes.mask('\r'), carriageReturnBefore_));
            at = 64;
          }
        }
        for (bool more = at < fullBlocks_; more;) {
          // Counted in 8-bit lanes, totalled before they can overflow.
          const std::int64_t end = std::min(fullBlocks_, at + std::int64_t{64} * Tally::kMaxBlocks);
          Tally tally;
          for (; at < end; at += 64) {
            const Block bytes(data_ + at);
            if (bytes.holdsEither(kFormFeedOrCtrlZ)) break;
            if constexpr (kLineFeedEnds) {
              // The carriage returns, and the line feeds with no carriage return before them.
              tally.add(bytes, '\r');
              tally.addUnlessAfter(bytes, '\n', Block(data_ + at - 1), '\r');
            } else {
              tally.add(bytes, '\r');
            }
          }
          lines += tally.total();
          more = at == end && at < fullBlocks_;
        }
        c.pending.plainLines += lines;
        if (at > start) {
          c.blockAfterCarriageReturn = data_[at - 1] == '\r';
          c.endsBefore = lineEnds(Block(data_ + at - 64), carriageReturnBeforeBlock(at - 64));
        }
      } else {
        for (; at < fullBlocks_; at += 64) {
          const Block bytes(data_ + at);
          if (kLineFeedEnds ? bytes.holdsAny('\r', '\n', '\x1a')
                            : bytes.holdsEither(kCarriageReturnOrCtrlZ)) {
            break;
          }
          // No carriage return here, so none before the next block either.
          c.blockAfterCarriageReturn = false;
          c.endsBefore = 0;
        }
      }
      // Then the blocks that need a look inside, for as long as they come one after another.
      for (; at < fullBlocks_; at += 64) {
        if (at + 128 <= fullBlocks_ && formFeedPair(c, at)) {
          at += 64;
          continue;
        }
        const Block bytes(data_ + at);
        if (!c.line.skippingToLineEnd && !bytes.holdsEither(kFormFeedOrCtrlZ)) break;
        if (bytes.holdsAny('\x1a')) {
          ctrlZ = true;
          break;
        }
        const std::uint64_t returns = bytes.mask('\r');
        const std::uint64_t ends = lineEnds(bytes, returns, c.blockAfterCarriageReturn);
        c.blockAfterCarriageReturn = (returns >> 63) != 0;
        if (c.line.skippingToLineEnd && ends == 0) {
          // Only a line feed that a carriage return before the block took.
          c.endsBefore = 0;
          at += 64;
          break;
        }
        formFeedBlock(c, at, ends, bytes.mask('\f'));
        c.endsBefore = ends;
      }
    }
    cursor = c;
    return at;
  }

  // Two blocks at once where they close lines and every one holds a form feed, as in text with
  // a form feed on every line; false, having changed nothing, for any other two. The line that runs
  // into them must hold a form feed already, or have begun in the block before, so that every
  // form feed of theirs stands among its line's first 192 characters.
  bool formFeedPair(Cursor& c, std::int64_t at) const {
    if (c.pending.plainLines != 0) return false;
    if (c.line.skippingToLineEnd ? !c.line.lineHasFormFeed : c.endsBefore == 0) return false;
    const Block first(data_ + at);
    const Block second(data_ + at + 64);
    if (first.holdsAny('\x1a') || second.holdsAny('\x1a')) return false;
    const std::uint64_t returns = first.mask('\r');
    const std::uint64_t ends = lineEnds(first, returns, c.blockAfterCarriageReturn);
    const std::uint64_t secondReturns = second.mask('\r');
    const std::uint64_t secondEnds = lineEnds(second, secondReturns, (returns >> 63) != 0);
    if ((ends | secondEnds) == 0) return false;  // left to the loops that pass such blocks over
    // As in formFeedBlock, over 128 bits: the carry of the first half goes on into the second.
    std::uint64_t sum = 0;
    std::uint64_t secondSum = 0;
    bool carry = __builtin_add_overflow(~ends, first.mask('\f'), &sum);
    carry |= __builtin_add_overflow(sum, std::uint64_t{c.line.skippingToLineEnd}, &sum);
    bool open = __builtin_add_overflow(~secondEnds, second.mask('\f'), &secondSum);
    open |= __builtin_add_overflow(secondSum, std::uint64_t{carry}, &secondSum);
    if ((sum & ends) != ends || (secondSum & secondEnds) != secondEnds) return false;
    c.pending.formFeedLines += countOf(ends) + countOf(secondEnds);
    c.line.skippingToLineEnd = c.line.lineHasFormFeed = open;
    c.blockAfterCarriageReturn = (secondReturns >> 63) != 0;
    c.endsBefore = secondEnds;
    return true;
  }

  // A block without Ctrl-Z that holds a form feed, or the end of a line of which only the end
  // matters: all its lines at once.
  void formFeedBlock(Cursor& c, std::int64_t at, std::uint64_t ends,
                     std::uint64_t formFeeds) const {
    std::uint64_t left = ~std::uint64_t{0};                // the bits not dealt with yet
    const std::uint64_t upToFirstEnd = ends ^ (ends - 1);  // all bits when there is no end
    if (c.line.skippingToLineEnd) {
      if (c.line.lineHasFormFeed) {
        formFeedLine(c);
      } else {
        ++c.pending.plainLines;
      }
      c.line.skippingToLineEnd = false;
      left = ~upToFirstEnd;
    } else if (const std::uint64_t early = formFeeds & upToFirstEnd; early != 0) {
      const bool seen =
          c.endsBefore != 0 ||
          base_ + at + __builtin_ctzll(early) - lineStartBefore(at, c.knownUpTo, c.line.lineStart) <
              LineScanner::kCharactersLookedAt;
      if (ends == 0) {
        c.line.skippingToLineEnd = true;
        c.line.lineHasFormFeed = seen;
        return;
      }
      if (seen) {
        formFeedLine(c);
      } else {
        ++c.pending.plainLines;
      }
      left = ~upToFirstEnd;
    }
    std::uint64_t endsLeft = ends & left;
    std::uint64_t sum = 0;
    if (__builtin_add_overflow(~endsLeft, formFeeds & left, &sum)) {
      c.line.skippingToLineEnd = true;
      c.line.lineHasFormFeed = true;
    }
    for (std::uint64_t closing = sum & endsLeft; closing != 0; closing &= closing - 1) {
      const std::uint64_t below = (closing & (~closing + 1)) - 1;
      c.pending.plainLines += countOf(endsLeft & below);
      formFeedLine(c);
      endsLeft &= ~below << 1;
    }
    c.pending.plainLines += countOf(endsLeft);
  }

  // The exact path: every line end, form feed and Ctrl-Z of the block at `at`, one at a time;
  // false at a Ctrl-Z.
  bool eachEvent(Cursor& c, std::int64_t at, const Block& bytes) const {
    const std::uint64_t ends = lineEnds(bytes, carriageReturnBeforeBlock(at));
    const std::uint64_t formFeeds = bytes.mask('\f');
    const std::uint64_t ctrlZ = bytes.mask('\x1a');
    bool startKnown = c.knownUpTo == at;
    std::int64_t from = 0;
    while (from < 64) {
      const std::uint64_t left = fromBit(from);
      if (c.line.skippingToLineEnd) {
        const std::uint64_t stops = (ends | ctrlZ) & left;
        if (stops == 0) break;
        const int bit = __builtin_ctzll(stops);
        endSkippedLine(c);
        if ((ctrlZ >> bit) & 1) return false;
        c.line.lineStart = lineStartAfter(at, bit);
        startKnown = true;
        from = bit + 1;
        continue;
      }
      const std::uint64_t stops = (formFeeds | ctrlZ) & left;
      const std::uint64_t endsLeft = ends & left;
      if (stops == 0) {
        c.pending.plainLines += countOf(endsLeft);
        if (endsLeft != 0) {
          c.line.lineStart = lineStartAfter(at, 63 - __builtin_clzll(endsLeft));
          startKnown = true;
        }
        break;
      }
      const int bit = __builtin_ctzll(stops);
      const std::uint64_t endsBefore = endsLeft & ~fromBit(bit);
      c.pending.plainLines += countOf(endsBefore);
      if (endsBefore != 0) {
        c.line.lineStart = lineStartAfter(at, 63 - __builtin_clzll(endsBefore));
      } else if (!startKnown) {
        c.line.lineStart = lineStartBefore(at, c.knownUpTo, c.line.lineStart);
      }
      startKnown = true;
      const std::int64_t pos = base_ + at + bit;
      if ((ctrlZ >> bit) & 1) {
        if (pos > c.line.lineStart) ++c.pending.plainLines;
        return false;
      }
      // A form feed: the first this line shows, seen when among the characters looked at.
      c.line.skippingToLineEnd = true;
      c.line.lineHasFormFeed = pos - c.line.lineStart < LineScanner::kCharactersLookedAt;
      from = bit + 1;
    }
    if (startKnown) c.knownUpTo = at + 64;
    return true;
  }

  const std::uint8_t* const data_;
  const std::int64_t size_;
  const std::int64_t fullBlocks_;    // the bytes of the buffer that fill whole blocks
  const std::int64_t base_;          // file offset of data_[0]
  const bool carriageReturnBefore_;  // the buffer before ended with a carriage return
  const LineSink sink_;
  const std::uint8_t* last_ = nullptr;  // the padded bytes after the whole blocks
  const LineScanState start_;           // the scanner's state before the buffer
};

// One buffer with the line-end rule and the path fixed: a function of its own for each, so that
// none shares its registers with the loops of another.
template <InstructionSet kSet, bool kLineFeedEnds, ScanPath kPath>
__attribute__((noinline)) LineScanState scanWith(const LineScanState& state,
                                                 const std::uint8_t* data, std::size_t size,
                                                 LineSink sink) {
  return BufferScan<kSet, kLineFeedEnds, kPath>(state, data, size, sink).run();
}

// The kernel's entry (kernelFor): searchBuffer for kSet.
template <InstructionSet kSet>
bool kernelBody(const BufferSearch& search) {
  LineScanState& state = *search.state;
  if (state.ended) return false;
  const std::uint8_t* const data = search.data;
  const std::size_t size = search.size;
  const LineSink sink = search.sink;
  if (search.path == ScanPath::exact) {
    state = search.lineFeedsEndLines
                ? scanWith<kSet, true, ScanPath::exact>(state, data, size, sink)
                : scanWith<kSet, false, ScanPath::exact>(state, data, size, sink);
  } else {
    state = search.lineFeedsEndLines
                ? scanWith<kSet, true, ScanPath::fast>(state, data, size, sink)
                : scanWith<kSet, false, ScanPath::fast>(state, data, size, sink);
  }
  return !state.ended;
}

}  // namespace
