// The 6-byte real number of page widths and pitches: 40 significant bits, no infinities.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "uint128.h"

/// A real of sign, 8-bit exponent (0 means zero) and 39 fraction bits under a hidden 1.
class DecimalReal {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  /// A nonzero value is 1.fraction × 2^(exponent byte − kExponentBias).
  static constexpr int kExponentBias = 129;
  /// The fraction bits under the hidden 1.
  static constexpr int kFractionBits = 39;

  /// Plain zero.
  constexpr DecimalReal() = default;

  /// The integer v (exact up to 2^40 in magnitude, rounded beyond).
  static DecimalReal fromInteger(std::int64_t v);
  /// The value held in the 6-byte layout: exponent byte first, sign in the top bit of the last.
  static DecimalReal fromBytes(const Bytes& bytes);
  /// Rounds magnitude × 2^exponent (plus a trace more when inexact) once to the nearest value,
  /// ties to even; under 2^-128 gives zero, above the largest value gives nothing (overflow).
  static std::optional<DecimalReal> fromExact(bool negative, Uint128 magnitude, int exponent,
                                              bool inexact = false);

  /// The 6-byte layout of this value.
  Bytes bytes() const;

  bool isZero() const { return exponent_ == 0; }
  bool isNegative() const { return negative_; }
  /// The 40-bit significand with its hidden bit (0 for zero).
  std::uint64_t significand() const;
  /// The power of two by which the significand is scaled.
  int binaryExponent() const { return static_cast<int>(exponent_) - kExponentBias - kFractionBits; }

  /// The value with its sign turned; zero stays plain zero.
  DecimalReal negated() const;

  /// Rounds to the nearest integer, halves away from zero; nothing when beyond 63 bits.
  std::optional<std::int64_t> roundToInteger() const;

  friend bool operator==(const DecimalReal&, const DecimalReal&) = default;
  /// Orders by value.
  friend bool operator<(const DecimalReal& a, const DecimalReal& b);

 private:
  std::uint8_t exponent_ = 0;
  std::uint64_t fraction_ = 0;  // the 39 bits below the hidden 1
  bool negative_ = false;
};

/// a + b, rounded once; nothing on overflow.
std::optional<DecimalReal> add(const DecimalReal& a, const DecimalReal& b);
/// a − b, rounded once; nothing on overflow.
std::optional<DecimalReal> subtract(const DecimalReal& a, const DecimalReal& b);
/// a × b, rounded once; nothing on overflow.
std::optional<DecimalReal> multiply(const DecimalReal& a, const DecimalReal& b);
/// a ÷ b, rounded once; nothing on overflow or when b is zero.
std::optional<DecimalReal> divide(const DecimalReal& a, const DecimalReal& b);
