#include "longest_line.h"

#include "instruction_set.h"

// The kernel's entries: longest_line_units.cpp, compiled once for each set, defines them from
// longest_line_kernel.h.
DECLARE_KERNEL_ENTRIES(LongestLineScan);

std::uint32_t findLongestLineWith(InstructionSet set, const LongestLineScan& scan) {
  return runKernel(set, scan);
}

std::uint32_t findLongestLine(const std::uint8_t* bytes, std::size_t size, CharSet* seenChars,
                              LineFeedWidth lineFeed, ScanProgress* progress) {
  // The values in braces follow the order of LongestLineScan's fields.
  return findLongestLineWith(bestInstructionSet(),
                             {bytes, size, seenChars, lineFeed, progress, BlockPaths::all});
}
