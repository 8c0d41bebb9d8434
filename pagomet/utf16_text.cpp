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

bool Utf16Units::beginsWithMark(const std::uint8_t* bytes, std::size_t size) {
  if (size < 2) return false;
  if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
    bigEndian_ = false;
  } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
    bigEndian_ = true;
  } else {
    return false;
  }
  markLeft_ = 2;
  carrying_ = false;
  return true;
}

std::size_t Utf16Units::toLineBytes(std::uint8_t* bytes, std::size_t size) {
  std::size_t in = markLeft_ < size ? markLeft_ : size;
  markLeft_ -= in;
  std::size_t out = 0;
  // Each unit is written at or before its first byte, so the bytes still to read stay intact.
  const auto unit = [this](std::uint8_t first, std::uint8_t second) {
    return bigEndian_ ? std::uint32_t{first} << 8 | second : std::uint32_t{second} << 8 | first;
  };
  if (carrying_ && in < size) {
    bytes[out++] = lineByteOf(unit(carried_, bytes[in++]));
    carrying_ = false;
  }
  for (; in + 1 < size; in += 2)
    bytes[out++] = lineByteOf(unit(bytes[in], bytes[in + 1]));
  if (in < size) {
    carried_ = bytes[in];
    carrying_ = true;
  }
  return out;
}

std::size_t Utf16Units::finish(std::uint8_t* out) {
  if (!carrying_) return 0;
  carrying_ = false;
  out[0] = kOrdinary;
  return 1;
}
