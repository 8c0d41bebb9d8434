// The line scan built for processors with AVX2, BMI1 and POPCNT.
#if !defined(__AVX2__) || !defined(__BMI__) || !defined(__POPCNT__)
#error "this unit is compiled with -mavx2 -mbmi (AVX2 brings POPCNT)"
#endif

#include "line_scanner_kernel.h"

template <>
bool scanBuffer<InstructionSet::avx2>(LineScanState& state, const std::uint8_t* data,
                                      std::size_t size, LineSink sink, bool lineFeedsEndLines,
                                      ScanPath path) {
  return scanBufferWith<InstructionSet::avx2>(state, data, size, sink, lineFeedsEndLines, path);
}
