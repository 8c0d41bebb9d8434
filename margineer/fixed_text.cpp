#include "fixed_text.h"

namespace {

constexpr std::size_t kDecidingDigits = 12;
constexpr std::size_t kPrintedDigits = 11;

// The decimal digits of v, without leading zeros ("0" for zero). A 128-bit division is slow,
// so v is cut into 19-digit pieces that 64-bit arithmetic writes out.
std::string decimalOf(Uint128 v) {
  constexpr std::uint64_t kPiece = 10000000000000000000ULL;  // 10^19
  char digits[40];
  char* at = digits + sizeof digits;
  do {
    std::uint64_t piece = static_cast<std::uint64_t>(v % kPiece);
    v /= kPiece;
    for (int i = 0; i < 19 && (piece != 0 || v != 0); ++i) {
      *--at = static_cast<char>('0' + piece % 10);
      piece /= 10;
    }
  } while (v != 0);
  if (at == digits + sizeof digits) *--at = '0';
  return std::string(at, digits + sizeof digits);
}

// The exact decimal digits of |x|, with the number of them that stand before the point.
std::string exactDigits(const DecimalReal& x, std::size_t& integerDigits) {
  const int e = x.binaryExponent();
  std::string digits;
  std::size_t fraction = 0;
  if (x.isZero()) {
    digits = "0";
  } else if (e >= 0) {
    BigUnsigned exact(x.significand());
    exact.shiftLeft(e);
    digits = exact.decimal();
  } else {
    // m × 2^e = m × 5^-e / 10^-e; up to 5^37 the product stays within 128 bits.
    fraction = static_cast<std::size_t>(-e);
    if (-e <= 37) {
      Uint128 product = x.significand();
      for (int i = 0; i < -e; ++i)
        product *= 5;
      digits = decimalOf(product);
    } else {
      BigUnsigned exact(x.significand());
      constexpr std::uint32_t kFiveToThe13th = 1220703125;
      int fives = -e;
      for (; fives >= 13; fives -= 13)
        exact.multiplyBy(kFiveToThe13th);
      for (; fives > 0; --fives)
        exact.multiplyBy(5);
      digits = exact.decimal();
    }
  }
  if (digits.size() <= fraction) digits.insert(0, fraction + 1 - digits.size(), '0');
  integerDigits = digits.size() - fraction;
  return digits;
}

// Writes '0' over every digit after the first `keep` significant ones.
void keepSignificant(std::string& digits, std::size_t keep) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return;
  for (std::size_t i = first + keep; i < digits.size(); ++i)
    digits[i] = '0';
}

// Adds one to the decimal number in digits; gives true when it grew by a digit.
bool increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

}  // namespace

std::string fixedText(const DecimalReal& x, int decimals, int width) {
  const auto places = static_cast<std::size_t>(decimals);
  std::size_t integerDigits = 0;
  std::string digits = exactDigits(x, integerDigits);
  if (digits.size() < integerDigits + places + 1) {
    digits.append(integerDigits + places + 1 - digits.size(), '0');
  }
  keepSignificant(digits, kDecidingDigits);
  const bool roundUp = digits[integerDigits + places] >= '5';
  digits.resize(integerDigits + places);
  if (roundUp && increment(digits)) ++integerDigits;
  keepSignificant(digits, kPrintedDigits);

  std::string integerPart = digits.substr(0, integerDigits);
  const std::size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
  std::string text = x.isNegative() ? "-" : "";
  text += integerPart;
  text += '.';
  text += digits.substr(integerDigits);
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}
