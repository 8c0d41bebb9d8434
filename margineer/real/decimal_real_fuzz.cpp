// Fuzz target: add, subtract, multiply and divide of two reals against the exact result in
// GMP's rationals, rounded once to the nearest real, ties to the even significand; overflow
// (and division by zero) give nothing, results below the smallest real plain zero.
// Byte 0 picks the operation (bits 0-1) and how the operands are made (bits 2-3): as their
// bytes stand, or built so that the exact result lies on or next to a halfway point.
#include <cstdint>
#include <cstdlib>

#include "rational_reference.h"

namespace {

enum Operation { kAdd, kSubtract, kMultiply, kDivide };

std::uint64_t fortyBits(const std::uint8_t* d) {
  std::uint64_t v = 0;
  for (int i = 0; i < 5; ++i)
    v |= std::uint64_t{d[i]} << (8 * i);
  return v & ((std::uint64_t{1} << 40) - 1);
}

int bitLength(std::uint64_t v) {
  return v == 0 ? 0 : 64 - __builtin_clzll(v);
}

// The real of the odd integer v (at most 40 bits) times a power of two given by a byte.
DecimalReal scaledOdd(std::uint64_t v, std::uint8_t exponentByte, bool negative) {
  return realFromParts(1 + exponentByte % 255, v << (40 - bitLength(v)), negative);
}

// b a half step of a's last bit away, or a quarter (just below a power of two), or next to
// either: a sum or difference that lands on or beside a halfway point.
bool nearHalfStep(const DecimalReal& a, std::uint8_t how, bool negative, DecimalReal& b) {
  if (a.isZero()) return false;
  const int exponentByte = a.bytes()[0] - 40 - how % 3;
  if (exponentByte < 1) return false;
  const std::uint64_t significands[] = {std::uint64_t{1} << 39, (std::uint64_t{1} << 39) + 1,
                                        (std::uint64_t{1} << 40) - 1};
  b = realFromParts(exponentByte, significands[how / 3 % 3], negative);
  return true;
}

// Odd factors whose product has 41 to 43 bits: a tie exactly (41 bits) or a last dropped bit
// pair of 01 or 11.
bool nearHalfwayProduct(const std::uint8_t* d, DecimalReal& a, DecimalReal& b) {
  const int xLength = 2 + d[5] % 39;
  const std::uint64_t x =
      (fortyBits(d) & ((std::uint64_t{1} << xLength) - 1)) | std::uint64_t{1} << (xLength - 1) | 1;
  const int productLength = 41 + d[12] % 3;
  const Uint128 low = (Uint128{1} << (productLength - 1)) + x - 1;
  const std::uint64_t lowest = static_cast<std::uint64_t>(low / x);
  std::uint64_t highest = static_cast<std::uint64_t>(((Uint128{1} << productLength) - 1) / x);
  if (highest >= std::uint64_t{1} << 40) highest = (std::uint64_t{1} << 40) - 1;
  if (lowest > highest) return false;
  std::uint64_t y = (lowest + fortyBits(d + 6) % (highest - lowest + 1)) | 1;
  if (y > highest) y -= 2;
  if (y < lowest) return false;
  a = scaledOdd(x, d[11], (d[12] & 0x80) != 0);
  b = scaledOdd(y, d[10], (d[12] & 0x40) != 0);
  return true;
}

// a made as the real nearest to a halfway point times b, so that a / b lies next to it.
bool nearHalfwayQuotient(const std::uint8_t* d, const DecimalReal& b, DecimalReal& a) {
  if (b.isZero()) return false;
  const std::uint64_t m = fortyBits(d) | std::uint64_t{1} << 39;
  Rational halfway;  // (2m + 1) * 2^(e - 1), e from a byte
  mpq_set_ui(halfway.q, 2 * m + 1, 1);
  const int e = 1 + d[5] % 255 - 168;
  if (e - 1 >= 0) {
    mpq_mul_2exp(halfway.q, halfway.q, static_cast<mp_bitcnt_t>(e - 1));
  } else {
    mpq_div_2exp(halfway.q, halfway.q, static_cast<mp_bitcnt_t>(1 - e));
  }
  Rational exactB;
  setExact(exactB.q, b);
  mpq_mul(halfway.q, halfway.q, exactB.q);
  const auto nearest = roundedOnce(halfway.q);
  if (!nearest || nearest->isZero()) return false;
  a = *nearest;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 14) return 0;
  const std::uint8_t* d = data + 1;
  auto operation = static_cast<Operation>(data[0] & 3);
  DecimalReal a = DecimalReal::fromBytes({d[0], d[1], d[2], d[3], d[4], d[5]});
  DecimalReal b = DecimalReal::fromBytes({d[6], d[7], d[8], d[9], d[10], d[11]});
  switch ((data[0] >> 2) & 3) {
    case 1:
      if (!nearHalfStep(a, d[12], (d[11] & 0x80) != 0, b)) return 0;
      operation = (data[0] & 1) != 0 ? kSubtract : kAdd;
      break;
    case 2:
      if (!nearHalfwayProduct(d, a, b)) return 0;
      operation = kMultiply;
      break;
    case 3:
      if (!nearHalfwayQuotient(d, b, a)) return 0;
      operation = kDivide;
      break;
    default:
      break;
  }
  Rational x;
  Rational y;
  setExact(x.q, a);
  setExact(y.q, b);
  std::optional<DecimalReal> want;
  std::optional<DecimalReal> got;
  Rational exact;
  switch (operation) {
    case kAdd:
      mpq_add(exact.q, x.q, y.q);
      want = roundedOnce(exact.q);
      got = add(a, b);
      break;
    case kSubtract:
      mpq_sub(exact.q, x.q, y.q);
      want = roundedOnce(exact.q);
      got = subtract(a, b);
      break;
    case kMultiply:
      mpq_mul(exact.q, x.q, y.q);
      want = roundedOnce(exact.q);
      got = multiply(a, b);
      break;
    case kDivide:
      if (!b.isZero()) {
        mpq_div(exact.q, x.q, y.q);
        want = roundedOnce(exact.q);
      }
      got = divide(a, b);
      break;
  }
  if (got.has_value() != want.has_value()) std::abort();
  if (got && !(*got == *want)) std::abort();
  return 0;
}
