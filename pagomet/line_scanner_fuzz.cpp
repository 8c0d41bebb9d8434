// Fuzz target: the line scanner, with every search, on its fast path and on the exact one that
// takes each line end and form feed alone, with and without line feeds as line ends, in blocks
// of the size the first byte picks and in one block, against the line model read byte by byte;
// and the block masks, tests and tallies of every search against a look at each byte. The
// input's size picks the instruction set and whether line feeds end lines, so that each input
// costs one reference and every set and mode is tried over the inputs.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "line_scanner_testing.h"

namespace {

void checkMasks(const std::string& text, InstructionSet set) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.resize((bytes.size() + 63) / 64 * 64 + 64, 'x');
  const BlockProbe probe = blockProbeOf(set);
  for (std::size_t at = 0; at + 64 <= bytes.size(); at += 64) {
    const std::uint8_t* block = bytes.data() + at;
    for (const std::uint8_t value : {'\r', '\n', '\f', '\x1a'}) {
      if (probe.mask(block, value) != referenceMask(block, value)) std::abort();
    }
    for (const ByteQuery query : kByteQueries) {
      std::uint64_t any = 0;
      for (const std::uint8_t value : bytesOf(query))
        any |= referenceMask(block, value);
      if (probe.holdsAny(block, query) != (any != 0)) std::abort();
      if (askedEither(query) && probe.holdsEither(block, query) != (any != 0)) std::abort();
    }
  }
  // The line-end tallies over all blocks of the text, as many at a time as a tally takes.
  const int blocks = static_cast<int>(bytes.size() / 64);
  for (const std::uint8_t value : {'\r', '\n'}) {
    std::uint64_t want = 0;
    std::uint64_t got = 0;
    for (int at = 0; at < blocks; at += probe.tallyBlocks) {
      const int count = std::min(probe.tallyBlocks, blocks - at);
      got += probe.tally(bytes.data() + 64 * static_cast<std::size_t>(at), count, value);
    }
    for (int i = 0; i < blocks; ++i)
      want += static_cast<std::uint64_t>(__builtin_popcountll(
          referenceMask(bytes.data() + 64 * static_cast<std::size_t>(i), value)));
    if (got != want) std::abort();
  }
  // Line feeds that follow no carriage return, the byte before each block in view.
  std::uint64_t want = 0;
  std::uint64_t got = 0;
  for (int at = 0; at + 1 < blocks; at += probe.tallyBlocks) {
    const int count = std::min(probe.tallyBlocks, blocks - 1 - at);
    got += probe.tallyUnlessAfter(bytes.data() + 63 + 64 * static_cast<std::size_t>(at), count,
                                  '\n', '\r');
  }
  for (std::size_t i = 64; i < 64 * static_cast<std::size_t>(blocks); ++i)
    want += bytes[i] == '\n' && bytes[i - 1] != '\r';
  if (got != want) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t blockSize = 1 + data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto sets = availableInstructionSets();
  const InstructionSet set = sets[size % sets.size()];
  const bool lineFeedsEndLines = size / sets.size() % 2 == 1;
  checkMasks(text, set);
  const std::string want = referenceLines(text, lineFeedsEndLines);
  for (const ScanPath path : {ScanPath::exact, ScanPath::fast}) {
    if (scanWith({set, blockSize, lineFeedsEndLines, path}, text) != want) std::abort();
    if (scanWith({set, text.size() + 1, lineFeedsEndLines, path}, text) != want) std::abort();
  }
  return 0;
}
