// The line scan built for any processor.

#include "line_scanner_kernel.h"

template <>
bool scanBuffer<InstructionSet::plain>(LineScanState& state, const std::uint8_t* data,
                                       std::size_t size, LineSink sink, bool lineFeedsEndLines,
                                       ScanPath path) {
  // A state that has already ended gives false and stays unchanged; otherwise lineFeedsEndLines
  // and path pick one of four compiled scans.
  return scanBufferWith<InstructionSet::plain>(state, data, size, sink, lineFeedsEndLines, path);
}
