// The walk of one buffer by the row model of row_scanner.h: the state it moves on, the rows not
// told yet, and the step through a block's line ends and other bytes one at a time. The steps
// need no instruction set of their own: they are built once, and the kernels of every set call
// them for the blocks they do not take at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "row_scanner.h"

struct RowWalk {
  const std::uint8_t* data = nullptr;
  std::int64_t size = 0;
  std::int64_t width = 1;
  bool last = false;  // the buffer is the last of the text
  bool characterWidths = false;
  bool unitColumns = false;  // bytes from 128 up mark the columns of UTF-16 units
  LineSink sink{};
  RowScanState s;
  std::uint64_t pendingRows = 0;  // rows of lines without a form feed, not told yet
  std::int64_t skipTo = 0;        // the buffer's bytes before this belong to characters read

  /// Tells the sink rows of lines without a form feed.
  void tellRows(std::uint64_t rows) const;

  /// The line in hand has ended.
  void endLine();

  /// Every line end (`events` also holds the other bytes that matter) of the block of `count`
  /// bytes at `at` of the buffer, whose bytes are `bytes`, in order, and the runs between them;
  /// `taken` marks the line feeds that carriage returns take. False at a Ctrl-Z.
  bool events(std::int64_t at, const std::uint8_t* bytes, int count, std::uint64_t events,
              std::uint64_t taken);

 private:
  void columns(std::int64_t n);
  void characters(std::int64_t n);
  void wideCharacter(int columns);
};
