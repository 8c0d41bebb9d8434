#include "row_scanner.h"

#include <algorithm>

#include "instruction_set.h"

// The kernel's entries: row_scanner_units.cpp, compiled once for each set, defines them from
// row_scanner_kernel.h.
DECLARE_KERNEL_ENTRIES(RowSearch);

bool searchRows(InstructionSet set, const RowSearch& search) {
  return runKernel(set, search);
}

void RowScanner::tellRows(LineSink sink, std::int64_t rows) {
  for (; rows > UINT32_MAX; rows -= UINT32_MAX)
    sink.plainLines(sink.target, UINT32_MAX);
  if (rows > 0) sink.plainLines(sink.target, static_cast<std::uint32_t>(rows));
}

RowSearch RowScanner::recordOf(const std::uint8_t* data, std::size_t size, LineSink sink,
                               bool last) {
  RowSearch s;
  s.state = &state_;
  s.data = data;
  s.size = size;
  s.sink = sink;
  s.lineFeedsEndLines = lineFeedsEndLines_;
  s.characterWidths = characterWidths_;
  s.unitColumns = unitColumns_;
  s.width = width_;
  s.last = last;
  return s;
}

bool RowScanner::search(InstructionSet set, const std::uint8_t* data, std::size_t size,
                        LineSink sink, bool last) {
  if (state_.ended) return false;
  // A character that the last buffer's end cut: its bytes, and as many of this buffer's as it
  // still wants, searched on their own first.
  while (state_.cutLength > 0 && (size > 0 || last)) {
    std::uint8_t joined[4] = {};
    const std::size_t had = state_.cutLength;
    const std::size_t length = state_.cut[0] < 0xE0 ? 2 : state_.cut[0] < 0xF0 ? 3 : 4;
    const std::size_t taken = std::min(size, length - had);
    for (std::size_t i = 0; i < had; ++i)
      joined[i] = state_.cut[i];
    for (std::size_t i = 0; i < taken; ++i)
      joined[had + i] = data[i];
    state_.cutLength = 0;
    data += taken;
    size -= taken;
    RowSearch piece = recordOf(data, 0, sink, last && size == 0);
    piece.data = joined;
    piece.size = had + taken;
    if (!searchRows(set, piece)) return false;
  }
  if (size == 0) return true;
  return searchRows(set, recordOf(data, size, sink, last));
}
