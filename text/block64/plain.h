// The plain block and tally, in every build: eight 64-bit words looked at eight bytes at a
// time.
//
// Only block64.h includes this, after what every set offers: see there.
#pragma once

#include <bit>
#include <cstring>

namespace {

// The plain block reads eight 64-bit words and looks at eight bytes at a time in each (SWAR).
// A word is taken with byte k of the block in its bits 8k to 8k + 7, whatever the processor's
// byte order, so that a mask made of it has bit i for byte i everywhere.
namespace swar {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x8080808080808080;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;

inline std::uint64_t wordAt(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Every byte value.
constexpr std::uint64_t spread(std::uint8_t value) {
  return kOnes * value;
}

// Bit 7 set in exactly the bytes of word that are 0: no carry crosses from one byte to the next.
inline std::uint64_t zeroBytes(std::uint64_t word) {
  return ~(((word & kLows) + kLows) | word | kLows);
}

// Not 0 when some byte of word is 0 (which bytes it marks besides the first is not exact).
inline std::uint64_t someZeroByte(std::uint64_t word) {
  return (word - kOnes) & ~word & kHighs;
}

// Bit 7 of byte k (the only bits flags may have) to bit k: each lands on a bit of its own in the
// top byte of the product, with no carries.
inline std::uint64_t bitsOf(std::uint64_t flags) {
  return ((flags >> 7) * 0x0102040810204080) >> 56;
}

}  // namespace swar

template <>
struct Block64<InstructionSet::plain> {
  explicit Block64(const std::uint8_t* bytes) {
    for (int w = 0; w < 8; ++w)
      words_[w] = swar::wordAt(bytes + 8 * w);
  }

  std::uint64_t mask(std::uint8_t value) const {
    std::uint64_t m = 0;
    for (int w = 0; w < 8; ++w)
      m |= swar::bitsOf(flags(w, value)) << (8 * w);
    return m;
  }

  template <class... Values>
  bool holdsAny(Values... values) const {
    std::uint64_t found = 0;
    for (int w = 0; w < 8; ++w)
      found |= (swar::someZeroByte(words_[w] ^ swar::spread(values)) | ...);
    return found != 0;
  }

  template <std::uint8_t kA, std::uint8_t kB>
  bool holdsEither(DistinctLowBits<kA, kB>) const {
    return holdsAny(kA, kB);
  }

  ColumnMasks columnMasks() const {
    ColumnMasks masks{0, 0, 0};
    for (int w = 0; w < 8; ++w) {
      // Backspace and tab differ in bit 0 only.
      const std::uint64_t others =
          swar::zeroBytes((words_[w] & ~swar::kOnes) ^ swar::spread('\b')) | flags(w, 0x1A);
      masks.lineFeeds |= swar::bitsOf(flags(w, '\n')) << (8 * w);
      masks.carriageReturns |= swar::bitsOf(flags(w, '\r')) << (8 * w);
      masks.others |= swar::bitsOf(others) << (8 * w);
    }
    return masks;
  }

 private:
  friend class ByteTally<InstructionSet::plain>;

  // Bit 7 of the bytes of word w that are value.
  std::uint64_t flags(int w, std::uint8_t value) const {
    return swar::zeroBytes(words_[w] ^ swar::spread(value));
  }

  std::uint64_t words_[8];
};

// Eight byte lanes in one word, one for each byte of a block's words.
template <>
class ByteTally<InstructionSet::plain> {
 public:
  static constexpr int kMaxBlocks = 31;  // each adds up to 8 to a lane

  void add(const Block64<InstructionSet::plain>& block, std::uint8_t value) {
    for (int w = 0; w < 8; ++w)
      lanes_ += block.flags(w, value) >> 7;
  }
  void addUnlessAfter(const Block64<InstructionSet::plain>& block, std::uint8_t value,
                      const Block64<InstructionSet::plain>& before, std::uint8_t previous) {
    // The byte before each is the one below it in the block's own words, but for the first.
    std::uint64_t below = before.flags(0, previous) & 0x80;
    for (int w = 0; w < 8; ++w) {
      const std::uint64_t previousHere = block.flags(w, previous);
      const std::uint64_t after = previousHere << 8 | below;
      below = previousHere >> 56;
      lanes_ += (block.flags(w, value) & ~after) >> 7;
    }
  }
  std::uint64_t total() const {
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FF;
    const std::uint64_t pairs = (lanes_ & kEvenBytes) + (lanes_ >> 8 & kEvenBytes);
    return (pairs * 0x0001000100010001) >> 48;
  }

 private:
  std::uint64_t lanes_ = 0;
};

static_assert(Blocks<InstructionSet::plain>);

}  // namespace
