// Fuzz target: the row scanner, with the search of the set the size picks, at the width, line
// ends and columns the first bytes pick, in blocks of the size they pick and in one block,
// against the row model read byte by byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "row_scanner_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t blockSize = 1 + data[0];
  RowWay way;
  way.width = 1 + data[1] % 128 + (data[1] >= 128 ? 64 : 0);  // below a block, and past it
  way.lineFeedsEndLines = (data[2] & 1) != 0;
  way.characterWidths = (data[2] & 2) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::string want = referenceRows(text, way);
  // One set an input, picked by its size, so that each input costs one reference.
  const auto sets = availableInstructionSets();
  const InstructionSet set = sets[size % sets.size()];
  if (scanRowsWith(set, text, blockSize, way) != want) std::abort();
  if (scanRowsWith(set, text, text.size() + 1, way) != want) std::abort();
  return 0;
}
