/*
 * Passes a scan to runKernel with the instruction set the caller names, or with the one
 * bestInstructionSet gives.
 */
#include "longest_line.h"

#include "longest_line_entries.h"

std::uint32_t findLongestLineWith(InstructionSet set, const LongestLineScan& scan) {
  return runKernel(set, scan);
}

std::uint32_t findLongestLine(const std::uint8_t* bytes, std::size_t size, CharSet* seenChars,
                              LineFeedWidth lineFeed, ScanProgress* progress) {
  // The values in braces follow the order of LongestLineScan's fields.
  return findLongestLineWith(bestInstructionSet(),
                             {bytes, size, seenChars, lineFeed, progress, BlockPaths::all});
}
