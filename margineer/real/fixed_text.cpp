#include "fixed_text.h"

#include "big_unsigned.h"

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

// Right-aligns text in a field of at least width characters.
void align(std::string& text, int width) {
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
}

// The text when |x| times 10^(decimals + 1) is below 10^12, as for every width and pitch of an
// ordinary report. The digits up to the deciding one are then all among the first 12
// significant ones, so the cut at 12 digits changes nothing, and they are the digits of a
// 64-bit integer: a 40-bit significand times a power of ten below 2^24, shifted right.
// The text is written at the end of `buffer`; gives where it begins, or nothing for other values.
constexpr std::size_t kBufferSize = 48;
const char* fixedTextIn64Bits(const DecimalReal& x, int decimals, int width,
                              char (&buffer)[kBufferSize]) {
  if (decimals < 0 || decimals > 6 || width > 32) return nullptr;
  std::uint64_t scale = 10;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  std::uint64_t scaled = 0;
  if (!x.isZero()) {
    const int e = x.binaryExponent();
    if (e >= 0) return nullptr;  // at least 2^39
    scaled = -e >= 64 ? 0 : (x.significand() * scale) >> -e;
  }
  constexpr std::uint64_t kTwelveDigits = 1000000000000ULL;
  if (scaled >= kTwelveDigits) return nullptr;
  std::uint64_t rest = scaled / 10 + (scaled % 10 >= 5 ? 1 : 0);
  // At most a sign, 13 digits and a point, right-aligned in up to 32 characters.
  char* const end = buffer + kBufferSize;
  char* at = end;
  for (int i = 0; i < decimals; ++i) {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  *--at = '.';
  do {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (x.isNegative()) *--at = '-';
  while (end - at < width)
    *--at = ' ';
  return at;
}

}  // namespace

std::string fixedText(const DecimalReal& x, int decimals, int width) {
  char buffer[kBufferSize];
  if (const char* text = fixedTextIn64Bits(x, decimals, width, buffer)) {
    return std::string(text, static_cast<std::size_t>(buffer + kBufferSize - text));
  }
  return exactFixedText(x, decimals, width);
}

std::string exactFixedText(const DecimalReal& x, int decimals, int width) {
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
  align(text, width);
  return text;
}
