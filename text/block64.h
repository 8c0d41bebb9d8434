// 64 bytes of text looked at together, for the kernels of both programs: the mask of where one
// byte value stands, whether any of a few values stands anywhere, the masks of the bytes that move
// the printing column otherwise than one on, and a running count of one value over many blocks.
// One version per instruction set, each there only in the units compiled for it, and a plain one
// everywhere.
//
// Only the kernels, which only the units of one set include, include this: its contents have
// internal linkage, so that each unit keeps the copy compiled with its own options.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "instruction_set.h"

#if defined(__SSE2__) || defined(__AVX2__)
#include <immintrin.h>
#endif
#if defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace {

/// The bytes of a block that move the printing column otherwise than one on; bit i stands for
/// byte i.
struct ColumnMasks {
  std::uint64_t lineFeeds;
  std::uint64_t carriageReturns;
  std::uint64_t others;  // tabs, backspaces and Ctrl-Z
};

/// 64 bytes from bytes (which must stay readable while the block is used). In a mask, bit i
/// stands for byte i.
template <InstructionSet kSet>
struct Block64;

/// How many times one byte value stood in the blocks added: a count per byte lane, so that a
/// block costs no mask; at most kMaxBlocks blocks between two totals, and at most two values
/// added a block (in different bytes).
template <InstructionSet kSet>
class ByteTally;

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

  /// Where value stands.
  std::uint64_t mask(std::uint8_t value) const {
    std::uint64_t m = 0;
    for (int w = 0; w < 8; ++w)
      m |= swar::bitsOf(flags(w, value)) << (8 * w);
    return m;
  }

  /// Whether any of values stands anywhere.
  template <class... Values>
  bool holdsAny(Values... values) const {
    std::uint64_t found = 0;
    for (int w = 0; w < 8; ++w)
      found |= (swar::someZeroByte(words_[w] ^ swar::spread(values)) | ...);
    return found != 0;
  }

  /// holdsAny(a, b) for two values below 128 whose low four bits differ.
  bool holdsEither(std::uint8_t a, std::uint8_t b) const { return holdsAny(a, b); }

  /// Where the line feeds, the carriage returns and the other column-moving bytes stand.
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
  /// Adds where value stands in block and previous does not stand in before (the 64 bytes
  /// that begin one byte earlier), that is, where value follows no previous.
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

#if defined(__SSE2__)
template <>
struct Block64<InstructionSet::sse2> {
  explicit Block64(const std::uint8_t* bytes) : bytes_(bytes) {
    for (int part = 0; part < 4; ++part)
      v_[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
  }

  std::uint64_t mask(std::uint8_t value) const {
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    std::uint64_t m = 0;
    for (int part = 0; part < 4; ++part) {
      const auto bits =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v_[part], wanted)));
      m |= std::uint64_t{bits} << (16 * part);
    }
    return m;
  }

  template <class... Values>
  bool holdsAny(Values... values) const {
    __m128i found = _mm_setzero_si128();
    for (int part = 0; part < 4; ++part) {
      found = _mm_or_si128(
          found, (_mm_cmpeq_epi8(v_[part], _mm_set1_epi8(static_cast<char>(values))) | ...));
    }
    return _mm_movemask_epi8(found) != 0;
  }

  /// holdsAny(a, b) for two values below 128 whose low four bits differ.
  bool holdsEither(std::uint8_t a, std::uint8_t b) const { return holdsAny(a, b); }

  // Loaded again from the bytes, part by part as the masks are made: loads kept for all four
  // parts at once would keep the block in memory.
  ColumnMasks columnMasks() const {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i notBit0 = _mm_set1_epi8(static_cast<char>(0xFE));
    const __m128i backspace = _mm_set1_epi8('\b');  // backspace and tab differ in bit 0 only
    const __m128i ctrlZ = _mm_set1_epi8(0x1A);
    ColumnMasks masks{0, 0, 0};
    for (int part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + 16 * part));
      const auto lfBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
      const auto crBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
      const auto otherBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(
          _mm_cmpeq_epi8(_mm_and_si128(v, notBit0), backspace), _mm_cmpeq_epi8(v, ctrlZ))));
      masks.lineFeeds |= std::uint64_t{lfBits} << (16 * part);
      masks.carriageReturns |= std::uint64_t{crBits} << (16 * part);
      masks.others |= std::uint64_t{otherBits} << (16 * part);
    }
    return masks;
  }

 private:
  friend class ByteTally<InstructionSet::sse2>;
  const std::uint8_t* bytes_;
  __m128i v_[4];
};

template <>
class ByteTally<InstructionSet::sse2> {
 public:
  static constexpr int kMaxBlocks = 63;  // each adds up to 4 to a lane

  ByteTally() : lanes_(_mm_setzero_si128()) {}

