// The text-line model of pagomet, fed a block at a time.
//
// A carriage return ends a line, and one line feed right after it is consumed with it; any other
// line feed is an ordinary character, unless line feeds are asked to end lines too (then a lone
// line feed ends one, and carriage return plus line feed is still one line end). A Ctrl-Z ends
// the text (and the line it stands in); so does the end of the file. Of a line only its first
// 255 characters are looked at, so a form feed further on is not seen.
//
// Blocks are searched 64 bytes at a time. A block without form feed and Ctrl-Z only adds the
// count of its line ends. Once a line's form feed has been seen, or the line has passed 255
// characters, nothing but its end (or a Ctrl-Z) matters until it ends, so blocks without one
// are passed over. A block with form feeds has all its lines dealt with at once, in 64-bit
// masks. Where a line starts is worked out only where it matters (a form feed in a line that
// began before the block, a Ctrl-Z, the end of a buffer), by looking back at most 256 bytes.
// An exact path takes every line end and form feed one at a time, for the tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "byte_masks.h"

/// Which way feed goes through a block: past whole blocks of ordinary text (fast), or through
/// every line end and form feed one at a time (exact, for the tests to hold the fast one to).
enum class ScanPath { fast, exact };

/// Splits a byte stream into lines and tells a sink, in order, about each one:
/// sink.plainLines(n) for n lines without a form feed, sink.formFeedLines(n) for n with one.
class LineScanner {
 public:
  static constexpr std::int64_t kLineKept = 255;

  /// A scanner at the start of a file; lineFeedsEndLines makes a lone line feed a line end.
  explicit LineScanner(bool lineFeedsEndLines = false) : lineFeedsEndLines_(lineFeedsEndLines) {}

  /// Takes the next block of the file; false once the text has ended at a Ctrl-Z, after which
  /// nothing more is read. Searches with the best instructions this processor has.
  template <class Sink>
  bool feed(const std::uint8_t* data, std::size_t size, Sink& sink) {
    static const MaskKind kind = bestMaskKind();
    return feedWith(kind, data, size, sink);
  }

  /// feed, searching with the instructions of `kind` (which the processor must have).
  template <class Sink>
  bool feedWith(MaskKind kind, const std::uint8_t* data, std::size_t size, Sink& sink,
                ScanPath path = ScanPath::fast) {
    if (path == ScanPath::exact) return feedKind<false>(kind, data, size, sink);
    return feedKind<true>(kind, data, size, sink);
  }

  /// At the end of the file: tells the sink about a last line that no line end closed.
  template <class Sink>
  void finish(Sink& sink) {
    if (!ended_) {
      if (pastFormFeeds_) {
        if (formFeedInLine_) {
          sink.formFeedLines(1);
        } else {
          sink.plainLines(1);
        }
      } else if (offset_ > lineStart_) {
        sink.plainLines(1);
      }
    }
    ended_ = true;
  }

 private:
  template <MaskKind kKind, bool kLineFeedEnds, bool kSkip, class Sink>
  friend class BlockScan;

  template <bool kSkip, class Sink>
  bool feedKind(MaskKind kind, const std::uint8_t* data, std::size_t size, Sink& sink) {
#if defined(PAGOMET_X86_MASKS)
    if (kind == MaskKind::avx2) {
      return lineFeedsEndLines_ ? feedAvx2<true, kSkip>(data, size, sink)
                                : feedAvx2<false, kSkip>(data, size, sink);
    }
    if (kind == MaskKind::sse2) {
      return lineFeedsEndLines_ ? feedSse2<true, kSkip>(data, size, sink)
                                : feedSse2<false, kSkip>(data, size, sink);
    }
#endif
    (void)kind;
    return lineFeedsEndLines_ ? scan<MaskKind::plain, true, kSkip>(data, size, sink)
                              : scan<MaskKind::plain, false, kSkip>(data, size, sink);
  }

#if defined(PAGOMET_X86_MASKS)
  template <bool kLineFeedEnds, bool kSkip, class Sink>
  __attribute__((target("avx2,popcnt,lzcnt,bmi"))) bool feedAvx2(const std::uint8_t* d,
                                                                 std::size_t n, Sink& s) {
    return scan<MaskKind::avx2, kLineFeedEnds, kSkip>(d, n, s);
  }
  template <bool kLineFeedEnds, bool kSkip, class Sink>
  __attribute__((target("sse2"))) bool feedSse2(const std::uint8_t* d, std::size_t n, Sink& s) {
    return scan<MaskKind::sse2, kLineFeedEnds, kSkip>(d, n, s);
  }
#endif

