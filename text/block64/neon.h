// The NEON block and tally: four 16-byte vectors.
//
// Only block64.h includes this, after what every set offers: see there.
#pragma once

#if defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>

namespace {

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

  template <std::uint8_t kA, std::uint8_t kB>
  bool holdsEither(DistinctLowBits<kA, kB>) const {
    return holdsAny(kA, kB);
  }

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

static_assert(Blocks<InstructionSet::neon>);

}  // namespace

#endif
