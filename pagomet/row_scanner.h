// The line model of line_scanner.h with a printable width: each line is told as the rows it
// prints in, so that the page overflows by rows.
//
// The column moves by one for each byte, a tab to the next multiple of 8, a backspace back one
// (not below 0); with character widths, a UTF-8 character by its width (a byte of no valid
// character by one). A character that would print past the width starts the next row; a tab
// that reaches the width starts it at once. The column counts from the start of its row, as the
// print system's text filter counts it. Every byte of the line is measured, however long.
//
// The search, 64 bytes at a time, is in row_scanner_kernel.h, built once for each instruction
// set (the units row_scanner-SET.cpp that add_instruction_set_units generates).
#pragma once

#include <cstddef>
#include <cstdint>

#include "instruction_set.h"
#include "line_scanner.h"

/// Where the scan of a file stands between two buffers.
struct RowScanState {
  std::int64_t column = 0;       // in the current row: 0 to the width (full, the next wraps)
  std::int64_t rows = 1;         // the rows of the current line so far
  std::int64_t characters = 0;   // of the current line so far
  bool lineHasFormFeed = false;  // among the characters looked at
  bool afterCarriageReturn = false;
  bool ended = false;  // at a Ctrl-Z
  // With character widths: the first bytes of a UTF-8 character that the buffer's end cut.
  std::uint8_t cut[3] = {};
  std::uint8_t cutLength = 0;
};

/// The search of one buffer: the state, the buffer, where the rows go, the line ends, the
/// width and whether UTF-8 characters take their widths.
struct RowSearch {
  using Result = bool;  // false once the text has ended at a Ctrl-Z

  RowScanState* state = nullptr;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  LineSink sink{};
  bool lineFeedsEndLines = false;
  bool characterWidths = false;
  // The bytes are UTF-16 units turned by CodeUnits::toRowBytes: from 128 up, the marks of
  // their columns (with characterWidths).
  bool unitColumns = false;
  std::int64_t width = 0;  // at least 1
  // The buffer is the last of the text: a character cut by its end is a damaged one.
  bool last = false;
};

/// Searches with the instructions of `set` (which the processor must have).
bool searchRows(InstructionSet set, const RowSearch& search);

/// Splits a byte stream into lines and tells a sink, in order, the rows they print in:
/// sink.plainLines(n) for n rows of lines without a form feed, and for a line with one the rows
/// before its last as plainLines, then formFeedLines(1).
class RowScanner {
 public:
  /// width is at least 1; characterWidths reads the text as UTF-8 for the columns.
  RowScanner(std::int64_t width, bool lineFeedsEndLines, bool characterWidths)
      : width_(width), lineFeedsEndLines_(lineFeedsEndLines), characterWidths_(characterWidths) {}

  /// From now on the bytes are UTF-16 units as CodeUnits::toRowBytes marks them.
  void readUnitColumns() { unitColumns_ = true; }

  /// Takes the next buffer of the file; false once the text has ended at a Ctrl-Z.
  template <class Sink>
  bool feed(const std::uint8_t* data, std::size_t size, Sink& sink) {
    return feedWith(bestInstructionSet(), data, size, sink);
  }

  /// feed, searching with the instructions of `set` (which the processor must have).
  template <class Sink>
  bool feedWith(InstructionSet set, const std::uint8_t* data, std::size_t size, Sink& sink) {
    return search(set, data, size, sinkOf(sink), false);
  }

  /// At the end of the file: a cut character, and a last line that no line end closed.
  template <class Sink>
  void finish(Sink& sink) {
    finishWith(bestInstructionSet(), sink);
  }

  template <class Sink>
  void finishWith(InstructionSet set, Sink& sink) {
    const LineSink to = sinkOf(sink);
    search(set, nullptr, 0, to, true);
    if (!state_.ended && state_.characters > 0) {
      if (state_.lineHasFormFeed) {
        if (state_.rows > 1) sink.plainLines(static_cast<std::uint32_t>(state_.rows - 1));
        sink.formFeedLines(1);
      } else {
        tellRows(to, state_.rows);
      }
    }
    state_.ended = true;
  }

 private:
  template <class Sink>
  static LineSink sinkOf(Sink& sink) {
    return {&sink, [](void* s, std::uint32_t n) { static_cast<Sink*>(s)->plainLines(n); },
            [](void* s, std::uint32_t n) { static_cast<Sink*>(s)->formFeedLines(n); }};
  }

  static void tellRows(LineSink sink, std::int64_t rows);
  bool search(InstructionSet set, const std::uint8_t* data, std::size_t size, LineSink sink,
              bool last);
  RowSearch recordOf(const std::uint8_t* data, std::size_t size, LineSink sink, bool last);

  RowScanState state_;
  std::int64_t width_;
  bool lineFeedsEndLines_;
  bool characterWidths_;
  bool unitColumns_ = false;
};