  template <MaskKind kKind, bool kLineFeedEnds, bool kSkip, class Sink>
  bool scan(const std::uint8_t* data, std::size_t size, Sink& sink);

  // Offsets are file offsets.
  std::int64_t offset_ = 0;  // of the next block
  // Of the current line's first character; while the line is short enough for a form feed to
  // matter, this is exact, or at most offset_ - 256 when the line began further back.
  std::int64_t lineStart_ = 0;
  bool pastFormFeeds_ = false;        // the current line needs nothing but its end
  bool formFeedInLine_ = false;       // ... because a form feed was seen in it
  bool afterCarriageReturn_ = false;  // the last block ended with a carriage return
  bool ended_ = false;
  bool lineFeedsEndLines_;
};

/// One call of LineScanner::scan: the scanner's state while a buffer of the file is searched,
/// and the steps that look inside its blocks.
template <MaskKind kKind, bool kLineFeedEnds, bool kSkip, class Sink>
class BlockScan {
 public:
  using Block = Block64<kKind>;
  using Tally = ByteTally<kKind>;

  BlockScan(LineScanner& scanner, const std::uint8_t* data, std::size_t size, Sink& sink)
      : scanner_(scanner),
        data_(data),
        size_(static_cast<std::int64_t>(size)),
        fullBlocks_(size_ & ~std::int64_t{63}),
        base_(scanner.offset_),
        sink_(sink),
        lineStart_(scanner.lineStart_),
        pastFormFeeds_(scanner.pastFormFeeds_),
        formFeedInLine_(scanner.formFeedInLine_),
        carriageReturnBefore_(scanner.afterCarriageReturn_) {}

  __attribute__((always_inline)) bool run() {
    if (size_ == 0) return true;
    // The line feed of a carriage return that ended the last buffer.
    if (carriageReturnBefore_ && data_[0] == '\n') ++lineStart_;
    // The last bytes are looked at as a block padded with bytes that mean nothing to the model.
    alignas(64) std::uint8_t last[64] = {};
    for (std::int64_t i = fullBlocks_; i < size_; ++i)
      last[i - fullBlocks_] = data_[i];
    last_ = last;

    bool going = true;
    for (std::int64_t at = 0; going && at < fullBlocks_; at += 64) {
      if (kSkip) {
        at = countLines(at);
        if (at == fullBlocks_) break;
      }
      going = eachEvent(at, Block(data_ + at));
    }
    if (going && fullBlocks_ < size_) going = eachEvent(fullBlocks_, Block(last));
    if (going && !pastFormFeeds_ && knownUpTo_ < size_) lineStart_ = lineStartBefore(size_);
    tell(pending_);
    scanner_.offset_ = base_ + size_;
    scanner_.lineStart_ = lineStart_;
    scanner_.pastFormFeeds_ = pastFormFeeds_;
    scanner_.formFeedInLine_ = formFeedInLine_;
    scanner_.afterCarriageReturn_ = data_[size_ - 1] == '\r';
    scanner_.ended_ = !going;
    return going;
  }

 private:
  // Bits at and above bit `from` (0 to 63).
  __attribute__((always_inline)) static std::uint64_t fromBit(std::int64_t from) {
    return ~std::uint64_t{0} << from;
  }

  __attribute__((always_inline)) static std::uint64_t countOf(std::uint64_t mask) {
    return static_cast<std::uint64_t>(__builtin_popcountll(mask));
  }

  // The 64 bytes of the block at `at`: the buffer's own, or the padded last ones.
  __attribute__((always_inline)) const std::uint8_t* bytesAt(std::int64_t at) const {
    return at < fullBlocks_ ? data_ + at : last_;
  }

  // Whether the byte before the block at `at` is a carriage return.
  __attribute__((always_inline)) bool carriageReturnBeforeBlock(std::int64_t at) const {
    return at > 0 ? data_[at - 1] == '\r' : carriageReturnBefore_;
  }

