/*
 * Turns number text into a real in two stages. The parser walks one cursor over blanks, sign,
 * digits, fraction and exponent, gathering the digits of both parts in a single 128-bit integer.
 * It then folds the exponent and the fraction length into one power of ten. Scaling applies that
 * power in big-integer arithmetic, so rounding is left to one final conversion.
 */
#include "parse_real.h"

#include "big_unsigned.h"
#include "parse_integer.h"

namespace {

constexpr int kLowestScale = -74;
constexpr int kHighestScale = 38;
// Bounds the written exponent, apart from the scale: 1E-64 fails here although -64 is an allowed
// scale.
constexpr int kExponentLimit = 63;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The largest magnitude the real type holds: 40 one bits times 2^87.
constexpr Uint128 kLargest = ((Uint128{1} << 40) - 1) << 87;

// digits × 10^scale, rounded once.
std::optional<DecimalReal> scaleExactly(bool negative, Uint128 digits, int scale) {
  // Returns before the sign is used, so "-0" gives a plain zero.
  if (digits == 0) return DecimalReal();
  BigUnsigned exact(digits);
  if (scale >= 0) {
    for (int i = 0; i < scale; ++i)
      exact.multiplyBy(10);
    // Keeps the top 120 bits; lost records whether nonzero bits fell below them.
    const int drop = exact.bitLength() > 120 ? exact.bitLength() - 120 : 0;
    bool lost = false;
    const Uint128 top = exact.shiftedRight(drop, lost);
    return DecimalReal::fromExact(negative, top, drop, lost);
  }
  // Widen enough that the quotient keeps well over 40 bits, then divide by ten |scale| times;
  // floor(floor(x / 10) / 10) is floor(x / 100), so only the remainders' traces are lost.
  const int divisions = -scale;
  // Dividing by ten removes under 4 bits. For 0.1, widen is 44 + 4 - 1 = 47, and 2^47 / 10 leaves
  // 44 bits.
  int widen = 44 + 4 * divisions - exact.bitLength();
  if (widen < 0) widen = 0;
  exact.shiftLeft(widen);
  bool lost = false;
  // The division stands first in the ||, so it runs even once lost is true.
  for (int i = 0; i < divisions; ++i)
    lost = exact.divideBy(10) != 0 || lost;
  bool lostInShift = false;
  const Uint128 quotient = exact.shiftedRight(0, lostInShift);
  return DecimalReal::fromExact(negative, quotient, -widen, lost);
}

}  // namespace

std::optional<DecimalReal> parseReal(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ')
    ++at;
  if (at == text.size()) return std::nullopt;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';

  Uint128 digits = 0;
  int fractionDigits = 0;
  auto takeDigits = [&](bool fraction) {
    const std::size_t start = at;
    for (; at < text.size() && isDigit(text[at]); ++at) {
      const unsigned digit = static_cast<unsigned>(text[at] - '0');
      // Tested before multiplying, so digits cannot wrap.
      if (digits > (kLargest - digit) / 10) return false;  // the whole number alone is too large
      digits = digits * 10 + digit;
      if (fraction) ++fractionDigits;
    }
    return at > start;
  };
  if (!takeDigits(false)) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!takeDigits(true)) return std::nullopt;
  }
  int exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    const std::string_view rest = text.substr(at);
    if (rest.empty() || rest.front() == ' ') return std::nullopt;
    const IntegerResult parsed = parseInteger(rest);
    if (!parsed.ok || parsed.value < -kExponentLimit || parsed.value > kExponentLimit) {
      return std::nullopt;
    }
    exponent = parsed.value;
    // parseInteger judged the whole rest, so nothing remains to read.
    at = text.size();
  }
  if (at != text.size()) return std::nullopt;
  // "16.666" gives digits 16666 and scale -3. Zero digits get no exemption: "0E39" is rejected.
  const int scale = exponent - fractionDigits;
  if (scale < kLowestScale || scale > kHighestScale) return std::nullopt;
  return scaleExactly(negative, digits, scale);
}