  void add(const Block64<InstructionSet::sse2>& block, std::uint8_t value) {
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    for (int part = 0; part < 4; ++part)
      lanes_ = _mm_sub_epi8(lanes_, _mm_cmpeq_epi8(block.v_[part], wanted));
  }
  void addUnlessAfter(const Block64<InstructionSet::sse2>& block, std::uint8_t value,
                      const Block64<InstructionSet::sse2>& before, std::uint8_t previous) {
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    const __m128i after = _mm_set1_epi8(static_cast<char>(previous));
    for (int part = 0; part < 4; ++part) {
      lanes_ = _mm_sub_epi8(lanes_, _mm_andnot_si128(_mm_cmpeq_epi8(before.v_[part], after),
                                                     _mm_cmpeq_epi8(block.v_[part], wanted)));
    }
  }
  std::uint64_t total() const {
    const __m128i sums = _mm_sad_epu8(lanes_, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }

 private:
  __m128i lanes_;
};

#endif

#if defined(__AVX2__)
// The 32 match bits of one AVX2 comparison, as the low half of a 64-bit mask.
inline std::uint64_t bitsOf(__m256i matches) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(matches))};
}

template <>
struct Block64<InstructionSet::avx2> {
  explicit Block64(const std::uint8_t* bytes)
      : low_(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes))),
        high_(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32))) {}

  std::uint64_t mask(std::uint8_t value) const {
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(value));
    const auto low =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low_, wanted)));
    const auto high =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high_, wanted)));
    return std::uint64_t{low} | std::uint64_t{high} << 32;
  }

  // One test of the whole block, with no mask taken out of the vectors.
  template <class... Values>
  bool holdsAny(Values... values) const {
    const __m256i found = ((_mm256_cmpeq_epi8(low_, _mm256_set1_epi8(static_cast<char>(values))) |
                            _mm256_cmpeq_epi8(high_, _mm256_set1_epi8(static_cast<char>(values)))) |
                           ...);
    return !_mm256_testz_si256(found, found);
  }

  // Each byte is looked up by its low four bits in a table that holds a or b where their low
  // bits stand, and elsewhere a value with other low bits: only a and b find themselves (a byte
  // of 128 or more looks up 0).
  bool holdsEither(std::uint8_t a, std::uint8_t b) const {
    alignas(16) std::uint8_t table[16];
    for (int i = 0; i < 16; ++i)
      table[i] = static_cast<std::uint8_t>((i + 1) & 15);
    table[a & 15] = a;
    table[b & 15] = b;
    const __m256i lookup =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
    const __m256i found =
        _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(lookup, low_), low_),
                        _mm256_cmpeq_epi8(_mm256_shuffle_epi8(lookup, high_), high_));
    return !_mm256_testz_si256(found, found);
  }

  ColumnMasks columnMasks() const {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    // Looked up by a byte's low four bits: the one byte below 128 with those bits that is a tab,
    // backspace or Ctrl-Z, or a value no byte with those bits has (bytes from 128 give 0).
    const __m256i others = _mm256_setr_epi8(                                   //
        -1, -1, -1, -1, -1, -1, -1, -1, '\b', '\t', 0x1A, -1, -1, -1, -1, -1,  //
        -1, -1, -1, -1, -1, -1, -1, -1, '\b', '\t', 0x1A, -1, -1, -1, -1, -1);
    return {bitsOf(_mm256_cmpeq_epi8(low_, lf)) | bitsOf(_mm256_cmpeq_epi8(high_, lf)) << 32,
            bitsOf(_mm256_cmpeq_epi8(low_, cr)) | bitsOf(_mm256_cmpeq_epi8(high_, cr)) << 32,
            bitsOf(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(others, low_), low_)) |
                bitsOf(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(others, high_), high_)) << 32};
  }

 private:
  friend class ByteTally<InstructionSet::avx2>;
  __m256i low_;
  __m256i high_;
};

template <>
class ByteTally<InstructionSet::avx2> {
 public:
  static constexpr int kMaxBlocks = 127;  // each adds up to 2 to a lane

  ByteTally() : lanes_(_mm256_setzero_si256()) {}

  void add(const Block64<InstructionSet::avx2>& block, std::uint8_t value) {
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(value));
    lanes_ = _mm256_sub_epi8(lanes_, _mm256_cmpeq_epi8(block.low_, wanted));
    lanes_ = _mm256_sub_epi8(lanes_, _mm256_cmpeq_epi8(block.high_, wanted));
  }
  void addUnlessAfter(const Block64<InstructionSet::avx2>& block, std::uint8_t value,
                      const Block64<InstructionSet::avx2>& before, std::uint8_t previous) {
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(value));
    const __m256i after = _mm256_set1_epi8(static_cast<char>(previous));
    lanes_ = _mm256_sub_epi8(lanes_, _mm256_andnot_si256(_mm256_cmpeq_epi8(before.low_, after),
                                                         _mm256_cmpeq_epi8(block.low_, wanted)));
    lanes_ = _mm256_sub_epi8(lanes_, _mm256_andnot_si256(_mm256_cmpeq_epi8(before.high_, after),
                                                         _mm256_cmpeq_epi8(block.high_, wanted)));
  }
  std::uint64_t total() const {
    const __m256i sums = _mm256_sad_epu8(lanes_, _mm256_setzero_si256());
    const __m128i half =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(half)) +
           static_cast<std::uint64_t>(_mm_extract_epi64(half, 1));
  }

 private:
  __m256i lanes_;
};
#endif

