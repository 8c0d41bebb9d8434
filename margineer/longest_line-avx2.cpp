// The longest-line scan built for processors with AVX2, BMI1 and POPCNT.
#if !defined(__AVX2__) || !defined(__BMI__) || !defined(__POPCNT__)
#error "this unit is compiled with -mavx2 -mbmi (AVX2 brings POPCNT)"
#endif

#include "longest_line_kernel.h"

// Call this only on a processor that has AVX2, BMI1 and POPCNT: the unit's options apply to the
// whole kernel, not just to the search for masks, and other processors could fault on its
// instructions.
template <>
std::uint32_t findLongestLineFor<InstructionSet::avx2>(BlockPaths paths, const std::uint8_t* bytes,
                                                       std::size_t size, CharSet* seenChars,
                                                       LineFeedWidth lineFeed,
                                                       ScanProgress* progress) {
  return measureWith<InstructionSet::avx2>(paths, bytes, size, seenChars, lineFeed, progress);
}
