// The line scan built for processors with SSE2.
#if !defined(__SSE2__)
#error "this unit is compiled for SSE2, part of every x86-64 processor"
#endif

#include "line_scanner_kernel.h"

template <>
bool scanBuffer<InstructionSet::sse2>(LineScanState& state, const std::uint8_t* data,
                                      std::size_t size, LineSink sink, bool lineFeedsEndLines,
                                      ScanPath path) {
  // The sink is told the buffer's lines before state is overwritten with the scan's result, so
  // during those calls state still holds the old offset.
  return scanBufferWith<InstructionSet::sse2>(state, data, size, sink, lineFeedsEndLines, path);
}
