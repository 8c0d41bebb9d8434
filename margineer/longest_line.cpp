#include "longest_line.h"

std::uint32_t findLongestLineWith(InstructionSet set, BlockPaths paths, const std::uint8_t* bytes,
                                  std::size_t size, CharSet* seenChars, LineFeedWidth lineFeed,
                                  ScanProgress* progress) {
  return withInstructionSet(set, [&](auto tag) {
    return findLongestLineFor<decltype(tag)::value>(paths, bytes, size, seenChars, lineFeed,
                                                    progress);
  });
}

std::uint32_t findLongestLine(const std::uint8_t* bytes, std::size_t size, CharSet* seenChars,
                              LineFeedWidth lineFeed, ScanProgress* progress) {
  return findLongestLineWith(bestInstructionSet(), BlockPaths::all, bytes, size, seenChars,
                             lineFeed, progress);
}
