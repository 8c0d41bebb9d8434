// The AVX2 block and tally: two 32-byte vectors.
//
// Only block64.h includes this, after what every set offers: see there.
#pragma once

#if defined(__AVX2__)
#include <immintrin.h>

namespace {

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

  // Each byte is looked up by its low four bits in a table that holds kA or kB where their low
  // bits stand, and elsewhere a value with other low bits: only kA and kB find themselves (a
  // byte of 128 or more looks up 0).
  template <std::uint8_t kA, std::uint8_t kB>
  bool holdsEither(DistinctLowBits<kA, kB>) const {
    alignas(16) std::uint8_t table[16];
    for (int i = 0; i < 16; ++i)
      table[i] = static_cast<std::uint8_t>((i + 1) & 15);
    table[kA & 15] = kA;
    table[kB & 15] = kB;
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

static_assert(Blocks<InstructionSet::avx2>);

}  // namespace

#endif
