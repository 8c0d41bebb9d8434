// What the tests of the scan share: the algorithm read literally, byte by byte, and the scan
// run with every instruction set this processor has and every way through a block.
#pragma once

#include <string>
#include <vector>

#include "longest_line.h"

/// What one scan finds.
struct ScanResult {
  std::uint32_t longest = 0;
  CharSet seen;
  std::size_t dots = 0;
  friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

/// The algorithm step by step: 1-based positions, the column and the line's width after every
/// byte, the previous byte within the line.
inline ScanResult referenceScan(const std::uint8_t* b, std::size_t n, std::size_t step,
                                LineFeedWidth lineFeed) {
  ScanResult r;
  std::size_t pos = 1;
  while (pos <= n && b[pos - 1] != 26) {
    std::uint32_t column = 0;
    std::uint32_t width = 0;
    int previous = -1;
    int current;
    do {
      current = b[pos - 1];
      if (step != 0 && pos % step == 0) ++r.dots;
      ++pos;
      if (current != 13) r.seen.add(static_cast<std::uint8_t>(current));
      if (current == 13) {
        column = 0;
      } else if (current == 8) {
        column = column > 0 ? column - 1 : 0;
      } else if (current == 9) {
        column = (column / 8 + 1) * 8;
      } else if (current == 10) {
        column += lineFeed == LineFeedWidth::oneColumn ? 1 : 0;
      } else if (current != 26) {
        ++column;
      }
      if (column > width) width = column;
      if (previous == 13 && current != 10) r.seen.add(13);
      previous = current;
    } while (current != 10 && current != 26 && pos <= n);
    if (width > r.longest) r.longest = width;
  }
  return r;
}

inline void countScanDot(void* context) {
  ++*static_cast<std::size_t*>(context);
}

/// One scan with `set` and `paths`; the byte set only when collect is true, dots only when
/// step is not 0 (and then counted twice: by the calls and by the scan's own count).
inline ScanResult scanWith(InstructionSet set, BlockPaths paths, const std::uint8_t* bytes,
                           std::size_t size, bool collect, std::size_t step,
                           LineFeedWidth lineFeed) {
  ScanResult r;
  std::size_t called = 0;
  ScanProgress progress{step, countScanDot, &called};
  r.longest = findLongestLineWith(set, {bytes, size, collect ? &r.seen : nullptr, lineFeed,
                                        step != 0 ? &progress : nullptr, paths});
  r.dots = called;
  if (progress.dotsWritten != called) r.dots = ~std::size_t{0};  // the two counts disagree
  return r;
}

/// How a scan with set and paths differs from the reference, or "" when it does not.
inline std::string scanDifference(InstructionSet set, BlockPaths paths, const std::uint8_t* bytes,
                                  std::size_t size, std::size_t step, LineFeedWidth lineFeed) {
  const ScanResult want = referenceScan(bytes, size, step, lineFeed);
  const ScanResult full = scanWith(set, paths, bytes, size, true, step, lineFeed);
  if (full.longest != want.longest) {
    return "longest " + std::to_string(full.longest) + ", want " + std::to_string(want.longest);
  }
  if (!(full.seen == want.seen)) return "byte set";
  if (full.dots != want.dots) {
    return "dots " + std::to_string(full.dots) + ", want " + std::to_string(want.dots);
  }
  if (scanWith(set, paths, bytes, size, false, 0, lineFeed).longest != want.longest) {
    return "longest without the byte set";
  }
  return "";
}

/// Every instruction set and every way through a block, against the reference; "" when all agree.
inline std::string everyScanDifference(const std::string& text, std::size_t step) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (const InstructionSet set : availableInstructionSets()) {
    for (const BlockPaths paths :
         {BlockPaths::exactLoopOnly, BlockPaths::plainLines, BlockPaths::all}) {
      for (const LineFeedWidth lineFeed : {LineFeedWidth::oneColumn, LineFeedWidth::noColumn}) {
        const std::string difference =
            scanDifference(set, paths, bytes, text.size(), step, lineFeed);
        if (!difference.empty()) {
          return std::string(nameOf(set)) + ", paths " + std::to_string(static_cast<int>(paths)) +
                 ", line feed " + std::to_string(static_cast<int>(lineFeed)) + ": " + difference;
        }
      }
    }
  }
  return "";
}
