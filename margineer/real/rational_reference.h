// The exact reference of the fuzz targets of the real number: GMP's rationals, and the one
// rounding to the real type worked out on them, as plainly as it can be said.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <optional>

#include "decimal_real.h"

/// A GMP rational that clears itself.
struct Rational {
  mpq_t q;
  Rational() { mpq_init(q); }
  ~Rational() { mpq_clear(q); }
  Rational(const Rational&) = delete;
  Rational& operator=(const Rational&) = delete;
};

/// A GMP integer that clears itself.
struct Integer {
  mpz_t z;
  Integer() { mpz_init(z); }
  ~Integer() { mpz_clear(z); }
  Integer(const Integer&) = delete;
  Integer& operator=(const Integer&) = delete;
};

/// The exact value of x: its significand times 2 to its binary exponent, with its sign.
inline void setExact(mpq_t out, const DecimalReal& x) {
  mpq_set_ui(out, 0, 1);
  if (x.isZero()) return;
  mpq_set_ui(out, x.significand(), 1);  // 40 bits: an unsigned long holds them (LP64)
  const int e = x.binaryExponent();
  if (e >= 0) {
    mpq_mul_2exp(out, out, static_cast<mp_bitcnt_t>(e));
  } else {
    mpq_div_2exp(out, out, static_cast<mp_bitcnt_t>(-e));
  }
  if (x.isNegative()) mpq_neg(out, out);
}

/// The real of exponent byte `exponentByte` (1 to 255), 40-bit significand m (top bit set) and
/// sign, built from its 6-byte layout.
inline DecimalReal realFromParts(int exponentByte, std::uint64_t m, bool negative) {
  const std::uint64_t fraction = m & ((std::uint64_t{1} << 39) - 1);
  DecimalReal::Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponentByte);
  for (int i = 0; i < 4; ++i)
    bytes[static_cast<std::size_t>(1 + i)] = static_cast<std::uint8_t>(fraction >> (8 * i));
  bytes[5] = static_cast<std::uint8_t>(((fraction >> 32) & 0x7F) | (negative ? 0x80 : 0));
  return DecimalReal::fromBytes(bytes);
}

/// exact rounded once to 40 significant bits, the nearest value, ties to the even significand;
/// nothing when that exceeds the largest real, plain zero when it is below 2^-128.
inline std::optional<DecimalReal> roundedOnce(const mpq_t exact) {
  if (mpq_sgn(exact) == 0) return DecimalReal();
  const bool negative = mpq_sgn(exact) < 0;
  Integer num;
  Integer den;
  mpz_abs(num.z, mpq_numref(exact));
  mpz_set(den.z, mpq_denref(exact));
  // floor(log2 |exact|) is k or k - 1, with k the difference of the bit lengths.
  long floorLog2 =
      static_cast<long>(mpz_sizeinbase(num.z, 2)) - static_cast<long>(mpz_sizeinbase(den.z, 2));
  {
    Integer scaledDen;
    if (floorLog2 >= 0) {
      mpz_mul_2exp(scaledDen.z, den.z, static_cast<mp_bitcnt_t>(floorLog2));
      if (mpz_cmp(num.z, scaledDen.z) < 0) --floorLog2;
    } else {
      mpz_mul_2exp(scaledDen.z, num.z, static_cast<mp_bitcnt_t>(-floorLog2));
      if (mpz_cmp(scaledDen.z, den.z) < 0) --floorLog2;
    }
  }
  // |exact| / 2^e lies in [2^39, 2^40).
  long e = floorLog2 - 39;
  if (e < 0) {
    mpz_mul_2exp(num.z, num.z, static_cast<mp_bitcnt_t>(-e));
  } else {
    mpz_mul_2exp(den.z, den.z, static_cast<mp_bitcnt_t>(e));
  }
  Integer m;
  Integer remainder;
  mpz_fdiv_qr(m.z, remainder.z, num.z, den.z);
  mpz_mul_2exp(remainder.z, remainder.z, 1);
  const int half = mpz_cmp(remainder.z, den.z);
  if (half > 0 || (half == 0 && mpz_odd_p(m.z))) mpz_add_ui(m.z, m.z, 1);
  if (mpz_sizeinbase(m.z, 2) > 40) {
    mpz_fdiv_q_2exp(m.z, m.z, 1);
    ++e;
  }
  const long exponentByte = e + 168;
  if (exponentByte > 255) return std::nullopt;
  if (exponentByte < 1) return DecimalReal();
  return realFromParts(static_cast<int>(exponentByte), mpz_get_ui(m.z), negative);
}
