/*
 * Recognises byte order marks and pure ASCII text, and sets up a Utf16Stream from the mark its
 * file begins with. The stream only notes the mark here; units() drops it later, so beginsWithMark
 * comes first and units() is then given the same bytes, mark included.
 */
#include "encoded_text.h"

namespace {

// The length is tested first, so empty or one-byte text is never read past its end.
bool startsWith(const std::uint8_t* b, std::size_t n, std::uint8_t first, std::uint8_t second) {
  return n >= 2 && b[0] == first && b[1] == second;
}

}  // namespace

std::optional<Encoding> utf16MarkOf(const std::uint8_t* bytes, std::size_t size) {
  if (startsWith(bytes, size, 0xFF, 0xFE)) return Encoding::utf16le;
  if (startsWith(bytes, size, 0xFE, 0xFF)) return Encoding::utf16be;
  return std::nullopt;
}

std::size_t byteOrderMarkLength(Encoding encoding, const std::uint8_t* bytes, std::size_t size) {
  switch (encoding) {
    case Encoding::utf16le:
      return startsWith(bytes, size, 0xFF, 0xFE) ? 2 : 0;
    case Encoding::utf16be:
      return startsWith(bytes, size, 0xFE, 0xFF) ? 2 : 0;
    case Encoding::utf8:
      break;
  }
  return size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
}

bool isAscii(const std::uint8_t* bytes, std::size_t size) {
  // Whole blocks at a time, so that ASCII text costs little more than a pass of the memory.
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    // Bit 7 of the OR is set if any of the 64 bytes has it, which spares the inner loop a branch.
    std::uint8_t any = 0;
    for (std::size_t j = 0; j < 64; ++j)
      any |= bytes[i + j];
    if (any & 0x80) return false;
  }
  for (; i < size; ++i) {
    if (bytes[i] & 0x80) return false;
  }
  return true;
}

bool Utf16Stream::beginsWithMark(const std::uint8_t* bytes, std::size_t size) {
  const std::optional<Encoding> mark = utf16MarkOf(bytes, size);
  // Without a mark the stream's state stays as it was.
  if (!mark) return false;
  bigEndian_ = *mark == Encoding::utf16be;
  markLeft_ = 2;
  carrying_ = false;
  return true;
}
