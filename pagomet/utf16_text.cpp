#include "utf16_text.h"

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

std::size_t CodeUnits::finish(std::uint8_t* out) {
  if (!stream_.endsInCutUnit()) return 0;
  out[0] = kOrdinary;
  return 1;
}
