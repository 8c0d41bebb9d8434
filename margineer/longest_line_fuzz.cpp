// Fuzz target: the scan's exact loop against the algorithm read literally, byte by byte, and
// each faster way through a block against the exact loop it replaces, with every instruction set,
// with and without the byte set and progress dots, with either width of a line feed; and no
// line narrower than a run of printable bytes in it. The input's size picks the dots' step and
// the line feed's width, so that each input costs one reference scan and every one is tried
// over the inputs.
#include <cstdint>
#include <cstdlib>

#include "longest_line_testing.h"

namespace {

std::uint32_t longestPrintableRun(const std::uint8_t* b, std::size_t n) {
  std::uint32_t run = 0;
  std::uint32_t longest = 0;
  for (std::size_t i = 0; i < n && !(b[i] == 26 && (i == 0 || b[i - 1] == 10 || b[i - 1] == 26));
       ++i) {
    run = (b[i] >= 32 && b[i] < 127) ? run + 1 : 0;
    if (run > longest) longest = run;
  }
  return longest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t steps[] = {0, size / 3, 1 + size / 7};
  const LineFeedWidth widths[] = {LineFeedWidth::oneColumn, LineFeedWidth::noColumn};
  const LineFeedWidth lineFeed = widths[size / 3 % 2];
  const std::size_t step = steps[size % 3];
  const ScanResult want = referenceScan(data, size, step, lineFeed);
  for (const InstructionSet set : availableInstructionSets()) {
    for (const bool collect : {true, false}) {
      const ScanResult exact =
          scanWith(set, BlockPaths::exactLoopOnly, data, size, collect, step, lineFeed);
      if (exact.longest != want.longest || exact.dots != want.dots) std::abort();
      if (collect && !(exact.seen == want.seen)) std::abort();
      for (const BlockPaths paths : {BlockPaths::plainLines, BlockPaths::all}) {
        if (!(scanWith(set, paths, data, size, collect, step, lineFeed) == exact)) std::abort();
      }
    }
  }
  if (findLongestLine(data, size, nullptr, lineFeed) != want.longest) std::abort();
  if (referenceScan(data, size, 0, LineFeedWidth::noColumn).longest <
      longestPrintableRun(data, size)) {
    std::abort();
  }
  return 0;
}
