/*
 * Rewrites UTF-16 in place as one byte for each code unit. `stream_` joins bytes into units across
 * calls, and the two converters choose the byte that stands for each; finish belongs after the
 * last buffer.
 */
#include "utf16_text.h"

#include "char_width.h"

namespace {

constexpr std::uint8_t kOrdinary = 'x';

std::uint8_t lineByteOf(std::uint32_t unit) {
  switch (unit) {
    case 0x0D:
    case 0x0A:
    case 0x0C:
    case 0x1A:
      return static_cast<std::uint8_t>(unit);
    default:
      return kOrdinary;
  }
}

}  // namespace

std::size_t CodeUnits::toLineBytes(std::uint8_t* bytes, std::size_t size) {
  std::size_t out = 0;
  stream_.units(bytes, size, [&](std::uint32_t unit) { bytes[out++] = lineByteOf(unit); });
  return out;
}

std::size_t CodeUnits::toRowBytes(std::uint8_t* bytes, std::size_t size) {
  std::size_t out = 0;
  stream_.units(bytes, size, [&](std::uint32_t unit) {
    const std::uint32_t high = highSurrogate_;
    // Cleared at each unit, so a second surrogate pairs only with the unit right before it.
    highSurrogate_ = 0;
    std::uint8_t b = kOrdinary;
    if (unit == 0x09 || unit == 0x08 || lineByteOf(unit) != kOrdinary) {
      b = static_cast<std::uint8_t>(unit);
    } else if (unit >= 0xD800 && unit < 0xDC00) {
      highSurrogate_ = unit;  // one column, whatever follows
    } else if (unit >= 0xDC00 && unit < 0xE000) {
      if (high != 0) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The first unit took one column, so
        // width 2 leaves one here.
        const char32_t code = 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
        b = charWidthOutOfLine(code) == 2 ? kOrdinary : kNoColumn;
      }
    } else {
      const int width = charWidthOutOfLine(static_cast<char32_t>(unit));
      b = width == 0 ? kNoColumn : width == 2 ? kTwoColumns : kOrdinary;
    }
    bytes[out++] = b;
  });
  return out;
}

std::size_t CodeUnits::finish(std::uint8_t* out) {
  if (!stream_.endsInCutUnit()) return 0;
  out[0] = kOrdinary;
  return 1;
}
