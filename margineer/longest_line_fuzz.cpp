// Fuzz target: the scan against the algorithm read literally, byte by byte, with and without
// collecting the byte values and progress dots; and no line narrower than a run of printable
// bytes in it.
#include <cstdint>
#include <cstdlib>

#include "longest_line.h"

namespace {

struct Expected {
  std::uint32_t longest = 0;
  CharSet seen;
  std::size_t dots = 0;
  std::uint32_t longestPrintableRun = 0;
};

Expected reference(const std::uint8_t* b, std::size_t n, std::size_t step) {
  Expected e;
  std::size_t pos = 1;  // 1-based, as the algorithm counts
  std::uint32_t run = 0;
  while (pos <= n && b[pos - 1] != 26) {
    std::uint32_t column = 0;
    std::uint32_t width = 0;
    int previous = -1;
    int current;
    do {
      current = b[pos - 1];
      if (step != 0 && pos % step == 0) ++e.dots;
      ++pos;
      if (current != 13) e.seen.add(static_cast<std::uint8_t>(current));
      if (current == 13) {
        column = 0;
      } else if (current == 8) {
        column = column > 0 ? column - 1 : 0;
      } else if (current == 9) {
        column = (column / 8 + 1) * 8;
      } else if (current != 26) {
        ++column;
      }
      if (column > width) width = column;
      if (previous == 13 && current != 10) e.seen.add(13);
      previous = current;
      run = (current >= 32 && current < 127) ? run + 1 : 0;
      if (run > e.longestPrintableRun) e.longestPrintableRun = run;
    } while (current != 10 && current != 26 && pos <= n);
    run = 0;
    if (width > e.longest) e.longest = width;
  }
  return e;
}

void countDot(void* context) {
  ++*static_cast<std::size_t*>(context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t step = size / 3;
  const Expected want = reference(data, size, step);
  CharSet seen;
  std::size_t dots = 0;
  std::size_t reported = 0;
  const std::uint32_t withDots =
      findLongestLine(data, size, &seen, step, countDot, &dots, &reported);
  if (withDots != want.longest || !(seen == want.seen) || dots != want.dots || reported != dots) {
    std::abort();
  }
  if (findLongestLine(data, size, nullptr) != want.longest) std::abort();
  if (want.longest < want.longestPrintableRun) std::abort();
  return 0;
}
