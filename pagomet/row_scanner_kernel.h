// The search of one buffer by the row model of row_scanner.h, for one instruction set.
//
// Blocks are looked at 64 bytes at a time. A block that holds no tab, backspace, form feed,
// Ctrl-Z (nor, with character widths, a byte from 128 up) moves the column by its length at
// once; with a width of 64 or more, the lines that begin and end inside such a block print in
// one row each, so only its first line end and its last matter. Any other block goes to the
// walk's steps (row_walk.h, built once for every set), one line end or such byte at a time.
//
// Only row_scanner_units.cpp includes this, compiled once for each set by
// add_instruction_set_units: what it holds has internal linkage, so that each keeps its own copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "block64.h"
#include "instruction_set.h"
#include "row_scanner.h"
#include "row_walk.h"

namespace {

std::uint64_t rowCountOf(std::uint64_t mask) {
  return static_cast<std::uint64_t>(__builtin_popcountll(mask));
}

// Bits below bit `to` (0 to 64).
std::uint64_t belowBit(int to) {
  return to >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
}

// The bytes from 128 up of a block, by words on every set: only the scan with character widths
// asks, and a block of them is decoded a character at a time anyway.
std::uint64_t highBytesOf(const std::uint8_t* bytes) {
  std::uint64_t m = 0;
  for (int w = 0; w < 8; ++w)
    m |= swar::bitsOf(swar::wordAt(bytes + 8 * w) & swar::kHighs) << (8 * w);
  return m;
}

template <InstructionSet kSet>
class RowScan {
 public:
  using Block = Block64<kSet>;

  explicit RowScan(const RowSearch& search) : lineFeedEnds_(search.lineFeedsEndLines) {
    w_.data = search.data;
    w_.size = static_cast<std::int64_t>(search.size);
    w_.width = search.width;
    w_.last = search.last;
    w_.characterWidths = search.characterWidths;
    w_.unitColumns = search.unitColumns;
    w_.sink = search.sink;
  }

  RowScanState run(const RowScanState& s) {
    const std::int64_t size = w_.size;
    if (size == 0) return s;
    w_.s = s;
    alignas(64) std::uint8_t tail[64] = {};
    const std::int64_t fullBlocks = size & ~std::int64_t{63};
    for (std::int64_t i = fullBlocks; i < size; ++i)
      tail[i - fullBlocks] = w_.data[i];
    bool carriageReturnBefore = w_.s.afterCarriageReturn;
    bool going = true;
    for (std::int64_t at = 0; going && at < size; at += 64) {
      if (w_.width >= 64 && at < fullBlocks) {
        at = quietBlocks(at, fullBlocks, carriageReturnBefore);
        if (at == fullBlocks && fullBlocks == size) break;
      }
      const std::uint8_t* bytes = at < fullBlocks ? w_.data + at : tail;
      const std::uint64_t valid = belowBit(static_cast<int>(size - at < 64 ? size - at : 64));
      const Block block(bytes);
      const std::uint64_t returns = block.mask('\r');
      const std::uint64_t lineFeeds = block.mask('\n');
      const std::uint64_t taken = lineFeeds & (returns << 1 | std::uint64_t{carriageReturnBefore});
      std::uint64_t ends = returns;
      if (lineFeedEnds_) ends |= lineFeeds & ~taken;
      carriageReturnBefore = (returns >> 63) != 0;
      std::uint64_t others = 0;
      if (block.holdsAny('\t', '\b', '\f', '\x1a')) {
        others = block.mask('\t') | block.mask('\b') | block.mask('\f') | block.mask('\x1a');
      }
      if (w_.characterWidths) others |= highBytesOf(bytes);
      const int count = static_cast<int>(rowCountOf(valid));
      going = w_.events(at, bytes, count, (ends | others) & valid, taken & valid);
    }
    w_.tellRows(w_.pendingRows);
    w_.s.afterCarriageReturn = w_.data[size - 1] == '\r';
    w_.s.ended = !going;
    return w_.s;
  }

 private:
  // With character widths, whether the block holds a byte from 128 up.
  bool highBytes(const std::uint8_t* bytes) const {
    if (!w_.characterWidths) return false;
    std::uint64_t high = 0;
    for (int i = 0; i < 8; ++i)
      high |= swar::wordAt(bytes + 8 * i);
    return (high & swar::kHighs) != 0;
  }

