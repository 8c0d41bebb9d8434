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
  /// nothing more is read.
  template <class Sink>
  bool feed(const std::uint8_t* data, std::size_t size, Sink& sink);

  /// At the end of the file: tells the sink about a last line that no carriage return ended.
  template <class Sink>
  void finish(Sink& sink);

 private:
  template <class Sink>
  void endLine(Sink& sink) {
    if (formFeedInLine_) {
      sink.formFeedLine();
    } else {
      sink.plainLines(1);
    }
    formFeedInLine_ = false;
  }

  // The line's characters begin after the carriage return and a line feed that follows it.
  void startLineAfter(const std::uint8_t* data, std::size_t size, std::size_t crAt) {
    lineStart_ = offset_ + crAt + 1;
    if (crAt + 1 < size) {
      if (data[crAt + 1] == '\n') ++lineStart_;
    } else {
      lineFeedMayFollow_ = true;
    }
  }

  template <class Sink>
  bool handleEvent(const std::uint8_t* data, std::size_t size, std::size_t at, Sink& sink);

  std::uint64_t offset_ = 0;     // file offset of the block being fed
  std::uint64_t lineStart_ = 0;  // file offset of the current line's first character
  bool formFeedInLine_ = false;
  bool lineFeedMayFollow_ = false;
  bool ended_ = false;
};

template <class Sink>
bool LineScanner::handleEvent(const std::uint8_t* data, std::size_t size, std::size_t at,
                              Sink& sink) {
  switch (data[at]) {
    case '\r':
      endLine(sink);
      startLineAfter(data, size, at);
      return true;
    case '\f':
      if (offset_ + at - lineStart_ < kLineKept) formFeedInLine_ = true;
      return true;
    default:  // Ctrl-Z
      if (offset_ + at > lineStart_) endLine(sink);
      ended_ = true;
      return false;
  }
}

template <class Sink>
bool LineScanner::feed(const std::uint8_t* data, std::size_t size, Sink& sink) {
  if (ended_) return false;
  if (lineFeedMayFollow_ && size > 0) {
    lineFeedMayFollow_ = false;
    if (data[0] == '\n') ++lineStart_;
  }
  std::size_t at = 0;
  for (; at + 64 <= size; at += 64) {
    ByteMasks masks = findLineBytes(data + at);
    if (masks.special == 0) {
      if (masks.carriageReturns == 0) continue;
      // Only line ends here: the first may close a line that holds a form feed.
      const int count = __builtin_popcountll(masks.carriageReturns);
      endLine(sink);
      if (count > 1) sink.plainLines(static_cast<std::uint32_t>(count - 1));
      startLineAfter(data, size,
                     at + 63 - static_cast<std::size_t>(__builtin_clzll(masks.carriageReturns)));
      continue;
    }
    for (std::uint64_t events = masks.carriageReturns | masks.special; events != 0;
         events &= events - 1) {
      if (!handleEvent(data, size, at + static_cast<std::size_t>(__builtin_ctzll(events)), sink)) {
        return false;
      }
    }
  }
  for (; at < size; ++at) {
    const std::uint8_t b = data[at];
    if ((b == '\r' || b == '\f' || b == 0x1A) && !handleEvent(data, size, at, sink)) return false;
  }
  offset_ += size;
  return true;
}

template <class Sink>
void LineScanner::finish(Sink& sink) {
  if (!ended_ && offset_ > lineStart_) endLine(sink);
  ended_ = true;
}
