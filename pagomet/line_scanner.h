// The text-line model of pagomet, fed a block at a time.
//
// A carriage return ends a line, and one line feed right after it is consumed with it; any other
// line feed is an ordinary character. A Ctrl-Z ends the text (and the line it stands in); so
// does the end of the file. Of a line only its first 255 characters are looked at, so a form
// feed further on is not seen. Blocks are searched 64 bytes at a time for carriage returns, form
// feeds and Ctrl-Z, so the work per line is a few instructions, not a call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_masks.h"

/// Splits a byte stream into lines and tells a sink, in order, about each one:
/// sink.plainLines(n) for n lines without a form feed, sink.formFeedLine() for one with one.
class LineScanner {
 public:
  static constexpr std::uint64_t kLineKept = 255;

  /// Takes the next block of the file; false once the text has ended at a Ctrl-Z, after which
  /// nothing more is read. Searches with the best instructions this processor has.
  template <class Sink>
  bool feed(const std::uint8_t* data, std::size_t size, Sink& sink) {
    static const MaskKind kind = bestMaskKind();
    return feedWith(kind, data, size, sink);
  }

  /// feed, searching with the instructions of `kind` (which the processor must have).
  template <class Sink>
  bool feedWith(MaskKind kind, const std::uint8_t* data, std::size_t size, Sink& sink) {
#if defined(PAGOMET_X86_MASKS)
    if (kind == MaskKind::avx2) return feedAvx2(data, size, sink);
    if (kind == MaskKind::sse2) return feedSse2(data, size, sink);
#endif
    (void)kind;
    return feedBlock<MaskKind::plain>(data, size, sink);
  }

  /// At the end of the file: tells the sink about a last line that no carriage return ended.
  template <class Sink>
  void finish(Sink& sink) {
    if (!ended_ && offset_ > lineStart_) {
      if (formFeedInLine_) {
        sink.formFeedLine();
      } else {
        sink.plainLines(1);
      }
    }
    ended_ = true;
  }

 private:
#if defined(PAGOMET_X86_MASKS)
  template <class Sink>
  __attribute__((target("avx2,popcnt,lzcnt,bmi"))) bool feedAvx2(const std::uint8_t* d,
                                                                 std::size_t n, Sink& s) {
    return feedBlock<MaskKind::avx2>(d, n, s);
  }
  template <class Sink>
  __attribute__((target("sse2"))) bool feedSse2(const std::uint8_t* d, std::size_t n, Sink& s) {
    return feedBlock<MaskKind::sse2>(d, n, s);
  }
#endif

  template <MaskKind kKind, class Sink>
  bool feedBlock(const std::uint8_t* data, std::size_t size, Sink& sink);

  // Positions are offsets within the block plus `base`, the file offset of the block.
  std::uint64_t offset_ = 0;     // file offset of the next block
  std::uint64_t lineStart_ = 0;  // file offset of the current line's first character
  bool formFeedInLine_ = false;
  bool lineFeedMayFollow_ = false;  // the last block ended with a carriage return
  bool ended_ = false;
};

template <MaskKind kKind, class Sink>
__attribute__((always_inline)) inline bool LineScanner::feedBlock(const std::uint8_t* data,
                                                                  std::size_t size, Sink& sink) {
  if (ended_) return false;
  // The state lives in locals while the block is scanned, and plain lines are handed on in
  // batches, so that the work per line stays in registers.
  const std::uint64_t base = offset_;
  std::uint64_t lineStart = lineStart_;
  bool formFeedInLine = formFeedInLine_;
  bool lineFeedMayFollow = lineFeedMayFollow_;
  std::uint32_t plainLines = 0;
  auto endLine = [&] {
    if (formFeedInLine) {
      if (plainLines > 0) sink.plainLines(plainLines);
      plainLines = 0;
      sink.formFeedLine();
      formFeedInLine = false;
    } else {
      ++plainLines;
    }
  };
  if (lineFeedMayFollow && size > 0) {
    lineFeedMayFollow = false;
    if (data[0] == '\n') ++lineStart;
  }
  // The line's characters begin after the carriage return at `at` and a line feed after it.
  auto startLineAfter = [&](std::size_t at) {
    lineStart = base + at + 1;
    if (at + 1 < size) {
      if (data[at + 1] == '\n') ++lineStart;
    } else {
      lineFeedMayFollow = true;
    }
  };
  // One carriage return, form feed or Ctrl-Z; false at a Ctrl-Z.
  auto handle = [&](std::size_t at) {
    switch (data[at]) {
      case '\r':
        endLine();
        startLineAfter(at);
        return true;
      case '\f':
        if (base + at - lineStart < kLineKept) formFeedInLine = true;
        return true;
      default:  // Ctrl-Z
        if (base + at > lineStart) endLine();
        return false;
    }
  };

  bool going = true;
  std::size_t at = 0;
  for (; going && at + 64 <= size; at += 64) {
    const ByteMasks masks = findLineBytes<kKind>(data + at);
    if (masks.special == 0) {
      if (masks.carriageReturns == 0) continue;
      // Only line ends here; the first may close a line that holds a form feed.
      endLine();
      plainLines += countBits<kKind>(masks.carriageReturns) - 1;
      startLineAfter(at + 63 - static_cast<std::size_t>(__builtin_clzll(masks.carriageReturns)));
      continue;
    }
    for (std::uint64_t events = masks.carriageReturns | masks.special; going && events != 0;
         events &= events - 1) {
      going = handle(at + static_cast<std::size_t>(__builtin_ctzll(events)));
    }
  }
  for (; going && at < size; ++at) {
    const std::uint8_t b = data[at];
    if (b == '\r' || b == '\f' || b == 0x1A) going = handle(at);
  }
  if (plainLines > 0) sink.plainLines(plainLines);
  offset_ = base + size;
  lineStart_ = lineStart;
  formFeedInLine_ = formFeedInLine;
  lineFeedMayFollow_ = lineFeedMayFollow;
  ended_ = !going;
  return going;
}
