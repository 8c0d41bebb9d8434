// A fixed-capacity unsigned integer for the exact steps of decimal conversion.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "uint128.h"

/// An unsigned integer of up to 1280 bits; enough for every exact value the real type meets.
class BigUnsigned {
 public:
  /// The value v.
  explicit BigUnsigned(Uint128 v = 0) {
    for (std::size_t i = 0; i < 4; ++i)
      limbs_[i] = static_cast<std::uint32_t>(v >> (32 * i));
    used_ = 4;
    trim();
  }

  bool isZero() const { return used_ == 0; }

  /// Number of bits up to the highest 1 bit; 0 for zero.
  int bitLength() const {
    if (used_ == 0) return 0;
    return static_cast<int>(32 * (used_ - 1)) + 32 - __builtin_clz(limbs_[used_ - 1]);
  }

  /// This value times factor.
  void multiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < used_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[used_++] = static_cast<std::uint32_t>(carry);
  }

  /// Divides by divisor and gives the remainder.
  std::uint32_t divideBy(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = used_; i-- > 0;) {
      const std::uint64_t part = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
  }

  /// This value times 2 to the power bits.
  void shiftLeft(int bits) {
    if (used_ == 0 || bits == 0) return;
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    std::array<std::uint32_t, kLimbs> shifted{};
    for (std::size_t i = 0; i < used_; ++i) {
      const std::uint64_t wide = std::uint64_t{limbs_[i]} << part;
      shifted[i + whole] |= static_cast<std::uint32_t>(wide);
      if (i + whole + 1 < kLimbs) shifted[i + whole + 1] |= static_cast<std::uint32_t>(wide >> 32);
    }
    limbs_ = shifted;
    used_ = std::min(used_ + whole + 1, kLimbs);
    trim();
  }

  /// The value shifted right by bits, as 128 bits (the caller keeps it below 2^128), and whether
  /// any 1 bit was shifted out.
  Uint128 shiftedRight(int bits, bool& lostOnes) const {
    Uint128 result = 0;
    lostOnes = false;
    for (int bit = 0; bit < bitLength(); ++bit) {
      const bool one = (limbs_[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1U;
      if (!one) continue;
      if (bit < bits) {
        lostOnes = true;
      } else {
        result |= Uint128{1} << (bit - bits);
      }
    }
    return result;
  }

  /// The value in decimal, without leading zeros ("0" for zero).
  std::string decimal() const {
    BigUnsigned rest = *this;
    std::string reversed;
    do {
      std::uint32_t chunk = rest.divideBy(1000000000U);
      for (int i = 0; i < 9; ++i) {
        reversed += static_cast<char>('0' + chunk % 10);
        chunk /= 10;
      }
    } while (!rest.isZero());
    while (reversed.size() > 1 && reversed.back() == '0')
      reversed.pop_back();
    return std::string(reversed.rbegin(), reversed.rend());
  }

 private:
  static constexpr std::size_t kLimbs = 40;

  void trim() {
    while (used_ > 0 && limbs_[used_ - 1] == 0)
      --used_;
  }

  std::array<std::uint32_t, kLimbs> limbs_{};
  std::size_t used_ = 0;
};
