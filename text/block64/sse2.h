// The SSE2 block and tally: four 16-byte vectors.
//
// Only block64.h includes this, after what every set offers: see there.
#pragma once

#if defined(__SSE2__)
#include <immintrin.h>

namespace {

// Classifies 64 bytes at a time by byte equality and counts matches over many blocks. Block64
// loads four vectors once; mask and the holds tests compare those, while columnMasks reads the
// bytes again through the kept pointer, so the bytes must stay in place and unchanged while the
// block is in use. ByteTally reads the vectors directly as a friend and gathers counts in byte
// lanes until total sums them.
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
      // Each part gives 16 bits, so byte 5 of part 2 lands on bit 37. Widening comes before the
      // shift, which reaches 48.
      m |= std::uint64_t{bits} << (16 * part);
    }
    return m;
  }

  template <class... Values>
  bool holdsAny(Values... values) const {
    __m128i found = _mm_setzero_si128();
    for (int part = 0; part < 4; ++part) {
      // The fold needs at least one value; an empty pack does not compile.
      found = _mm_or_si128(
          found, (_mm_cmpeq_epi8(v_[part], _mm_set1_epi8(static_cast<char>(values))) | ...));
    }
    return _mm_movemask_epi8(found) != 0;
  }

  template <std::uint8_t kA, std::uint8_t kB>
  bool holdsEither(DistinctLowBits<kA, kB>) const {
    return holdsAny(kA, kB);
  }

  // Loaded again from the bytes, part by part as the masks are made: loads kept for all four
  // parts at once would keep the block in memory.
  ColumnMasks columnMasks() const {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    // Clearing bit 0 turns 0x09 into 0x08, so one compare finds both; 0x0A stays 0x0A and does not
    // match.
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
  // 63 blocks bring a lane to at most 252; a 64th could reach 256, which wraps to 0.
  static constexpr int kMaxBlocks = 63;  // each adds up to 4 to a lane

  ByteTally() : lanes_(_mm_setzero_si128()) {}

  // A matching byte compares to 0xFF, which is -1, so subtracting it adds one to the lane.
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
      // Counts value only where the same position of `before` does not hold previous, so `before`
      // has to be the block shifted by one byte for this to mean the preceding byte.
      lanes_ = _mm_sub_epi8(lanes_, _mm_andnot_si128(_mm_cmpeq_epi8(before.v_[part], after),
                                                     _mm_cmpeq_epi8(block.v_[part], wanted)));
    }
  }
  std::uint64_t total() const {
    // Sums each half's eight lanes into a 64-bit number, so the sums cannot overflow; the lanes
    // are not cleared.
    const __m128i sums = _mm_sad_epu8(lanes_, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }

 private:
  __m128i lanes_;
};

static_assert(Blocks<InstructionSet::sse2>);

}  // namespace

#endif
