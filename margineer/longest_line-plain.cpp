// The longest-line scan built for any processor.

#include "longest_line_kernel.h"

template <>
std::uint32_t findLongestLineFor<InstructionSet::plain>(BlockPaths paths, const std::uint8_t* bytes,
                                                        std::size_t size, CharSet* seenChars,
                                                        LineFeedWidth lineFeed,
                                                        ScanProgress* progress) {
  // Picks one of four instances of measure, by whether seenChars is null and by the line feed's
  // width, so that takeBlock tests neither for each block.
  return measureWith<InstructionSet::plain>(paths, bytes, size, seenChars, lineFeed, progress);
}
