// The longest-line scan built for processors with SSE2.
#if !defined(__SSE2__)
#error "this unit is compiled for SSE2, part of every x86-64 processor"
#endif

#include "longest_line_kernel.h"

template <>
std::uint32_t findLongestLineFor<InstructionSet::sse2>(BlockPaths paths, const std::uint8_t* bytes,
                                                       std::size_t size, CharSet* seenChars,
                                                       LineFeedWidth lineFeed,
                                                       ScanProgress* progress) {
  // Unless paths is exactLoopOnly, each block is read in four loads of 16 bytes; a last block of,
  // say, 10 bytes is first copied into 64 zeroed ones, so no load passes the end.
  return measureWith<InstructionSet::sse2>(paths, bytes, size, seenChars, lineFeed, progress);
}
