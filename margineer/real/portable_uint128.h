// A 128-bit unsigned integer of two 64-bit halves, for compilers that have none of their own
// (those of 32-bit processors). It behaves as the built-in type does: arithmetic wraps modulo
// 2^128, a shift takes a count below 128, division needs a nonzero divisor.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

class PortableUint128 {
 public:
  constexpr PortableUint128() = default;
  /// Any integer converts as it would to the built-in type: a negative one wraps.
  template <std::integral T>
  constexpr PortableUint128(T v)  // NOLINT(google-explicit-constructor): as the built-in type
      : low_(static_cast<std::uint64_t>(v)) {
    if constexpr (std::is_signed_v<T>) high_ = v < 0 ? ~std::uint64_t{0} : 0;
  }
  static constexpr PortableUint128 fromHalves(std::uint64_t high, std::uint64_t low) {
    PortableUint128 v;
    v.high_ = high;
    v.low_ = low;
    return v;
  }

  constexpr std::uint64_t high() const { return high_; }
  constexpr std::uint64_t low() const { return low_; }

  /// The low bits, as a cast of the built-in type gives them.
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) explicit constexpr operator T() const {
    return static_cast<T>(low_);
  }
  explicit constexpr operator bool() const { return (high_ | low_) != 0; }

  friend constexpr bool operator==(const PortableUint128&, const PortableUint128&) = default;
  // The high half is declared first, so that the members' order is the numbers' order.
  friend constexpr std::strong_ordering operator<=>(const PortableUint128&,
                                                    const PortableUint128&) = default;

  friend constexpr PortableUint128 operator+(PortableUint128 a, PortableUint128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return fromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr PortableUint128 operator-(PortableUint128 a, PortableUint128 b) {
    return fromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
  }
  friend constexpr PortableUint128 operator*(PortableUint128 a, PortableUint128 b) {
    PortableUint128 product = wideProduct(a.low_, b.low_);
    product.high_ += a.low_ * b.high_ + a.high_ * b.low_;  // the rest lies beyond 2^128
    return product;
  }
  friend constexpr PortableUint128 operator/(PortableUint128 a, PortableUint128 b) {
    PortableUint128 remainder;
    return divide(a, b, remainder);
  }
  friend constexpr PortableUint128 operator%(PortableUint128 a, PortableUint128 b) {
    PortableUint128 remainder;
    divide(a, b, remainder);
    return remainder;
  }
  friend constexpr PortableUint128 operator&(PortableUint128 a, PortableUint128 b) {
    return fromHalves(a.high_ & b.high_, a.low_ & b.low_);
  }
  friend constexpr PortableUint128 operator|(PortableUint128 a, PortableUint128 b) {
    return fromHalves(a.high_ | b.high_, a.low_ | b.low_);
  }
  friend constexpr PortableUint128 operator<<(PortableUint128 a, int bits) {
    if (bits == 0) return a;
    if (bits >= 64) return fromHalves(a.low_ << (bits - 64), 0);
    return fromHalves((a.high_ << bits) | (a.low_ >> (64 - bits)), a.low_ << bits);
  }
  friend constexpr PortableUint128 operator>>(PortableUint128 a, int bits) {
    if (bits == 0) return a;
    if (bits >= 64) return fromHalves(0, a.high_ >> (bits - 64));
    return fromHalves(a.high_ >> bits, (a.low_ >> bits) | (a.high_ << (64 - bits)));
  }

  constexpr PortableUint128& operator+=(PortableUint128 b) { return *this = *this + b; }
  constexpr PortableUint128& operator-=(PortableUint128 b) { return *this = *this - b; }
  constexpr PortableUint128& operator*=(PortableUint128 b) { return *this = *this * b; }
  constexpr PortableUint128& operator/=(PortableUint128 b) { return *this = *this / b; }
  constexpr PortableUint128& operator%=(PortableUint128 b) { return *this = *this % b; }
  constexpr PortableUint128& operator&=(PortableUint128 b) { return *this = *this & b; }
  constexpr PortableUint128& operator|=(PortableUint128 b) { return *this = *this | b; }
  constexpr PortableUint128& operator<<=(int bits) { return *this = *this << bits; }
  constexpr PortableUint128& operator>>=(int bits) { return *this = *this >> bits; }
  constexpr PortableUint128& operator++() { return *this += 1; }

 private:
  // a × b in full, from 32-bit pieces whose products fit in 64 bits.
  static constexpr PortableUint128 wideProduct(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
    const std::uint64_t lowLow = (a & kLow32) * (b & kLow32);
    const std::uint64_t lowHigh = (a & kLow32) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & kLow32);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
    return fromHalves(highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                      (middle << 32) | (lowLow & kLow32));
  }

  static constexpr int bitLength(PortableUint128 v) {
    return v.high_ != 0 ? 128 - std::countl_zero(v.high_) : 64 - std::countl_zero(v.low_);
  }

  // The quotient of a by b, the remainder in remainder.
  static constexpr PortableUint128 divide(PortableUint128 a, PortableUint128 b,
                                          PortableUint128& remainder) {
    if (a.high_ == 0 && b.high_ == 0) {
      remainder = a.low_ % b.low_;
      return a.low_ / b.low_;
    }
    if (b.high_ == 0 && b.low_ >> 32 == 0) {
      // A divisor of 32 bits: long division by 32-bit digits, each step within 64 bits.
      const std::uint64_t digits[4] = {a.high_ >> 32, a.high_ & 0xFFFFFFFF, a.low_ >> 32,
                                       a.low_ & 0xFFFFFFFF};
      std::uint64_t quotient[4] = {};
      std::uint64_t rest = 0;
      for (int i = 0; i < 4; ++i) {
        const std::uint64_t part = (rest << 32) | digits[i];
        quotient[i] = part / b.low_;
        rest = part % b.low_;
      }
      remainder = rest;
      return fromHalves((quotient[0] << 32) | quotient[1], (quotient[2] << 32) | quotient[3]);
    }
    // A wider divisor leaves few quotient bits: one a step, the divisor aligned under a's top.
    remainder = a;
    if (a < b) return 0;
    const int shift = bitLength(a) - bitLength(b);
    PortableUint128 divisor = b << shift;
    PortableUint128 quotient;
    for (int bit = shift; bit >= 0; --bit) {
      if (remainder >= divisor) {
        remainder -= divisor;
        quotient |= PortableUint128(1) << bit;
      }
      divisor >>= 1;
    }
    return quotient;
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};