#if defined(__aarch64__) && defined(__ARM_NEON)
template <>
struct Block64<InstructionSet::neon> {
  explicit Block64(const std::uint8_t* bytes)
      : v_{vld1q_u8(bytes), vld1q_u8(bytes + 16), vld1q_u8(bytes + 32), vld1q_u8(bytes + 48)} {}

  std::uint64_t mask(std::uint8_t value) const {
    const uint8x16_t wanted = vdupq_n_u8(value);
    return maskOf(vceqq_u8(v_[0], wanted), vceqq_u8(v_[1], wanted), vceqq_u8(v_[2], wanted),
                  vceqq_u8(v_[3], wanted));
  }

  // One test of the whole block, with no mask taken out of the vectors.
  template <class... Values>
  bool holdsAny(Values... values) const {
    uint8x16_t found = vdupq_n_u8(0);
    for (int part = 0; part < 4; ++part)
      found = vorrq_u8(found, (vceqq_u8(v_[part], vdupq_n_u8(values)) | ...));
    return vmaxvq_u32(vreinterpretq_u32_u8(found)) != 0;
  }

  /// holdsAny(a, b) for two values below 128 whose low four bits differ.
  bool holdsEither(std::uint8_t a, std::uint8_t b) const { return holdsAny(a, b); }

  ColumnMasks columnMasks() const {
    const uint8x16_t lf = vdupq_n_u8('\n');
    const uint8x16_t cr = vdupq_n_u8('\r');
    const uint8x16_t notBit0 = vdupq_n_u8(0xFE);
    const uint8x16_t backspace = vdupq_n_u8('\b');  // backspace and tab differ in bit 0 only
    const uint8x16_t ctrlZ = vdupq_n_u8(0x1A);
    uint8x16_t others[4];
    for (int part = 0; part < 4; ++part) {
      others[part] =
          vorrq_u8(vceqq_u8(vandq_u8(v_[part], notBit0), backspace), vceqq_u8(v_[part], ctrlZ));
    }
    return {
        maskOf(vceqq_u8(v_[0], lf), vceqq_u8(v_[1], lf), vceqq_u8(v_[2], lf), vceqq_u8(v_[3], lf)),
        maskOf(vceqq_u8(v_[0], cr), vceqq_u8(v_[1], cr), vceqq_u8(v_[2], cr), vceqq_u8(v_[3], cr)),
        maskOf(others[0], others[1], others[2], others[3])};
  }

  /// The 64 comparison results (0 or 0xFF a byte) of four parts as one mask: each byte keeps
  /// the bit of its place among eight, and three pairwise additions sum every eight into one.
  static std::uint64_t maskOf(uint8x16_t p0, uint8x16_t p1, uint8x16_t p2, uint8x16_t p3) {
    static constexpr std::uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                               1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t bits = vld1q_u8(kBits);
    const uint8x16_t low = vpaddq_u8(vandq_u8(p0, bits), vandq_u8(p1, bits));
    const uint8x16_t high = vpaddq_u8(vandq_u8(p2, bits), vandq_u8(p3, bits));
    const uint8x16_t quads = vpaddq_u8(low, high);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(quads, quads)), 0);
  }

 private:
  friend class ByteTally<InstructionSet::neon>;

  uint8x16_t v_[4];
};

template <>
class ByteTally<InstructionSet::neon> {
 public:
  static constexpr int kMaxBlocks = 63;  // each adds up to 4 to a lane

  ByteTally() : lanes_(vdupq_n_u8(0)) {}

  void add(const Block64<InstructionSet::neon>& block, std::uint8_t value) {
    const uint8x16_t wanted = vdupq_n_u8(value);
    for (int part = 0; part < 4; ++part)
      lanes_ = vsubq_u8(lanes_, vceqq_u8(block.v_[part], wanted));
  }
  void addUnlessAfter(const Block64<InstructionSet::neon>& block, std::uint8_t value,
                      const Block64<InstructionSet::neon>& before, std::uint8_t previous) {
    const uint8x16_t wanted = vdupq_n_u8(value);
    const uint8x16_t after = vdupq_n_u8(previous);
    for (int part = 0; part < 4; ++part) {
      lanes_ = vsubq_u8(
          lanes_, vbicq_u8(vceqq_u8(block.v_[part], wanted), vceqq_u8(before.v_[part], after)));
    }
  }
  std::uint64_t total() const { return vaddlvq_u8(lanes_); }

 private:
  uint8x16_t lanes_;
};
#endif

}  // namespace
