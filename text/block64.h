// 64 bytes of text looked at together, for the kernels of both programs: the mask of where one
// byte value stands, whether any of a few values stands anywhere, the masks of the bytes that move
// the printing column otherwise than one on, and a running count of one value over many blocks.
// One version per instruction set, each there only in the units compiled for it, and a plain one
// everywhere.
//
// Only the kernels, which only the units of one set include, include this: its contents have
// internal linkage, so that each unit keeps the copy compiled with its own options.
#pragma once

#include <cstdint>

#include "instruction_set.h"

#if defined(__SSE2__) || defined(__AVX2__)
#include <immintrin.h>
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

template <>
struct Block64<InstructionSet::plain> {
  explicit Block64(const std::uint8_t* bytes) : bytes_(bytes) {}

  /// Where value stands.
  std::uint64_t mask(std::uint8_t value) const {
    std::uint64_t m = 0;
    for (int i = 0; i < 64; ++i)
      m |= std::uint64_t{bytes_[i] == value} << i;
    return m;
  }

  /// Whether any of values stands anywhere.
  template <class... Values>
  bool holdsAny(Values... values) const {
    for (int i = 0; i < 64; ++i) {
      if (((bytes_[i] == values) || ...)) return true;
    }
    return false;
  }

  /// holdsAny(a, b) for two values below 128 whose low four bits differ.
  bool holdsEither(std::uint8_t a, std::uint8_t b) const { return holdsAny(a, b); }

  /// Where the line feeds, the carriage returns and the other column-moving bytes stand.
  ColumnMasks columnMasks() const {
    ColumnMasks masks{0, 0, 0};
    for (int i = 0; i < 64; ++i) {
      const std::uint8_t b = bytes_[i];
      masks.lineFeeds |= std::uint64_t{b == '\n'} << i;
      masks.carriageReturns |= std::uint64_t{b == '\r'} << i;
      masks.others |= std::uint64_t{b == '\b' || b == '\t' || b == 0x1A} << i;
    }
    return masks;
  }

 private:
  const std::uint8_t* bytes_;
};

/// How many times one byte value stood in the blocks added: for the vector kinds a count per
/// byte lane, so that a block costs no mask; at most kMaxBlocks blocks between two totals, and
/// at most two values added a block (in different bytes).
template <InstructionSet kSet>
class ByteTally;

template <>
class ByteTally<InstructionSet::plain> {
 public:
  static constexpr int kMaxBlocks = 1 << 20;

  void add(const Block64<InstructionSet::plain>& block, std::uint8_t value) {
    count_ += static_cast<std::uint64_t>(__builtin_popcountll(block.mask(value)));
  }
  /// Adds where value stands in block and previous does not stand in before (the 64 bytes
  /// that begin one byte earlier), that is, where value follows no previous.
  void addUnlessAfter(const Block64<InstructionSet::plain>& block, std::uint8_t value,
                      const Block64<InstructionSet::plain>& before, std::uint8_t previous) {
    count_ += static_cast<std::uint64_t>(
        __builtin_popcountll(block.mask(value) & ~before.mask(previous)));
  }
  std::uint64_t total() const { return count_; }

 private:
  std::uint64_t count_ = 0;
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

}  // namespace
