// Fuzz target: the page counter fed runs of lines with and without form feeds, at a page length
// the first bytes pick (0, negative and 32767 among the likely ones), against the count made one
// line at a time; the two must agree after every run and at the end.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "page_count.h"
#include "page_count_testing.h"

namespace {

constexpr std::int16_t kLikelyLengths[] = {0, -1, -32768, 32767, 32766, 1, 2, 66};

// Bounds the lines of one input, so that the count one line at a time stays quick: beyond
// 65,536, so that the 16-bit line counter can go all the way round once on one page.
constexpr std::uint64_t kMostLines = 70'000;

PageRun run;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::int16_t linesPerPage =
      data[0] < 64 ? kLikelyLengths[data[0] % 8]
                   : static_cast<std::int16_t>(static_cast<std::uint16_t>(data[1] | data[2] << 8));
  run.linesPerPage = linesPerPage;
  run.linesOnPage = 0;
  run.filePages = 0;
  PageCounter counter(run);
  OneLineAtATime want;
  want.linesPerPage = linesPerPage;

  std::uint64_t lines = 0;
  for (std::size_t at = 3; at < size && lines < kMostLines; ++at) {
    // The low two bits of a byte say what comes, the others how many; a large run takes the
    // next two bytes as well.
    const std::uint32_t small = data[at] >> 2;
    std::uint32_t n = small;
    bool formFeed = false;
    switch (data[at] & 3) {
      case 0:
        break;
      case 1:
        formFeed = true;
        n = 1;
        break;
      case 2:
        formFeed = true;
        break;
      default:
        if (at + 2 < size) {
          n = small << 16 | std::uint32_t{data[at + 1]} << 8 | data[at + 2];
          at += 2;
        }
        n = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, kMostLines - lines));
        break;
    }
    lines += n;
    if (formFeed) {
      counter.formFeedLines(n);
    } else {
      counter.plainLines(n);
    }
    for (std::uint32_t i = 0; i < n; ++i)
      want.line(formFeed);
    if (run.filePages != want.pages || run.linesOnPage != want.linesOnPage) std::abort();
  }
  counter.finish();
  want.finish();
  if (run.filePages != want.pages || run.linesOnPage != want.linesOnPage) std::abort();
  return 0;
}
