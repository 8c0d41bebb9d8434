// Fuzz target: the line scanner, with every search and in blocks of every size the first byte
// picks, against the line model read byte by byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "line_scanner_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t blockSize = 1 + data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string want = referenceLines(text);
  for (const MaskKind kind : availableKinds()) {
    if (scanWith(kind, text, blockSize) != want) std::abort();
    if (scanWith(kind, text, text.size() + 1) != want) std::abort();
  }
  return 0;
}
