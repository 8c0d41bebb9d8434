/*
 * Does floating-point arithmetic with a 40-bit significand on 128-bit integers. Addition,
 * multiplication and division each build a wide integer, a power of two and, where bits were lost,
 * an inexact flag, and pass them to fromExact, which alone settles rounding, overflow and
 * underflow. Subtraction is addition with the second sign turned. Zero has one form, with all
 * fields clear, and the arithmetic handles it before it touches a significand.
 */
#include "decimal_real.h"

namespace {

constexpr int kSignificantBits = DecimalReal::kFractionBits + 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << DecimalReal::kFractionBits;

int bitLength(Uint128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  if (high != 0) return 128 - __builtin_clzll(high);
  const auto low = static_cast<std::uint64_t>(v);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

}  // namespace

DecimalReal DecimalReal::fromInteger(std::int64_t v) {
  // Unsigned subtraction yields 2^63 for the smallest 64-bit integer, where -v would overflow.
  const std::uint64_t magnitude =
      v < 0 ? 0ULL - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  return *fromExact(v < 0, magnitude, 0);  // every 64-bit integer is far below the largest value
}

DecimalReal DecimalReal::fromBytes(const Bytes& bytes) {
  DecimalReal r;
  // Ignoring the other bytes keeps zero in its single form, which the memberwise == relies on.
  if (bytes[0] == 0) return r;
  r.exponent_ = bytes[0];
  r.negative_ = (bytes[5] & 0x80) != 0;
  r.fraction_ = std::uint64_t{bytes[5] & 0x7FU} << 32;
  for (int i = 0; i < 4; ++i)
    r.fraction_ |= std::uint64_t{bytes[1 + i]} << (8 * i);
  return r;
}

DecimalReal::Bytes DecimalReal::bytes() const {
  Bytes out{};
  if (isZero()) return out;
  out[0] = exponent_;
  for (int i = 0; i < 4; ++i)
    out[1 + i] = static_cast<std::uint8_t>(fraction_ >> (8 * i));
  out[5] = static_cast<std::uint8_t>(((fraction_ >> 32) & 0x7F) | (negative_ ? 0x80 : 0));
  return out;
}

std::optional<DecimalReal> DecimalReal::fromExact(bool negative, Uint128 magnitude, int exponent,
                                                  bool inexact) {
  if (magnitude == 0) return DecimalReal();
  // The trace must fall below the kept bits and the shift must not overflow, so an inexact
  // magnitude needs at least 40 bits and must stay under 2^126.
  if (inexact) {
    // Two more bits and a sticky 1 let a single rounding see "a trace above".
    magnitude = (magnitude << 2) | 1;
    exponent -= 2;
  }
  int length = bitLength(magnitude);
  if (length > kSignificantBits) {
    const int shift = length - kSignificantBits;
    const Uint128 dropped = magnitude & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    magnitude >>= shift;
    exponent += shift;
    // Example: 2^40 + 1 drops a tie and keeps the even 2^39, so it stays 2^40; 2^40 + 3 keeps the
    // odd 2^39 + 1 and goes up to 2^40 + 4.
    if (dropped > half || (dropped == half && (magnitude & 1) != 0)) {
      ++magnitude;
      // Rounding up forty 1 bits gives 2^40, one bit too long; the bit shifted out here is 0.
      if (bitLength(magnitude) > kSignificantBits) {
        magnitude >>= 1;
        ++exponent;
      }
    }
  } else {
    // Short values are exact: 1 shifts up by 39, its exponent becomes -39 and its exponent byte
    // 129.
    magnitude <<= kSignificantBits - length;
    exponent -= kSignificantBits - length;
  }
  // magnitude × 2^exponent is 1.fraction × 2^(exponent + kFractionBits).
  const int exponentByte = exponent + DecimalReal::kFractionBits + DecimalReal::kExponentBias;
  // Tested after rounding, since a carry can raise the exponent by one, and before the cast to a
  // byte could wrap it.
  if (exponentByte > 255) return std::nullopt;
  DecimalReal r;
  if (exponentByte < 1) return r;
  r.exponent_ = static_cast<std::uint8_t>(exponentByte);
  r.fraction_ = static_cast<std::uint64_t>(magnitude) & (kHiddenBit - 1);
  r.negative_ = negative;
  return r;
}

std::uint64_t DecimalReal::significand() const {
  return isZero() ? 0 : fraction_ | kHiddenBit;
}

DecimalReal DecimalReal::negated() const {
  DecimalReal r = *this;
  if (!isZero()) r.negative_ = !negative_;
  return r;
}

std::optional<std::int64_t> DecimalReal::roundToInteger() const {
  if (isZero()) return 0;
  const std::uint64_t m = significand();
  const int e = binaryExponent();
  std::uint64_t magnitude;
  if (e >= 0) {
    // With e at most 23, the 40-bit significand stays below 2^63.
    if (e > 63 - kSignificantBits) return std::nullopt;
    magnitude = m << e;
  } else if (-e > kSignificantBits) {
    magnitude = 0;  // below one half
  } else {
    // Adds the first dropped bit: 2.5 has e = -38, so 2 + 1 = 3. The sign comes later, which sends
    // halves away from zero.
    magnitude = (m >> -e) + ((m >> (-e - 1)) & 1);
  }
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative_ ? -value : value;
}

bool operator<(const DecimalReal& a, const DecimalReal& b) {
  if (a.negative_ != b.negative_) return a.negative_;
  const bool smallerMagnitude =
      a.exponent_ != b.exponent_ ? a.exponent_ < b.exponent_ : a.fraction_ < b.fraction_;
  const bool equalMagnitude = a.exponent_ == b.exponent_ && a.fraction_ == b.fraction_;
  // Without this, two equal negative values would each count as less than the other.
  if (equalMagnitude) return false;
  return a.negative_ ? !smallerMagnitude : smallerMagnitude;
}

std::optional<DecimalReal> add(const DecimalReal& a, const DecimalReal& b) {
  if (a.isZero()) return b;
  if (b.isZero()) return a;
  // Put the larger magnitude first.
  const bool aLarger = a.binaryExponent() != b.binaryExponent()
                           ? a.binaryExponent() > b.binaryExponent()
                           : a.significand() >= b.significand();
  // This order keeps gap from going negative and the unsigned difference below from wrapping.
  const DecimalReal& big = aLarger ? a : b;
  const DecimalReal& small = aLarger ? b : a;
  // The larger is widened by 80 bits; the smaller is aligned to it, its lost bits kept as sticky.
  constexpr int kWiden = 80;
  const Uint128 bigWide = Uint128{big.significand()} << kWiden;
  const int exponent = big.binaryExponent() - kWiden;
  const int gap = big.binaryExponent() - small.binaryExponent();
  Uint128 smallWide;
  bool inexact = false;
  if (gap <= kWiden) {
    smallWide = Uint128{small.significand()} << (kWiden - gap);
  } else {
    const int right = gap - kWiden;
    // Shifting a 64-bit value by 64 or more is undefined, hence the guard; all 40 bits are lost by
    // then anyway.
    smallWide = right >= 64 ? 0 : Uint128{small.significand() >> right};
    inexact = right >= 64 || (small.significand() & ((std::uint64_t{1} << right) - 1)) != 0;
  }
  if (big.isNegative() == small.isNegative()) {
    return DecimalReal::fromExact(big.isNegative(), bigWide + smallWide, exponent, inexact);
  }
  // bigWide − (smallWide + trace) = (bigWide − smallWide − 1) + (1 − trace).
  const Uint128 difference = bigWide - smallWide - (inexact ? 1 : 0);
  // Equal magnitudes leave 0 here, which fromExact turns into plain zero without a sign.
  return DecimalReal::fromExact(big.isNegative(), difference, exponent, inexact);
}

std::optional<DecimalReal> subtract(const DecimalReal& a, const DecimalReal& b) {
  return add(a, b.negated());
}

std::optional<DecimalReal> multiply(const DecimalReal& a, const DecimalReal& b) {
  if (a.isZero() || b.isZero()) return DecimalReal();
  // Two 40-bit factors give at most 80 bits, so the product is exact and needs no inexact flag.
  const Uint128 product = Uint128{a.significand()} * b.significand();
  return DecimalReal::fromExact(a.isNegative() != b.isNegative(), product,
                                a.binaryExponent() + b.binaryExponent());
}

std::optional<DecimalReal> divide(const DecimalReal& a, const DecimalReal& b) {
  if (b.isZero()) return std::nullopt;
  if (a.isZero()) return DecimalReal();
  constexpr int kWiden = 80;
  const Uint128 dividend = Uint128{a.significand()} << kWiden;
  // The widened dividend leaves at least 80 quotient bits, so a remainder weighs far less than the
  // 40 bits kept and matters only as a trace.
  const Uint128 quotient = dividend / b.significand();
  const bool inexact = dividend % b.significand() != 0;
  return DecimalReal::fromExact(a.isNegative() != b.isNegative(), quotient,
                                a.binaryExponent() - kWiden - b.binaryExponent(), inexact);
}