  // Whether the block at `from` holds only ordinary bytes and line ends: two lookups that take no
  // mask out of the vectors, both taken, with no branch between.
  bool quiet(const Block& block, std::int64_t from) const {
    const int found = static_cast<int>(block.holdsEither(DistinctLowBits<'\t', '\f'>{})) |
                      static_cast<int>(block.holdsEither(DistinctLowBits<'\b', '\x1a'>{})) |
                      static_cast<int>(highBytes(w_.data + from));
    return found == 0;
  }

  // With a width of 64 or more: the whole blocks from `at` on that hold only ordinary bytes and
  // line ends, in a loop of their own with the state in locals; gives the first other block.
  // Every line that begins and ends inside a block is shorter than the width, so a block's
  // first line end and its last say all; the column may run past the width here, and the rows
  // it passed are taken when its line ends or the loop does. With carriage returns alone as
  // line ends, a line's column counts the line feed that a carriage return may have taken at
  // its start: only a line that looks longer than the width, and the line the loop ends in,
  // look at that byte.
  std::int64_t quietBlocks(std::int64_t at, std::int64_t end, bool& carriageReturnBefore) {
    std::int64_t column = w_.s.column;
    std::int64_t rows = w_.s.rows;
    bool formFeed = w_.s.lineHasFormFeed;
    std::uint64_t pending = w_.pendingRows;
    bool afterReturn = carriageReturnBefore;
    const std::int64_t width = w_.width;
    // Where the line in hand began after a carriage return in the loop, or -1.
    std::int64_t lineStart = afterReturn && w_.s.characters == 0 ? at : -1;
    const auto takenAtStart = [&](std::int64_t start) {
      return start >= 0 && start < w_.size && w_.data[start] == '\n' ? 1 : 0;
    };
    const std::int64_t entry = at;
    const auto step = [&](const Block& block, std::int64_t from) {
      const std::uint64_t returns = block.mask('\r');
      std::uint64_t ends = returns;
      std::uint64_t taken = 0;  // with line feeds as ends: the line feeds taken
      if (lineFeedEnds_) {
        const std::uint64_t lineFeeds = block.mask('\n');
        taken = lineFeeds & (returns << 1 | std::uint64_t{afterReturn});
        ends |= lineFeeds & ~taken;
      }
      afterReturn = (returns >> 63) != 0;
      if (ends == 0) {
        const std::int64_t n = 64 - static_cast<std::int64_t>(taken & 1);
        column += n;
        return;
      }
      // Before the first end, only the block's first byte can be a line feed taken.
      column += __builtin_ctzll(ends) - static_cast<std::int64_t>(taken & 1);
      if (column > width) {
        if (!lineFeedEnds_) column -= takenAtStart(lineStart);
        if (column > width) rows += (column - 1) / width;
      }
      if (__builtin_expect(formFeed, 0)) {
        w_.tellRows(pending + static_cast<std::uint64_t>(rows - 1));
        pending = 0;
        w_.sink.formFeedLines(w_.sink.target, 1);
        formFeed = false;
      } else {
        pending += static_cast<std::uint64_t>(rows);
      }
      pending += rowCountOf(ends) - 1;
      const int lastEnd = 63 - __builtin_clzll(ends);
      column = 63 - lastEnd;
      if (lineFeedEnds_) {
        column -= static_cast<std::int64_t>(lastEnd < 63 && ((taken >> (lastEnd + 1)) & 1));
      }
      lineStart = from + lastEnd + 1;
      rows = 1;
    };
    for (; at < end; at += 64) {
      const Block block(w_.data + at);
      if (!quiet(block, at)) break;
      step(block, at);
    }
    // The characters of the line in hand: all its bytes but a line feed taken at its start.
    std::int64_t characters = w_.s.characters + (at - entry);
    if (lineStart >= 0) {
      const int taken = lineStart < at ? takenAtStart(lineStart) : 0;
      characters = at - lineStart - taken;
      if (!lineFeedEnds_) column -= taken;  // the other way, it was never counted
    }
    if (column > width) {
      const std::int64_t wraps = (column - 1) / width;
      rows += wraps;
      column -= wraps * width;
    }
    w_.s.column = column;
    w_.s.rows = rows;
    w_.s.characters = characters;
    w_.s.lineHasFormFeed = formFeed;
    w_.pendingRows = pending;
    carriageReturnBefore = afterReturn;
    return at;
  }

  RowWalk w_;
  const bool lineFeedEnds_;
};

// The kernel's entry (kernelFor): searchRows for kSet.
template <InstructionSet kSet>
bool kernelBody(const RowSearch& search) {
  RowScanState& state = *search.state;
  if (state.ended) return false;
  state = RowScan<kSet>(search).run(state);
  return !state.ended;
}

}  // namespace