  // The line ends of a block whose carriage returns are `returns`: those, and with line feeds as
  // line ends the line feeds that follow no carriage return.
  __attribute__((always_inline)) static std::uint64_t lineEnds(const Block& bytes,
                                                               std::uint64_t returns,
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

  __attribute__((always_inline)) static std::uint64_t lineEnds(const Block& bytes,
                                                               bool carriageReturnBefore) {
    return lineEnds(bytes, bytes.mask('\r'), carriageReturnBefore);
  }

  // The file offset of the first character after the line end at `at` (block offset) + bit.
  __attribute__((always_inline)) std::int64_t lineStartAfter(std::int64_t at, int bit) const {
    const std::int64_t next = at + bit + 1;
    const bool lineFeedTaken = data_[at + bit] == '\r' && next < size_ && data_[next] == '\n';
    return base_ + next + (lineFeedTaken ? 1 : 0);
  }

  // Where the line that holds offset `pos` of the buffer starts, when no line end stands between
  // the block of pos and pos: looks back block by block to the last line end, as far as
  // lineStart_ is known already, or 256 bytes, after which the line is too long for its start
  // to matter.
  __attribute__((always_inline)) std::int64_t lineStartBefore(std::int64_t pos) const {
    for (std::int64_t at = (pos - 1) & ~std::int64_t{63}; at >= knownUpTo_; at -= 64) {
      std::uint64_t ends = lineEnds(Block(bytesAt(at)), carriageReturnBeforeBlock(at));
      if (pos - at < 64) ends &= ~fromBit(pos - at);
      if (ends != 0) return lineStartAfter(at, 63 - __builtin_clzll(ends));
      if (at + 256 <= pos) return base_ + pos - 256;
    }
    return lineStart_;
  }

  // Lines not told to the sink yet: some lines with a form feed, then some without.
  struct Pending {
    std::uint64_t formFeedLines = 0;
    std::uint64_t plainLines = 0;
  };

  __attribute__((always_inline)) void tell(Pending& pending) {
    // A buffer of 2^32 bytes and more could hold more lines than one call takes.
    for (; pending.formFeedLines > UINT32_MAX; pending.formFeedLines -= UINT32_MAX)
      sink_.formFeedLines(UINT32_MAX);
    if (pending.formFeedLines > 0)
      sink_.formFeedLines(static_cast<std::uint32_t>(pending.formFeedLines));
    for (; pending.plainLines > UINT32_MAX; pending.plainLines -= UINT32_MAX)
      sink_.plainLines(UINT32_MAX);
    if (pending.plainLines > 0) sink_.plainLines(static_cast<std::uint32_t>(pending.plainLines));
    pending = {};
  }

  // Out of line, so that the loops that meet it keep their values in registers.
  __attribute__((noinline, cold)) void tellOutOfLine(Pending pending) { tell(pending); }

  __attribute__((always_inline)) void formFeedLine(Pending& pending) {
    if (__builtin_expect(pending.plainLines > 0, 0)) {
      tellOutOfLine(pending);
      pending = {};
    }
    ++pending.formFeedLines;
  }

  // Where the fast path stands between blocks; kept in registers.
  struct Counting {
    Pending pending;
    bool pastFormFeeds;
    bool formFeedInLine;
    std::uint64_t carriageReturnBefore;  // 1 when the block before ends with one
    std::uint64_t endsBefore;            // line ends of the block before; 0 where not known
  };

  // The fast path: blocks without Ctrl-Z. A block without form feed adds the count of its line
  // ends; inside a line that needs nothing but its end, a block without line end is passed
  // over; both in loops of their own. The other blocks have all their lines dealt with at once.
  // Gives the block of the first Ctrl-Z, or the end of the whole blocks.
  __attribute__((always_inline)) std::int64_t countLines(std::int64_t at) {
    Counting c{pending_, pastFormFeeds_, formFeedInLine_, carriageReturnBeforeBlock(at), 0};
    bool ctrlZ = false;
    while (!ctrlZ && at < fullBlocks_) {
      if (!c.pastFormFeeds) {
        const std::int64_t start = at;
        std::uint64_t lines = 0;
        if (kLineFeedEnds && at == 0) {
          // The first block's line feeds may follow a carriage return of the buffer before.
          const Block bytes(data_);
          if (!bytes.holdsEither('\f', '\x1a')) {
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
            if (bytes.holdsEither('\f', '\x1a')) break;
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
          c.carriageReturnBefore = data_[at - 1] == '\r';
          c.endsBefore = lineEnds(Block(data_ + at - 64), carriageReturnBeforeBlock(at - 64));
        }
      } else {
        for (; at < fullBlocks_; at += 64) {
          const Block bytes(data_ + at);
          if (kLineFeedEnds ? bytes.holdsAny('\r', '\n', '\x1a')
                            : bytes.holdsEither('\r', '\x1a')) {
            break;
          }
          // No carriage return here, so none before the next block either.
          c.carriageReturnBefore = 0;
          c.endsBefore = 0;
        }
      }
      // Then the blocks that need a look inside, for as long as they come one after another.
      for (; at < fullBlocks_; at += 64) {
        if (at + 128 <= fullBlocks_ && formFeedPair(at, c)) {
          at += 64;
          continue;
        }
        const Block bytes(data_ + at);
        if (!c.pastFormFeeds && !bytes.holdsEither('\f', '\x1a')) break;
        if (bytes.holdsAny('\x1a')) {
          ctrlZ = true;
          break;
        }
        const std::uint64_t returns = bytes.mask('\r');
        const std::uint64_t ends = lineEnds(bytes, returns, c.carriageReturnBefore);
        c.carriageReturnBefore = returns >> 63;
        if (c.pastFormFeeds && ends == 0) {
          // Only a line feed that a carriage return before the block took.
          c.endsBefore = 0;
          at += 64;
          break;
        }
        formFeedBlock(at, ends, bytes.mask('\f'), c);
        c.endsBefore = ends;
      }
    }
    pending_ = c.pending;
    pastFormFeeds_ = c.pastFormFeeds;
    formFeedInLine_ = c.formFeedInLine;
    return at;
  }

  // Two blocks at once where they close lines and every one holds a form feed, as in text with
  // a form feed on every line; false, having changed nothing, for any other two. The line that runs
  // into them must hold a form feed already, or have begun in the block before, so that every
  // form feed of theirs stands among its line's first 192 characters.
  __attribute__((always_inline)) bool formFeedPair(std::int64_t at, Counting& c) {
    if (c.pending.plainLines != 0) return false;
    if (c.pastFormFeeds ? !c.formFeedInLine : c.endsBefore == 0) return false;
    const Block first(data_ + at);
    const Block second(data_ + at + 64);
    if (first.holdsAny('\x1a') || second.holdsAny('\x1a')) return false;
    const std::uint64_t returns = first.mask('\r');
    const std::uint64_t ends = lineEnds(first, returns, c.carriageReturnBefore);
    const std::uint64_t secondReturns = second.mask('\r');
    const std::uint64_t secondEnds = lineEnds(second, secondReturns, returns >> 63);
    if ((ends | secondEnds) == 0) return false;  // left to the loops that pass such blocks over
    // As in formFeedBlock, over 128 bits: the carry of the first half goes on into the second.
    std::uint64_t sum = 0;
    std::uint64_t secondSum = 0;
    bool carry = __builtin_add_overflow(~ends, first.mask('\f'), &sum);
    carry |= __builtin_add_overflow(sum, std::uint64_t{c.pastFormFeeds}, &sum);
    bool open = __builtin_add_overflow(~secondEnds, second.mask('\f'), &secondSum);
    open |= __builtin_add_overflow(secondSum, std::uint64_t{carry}, &secondSum);
    if ((sum & ends) != ends || (secondSum & secondEnds) != secondEnds) return false;
    c.pending.formFeedLines += countOf(ends) + countOf(secondEnds);
    c.pastFormFeeds = c.formFeedInLine = open;
    c.carriageReturnBefore = secondReturns >> 63;
    c.endsBefore = secondEnds;
    return true;
  }

  // A block without Ctrl-Z that holds a form feed, or the end of a line that needs only its
  // end: all its lines at once.
  __attribute__((always_inline)) void formFeedBlock(std::int64_t at, std::uint64_t ends,
                                                    std::uint64_t formFeeds, Counting& c) {
    std::uint64_t left = ~std::uint64_t{0};                // the bits not dealt with yet
    const std::uint64_t upToFirstEnd = ends ^ (ends - 1);  // all bits when there is no end
    if (c.pastFormFeeds) {
      if (c.formFeedInLine) {
        formFeedLine(c.pending);
      } else {
        ++c.pending.plainLines;
      }
      c.pastFormFeeds = false;
      left = ~upToFirstEnd;
    } else if (const std::uint64_t early = formFeeds & upToFirstEnd; early != 0) {
      const bool seen =
          c.endsBefore != 0 ||
          base_ + at + __builtin_ctzll(early) - lineStartBefore(at) < LineScanner::kLineKept;
      if (ends == 0) {
        c.pastFormFeeds = true;
        c.formFeedInLine = seen;
        return;
      }
      if (seen) {
        formFeedLine(c.pending);
      } else {
        ++c.pending.plainLines;
      }
      left = ~upToFirstEnd;
    }
    std::uint64_t endsLeft = ends & left;
    std::uint64_t sum = 0;
    if (__builtin_add_overflow(~endsLeft, formFeeds & left, &sum)) {
      c.pastFormFeeds = true;
      c.formFeedInLine = true;
    }
    for (std::uint64_t closing = sum & endsLeft; closing != 0; closing &= closing - 1) {
      const std::uint64_t below = (closing & (~closing + 1)) - 1;
      c.pending.plainLines += countOf(endsLeft & below);
      formFeedLine(c.pending);
      endsLeft &= ~below << 1;
    }
    c.pending.plainLines += countOf(endsLeft);
  }

  // The line that needs nothing but its end has ended.
  __attribute__((always_inline)) void endLongLine() {
    if (formFeedInLine_) {
      formFeedLine(pending_);
    } else {
      ++pending_.plainLines;
    }
    pastFormFeeds_ = false;
    formFeedInLine_ = false;
  }

  // The exact path: every line end, form feed and Ctrl-Z of the block at `at`, one at a time;
  // false at a Ctrl-Z.
  __attribute__((always_inline)) bool eachEvent(std::int64_t at, const Block& bytes) {
    const std::uint64_t ends = lineEnds(bytes, carriageReturnBeforeBlock(at));
    const std::uint64_t formFeeds = bytes.mask('\f');
    const std::uint64_t ctrlZ = bytes.mask('\x1a');
    bool startKnown = knownUpTo_ == at;
    std::int64_t from = 0;
    while (from < 64) {
      const std::uint64_t left = fromBit(from);
      if (pastFormFeeds_) {
        const std::uint64_t stops = (ends | ctrlZ) & left;
        if (stops == 0) break;
        const int bit = __builtin_ctzll(stops);
        endLongLine();
        if ((ctrlZ >> bit) & 1) return false;
        lineStart_ = lineStartAfter(at, bit);
        startKnown = true;
        from = bit + 1;
        continue;
      }
      const std::uint64_t stops = (formFeeds | ctrlZ) & left;
      const std::uint64_t endsLeft = ends & left;
      if (stops == 0) {
        pending_.plainLines += countOf(endsLeft);
        if (endsLeft != 0) {
          lineStart_ = lineStartAfter(at, 63 - __builtin_clzll(endsLeft));
          startKnown = true;
        }
        break;
      }
      const int bit = __builtin_ctzll(stops);
      const std::uint64_t endsBefore = endsLeft & ~fromBit(bit);
      pending_.plainLines += countOf(endsBefore);
      if (endsBefore != 0) {
        lineStart_ = lineStartAfter(at, 63 - __builtin_clzll(endsBefore));
      } else if (!startKnown) {
        lineStart_ = lineStartBefore(at);
      }
      startKnown = true;
      const std::int64_t pos = base_ + at + bit;
      if ((ctrlZ >> bit) & 1) {
        if (pos > lineStart_) ++pending_.plainLines;
        return false;
      }
      // A form feed: the first this line shows, seen when among its first 255 characters.
      pastFormFeeds_ = true;
      formFeedInLine_ = pos - lineStart_ < LineScanner::kLineKept;
      from = bit + 1;
    }
    if (startKnown) knownUpTo_ = at + 64;
    return true;
  }

  LineScanner& scanner_;
  const std::uint8_t* const data_;
  const std::int64_t size_;
  const std::int64_t fullBlocks_;  // the bytes of the buffer that fill whole blocks
  const std::int64_t base_;        // file offset of data_[0]
  Sink& sink_;
  const std::uint8_t* last_ = nullptr;  // the padded bytes after the whole blocks
  // lineStart_ is the start of the line that holds offset knownUpTo_ - 1 of the buffer (or, at
  // 0, of the line the buffer begins in); the fast path leaves both alone, so that blocks
  // after knownUpTo_ can hold line ends.
  std::int64_t lineStart_;
  std::int64_t knownUpTo_ = 0;
  Pending pending_;  // told to the sink in batches
  bool pastFormFeeds_;
  bool formFeedInLine_;
  const bool carriageReturnBefore_;
};

template <MaskKind kKind, bool kLineFeedEnds, bool kSkip, class Sink>
__attribute__((always_inline)) inline bool LineScanner::scan(const std::uint8_t* data,
                                                             std::size_t size, Sink& sink) {
  if (ended_) return false;
  return BlockScan<kKind, kLineFeedEnds, kSkip, Sink>(*this, data, size, sink).run();
}
