// The text-line model of pagomet, fed a buffer at a time.
//
// A carriage return ends a line, and one line feed right after it is consumed with it; any other
// line feed is an ordinary character, unless line feeds are asked to end lines too (then a lone
// line feed ends one, and carriage return plus line feed is still one line end). A Ctrl-Z ends
// the text (and the line it stands in); so does the end of the file. Of a line only its first
// 255 characters are looked at, so a form feed further on is not seen.
//
// The search itself, 64 bytes at a time, is in line_scanner_kernel.h, built once for each
// instruction set (line_scanner_units.cpp, compiled once for each by add_instruction_set_units).
#pragma once

#include <cstddef>
#include <cstdint>

#include "instruction_set.h"

/// Which way a buffer is searched: past whole blocks of ordinary text (fast), or through every
/// line end and form feed one at a time (exact, for the tests to hold the fast one to).
enum class ScanPath { fast, exact };

/// Where the scan of a file stands between two buffers. Offsets are file offsets.
struct LineScanState {
  std::int64_t offset = 0;  // of the next buffer
  // Of the current line's first character; while the line is short enough for a form feed to
  // matter, this is exact, or at most offset - 256 when the line began further back.
  std::int64_t lineStart = 0;
  bool skippingToLineEnd = false;    // a form feed or the 256th character has been met in the line
  bool lineHasFormFeed = false;      // ... and it was a form feed, among the characters looked at
  bool afterCarriageReturn = false;  // the last buffer ended with a carriage return
  bool ended = false;                // at a Ctrl-Z
};

/// Where a search tells the lines it finds, in order.
struct LineSink {
  void* target;
  void (*plainLines)(void* target, std::uint32_t n);     // n lines without a form feed
  void (*formFeedLines)(void* target, std::uint32_t n);  // n lines with one
};

/// The search of one buffer of a file: the scanner's state, which it moves on, the buffer, where
/// the lines go and how they end, and which way the buffer is searched.
struct BufferSearch {
  using Result = bool;  // false once the text has ended at a Ctrl-Z

  LineScanState* state = nullptr;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  LineSink sink{};
  bool lineFeedsEndLines = false;
  ScanPath path = ScanPath::fast;
};

/// Searches with the instructions of `set` (which the processor must have).
bool searchBuffer(InstructionSet set, const BufferSearch& search);

/// Splits a byte stream into lines and tells a sink, in order, about each one:
/// sink.plainLines(n) for n lines without a form feed, sink.formFeedLines(n) for n with one.
class LineScanner {
 public:
  /// The characters of a line that are looked at for a form feed.
  static constexpr std::int64_t kCharactersLookedAt = 255;

  /// A scanner at the start of a file; lineFeedsEndLines makes a lone line feed a line end.
  explicit LineScanner(bool lineFeedsEndLines = false) : lineFeedsEndLines_(lineFeedsEndLines) {}

  /// Takes the next buffer of the file; false once the text has ended at a Ctrl-Z, after which
  /// nothing more is read. Searches with the best instructions this processor has.
  template <class Sink>
  bool feed(const std::uint8_t* data, std::size_t size, Sink& sink) {
    return feedWith(bestInstructionSet(), data, size, sink);
  }

  /// feed, searching with the instructions of `set` (which the processor must have).
  template <class Sink>
  bool feedWith(InstructionSet set, const std::uint8_t* data, std::size_t size, Sink& sink,
                ScanPath path = ScanPath::fast) {
    if (state_.ended) return false;
    const LineSink to{&sink, [](void* s, std::uint32_t n) { static_cast<Sink*>(s)->plainLines(n); },
                      [](void* s, std::uint32_t n) { static_cast<Sink*>(s)->formFeedLines(n); }};
    return searchBuffer(set, {&state_, data, size, to, lineFeedsEndLines_, path});
  }

  /// At the end of the file: tells the sink about a last line that no line end closed.
  template <class Sink>
  void finish(Sink& sink) {
    if (!state_.ended) {
      if (state_.skippingToLineEnd) {
        if (state_.lineHasFormFeed) {
          sink.formFeedLines(1);
        } else {
          sink.plainLines(1);
        }
      } else if (state_.offset > state_.lineStart) {
        sink.plainLines(1);
      }
    }
    state_.ended = true;
  }

 private:
  LineScanState state_;
  bool lineFeedsEndLines_;
};
