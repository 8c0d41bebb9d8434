// Fuzz target: parseReal against the text rule read plainly and the exact value of the text,
// rounded once by GMP's rationals: what it rejects, and to which real it rounds what it takes.
// An input that begins with 'H' (no text that does is a number) is not read as it stands: its
// bytes build a text that lies on, or next to, the point halfway between two neighbouring reals.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "parse_real.h"
#include "rational_reference.h"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The rule step by step; on success exact holds the digits times 10 to the scale, signed.
bool referenceRead(std::string_view t, mpq_t exact) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ')
    ++i;
  if (i == t.size()) return false;
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
  std::string digits;
  long fractionDigits = 0;
  for (; i < t.size() && isDigit(t[i]); ++i)
    digits += t[i];
  if (digits.empty()) return false;
  if (i < t.size() && t[i] == '.') {
    ++i;
    for (; i < t.size() && isDigit(t[i]); ++i, ++fractionDigits)
      digits += t[i];
    if (fractionDigits == 0) return false;
  }
  long exponent = 0;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponentNegative = t[i++] == '-';
    const bool hex = i < t.size() && t[i] == '$';
    if (hex) ++i;
    std::string exponentDigits;
    for (; i < t.size() && (hex ? isHexDigit(t[i]) : isDigit(t[i])); ++i)
      exponentDigits += t[i];
    if (exponentDigits.empty()) return false;
    Integer value;
    mpz_set_str(value.z, exponentDigits.c_str(), hex ? 16 : 10);
    // The integer rule: 32 bits in hexadecimal, at most 2147483647 in decimal, and a minus
    // sign that negates in 32-bit two's complement.
    if (mpz_cmp_ui(value.z, hex ? 0xFFFFFFFFUL : 2147483647UL) > 0) return false;
    std::uint32_t bits = static_cast<std::uint32_t>(mpz_get_ui(value.z));
    if (exponentNegative) bits = 0U - bits;
    exponent = static_cast<std::int32_t>(bits);
    if (exponent < -63 || exponent > 63) return false;
  }
  if (i != t.size()) return false;
  Integer whole;
  mpz_set_str(whole.z, digits.c_str(), 10);
  Integer largest;  // (2^40 - 1) * 2^87: the whole number alone may not be larger
  mpz_set_ui(largest.z, (1UL << 40) - 1);
  mpz_mul_2exp(largest.z, largest.z, 87);
  if (mpz_cmp(whole.z, largest.z) > 0) return false;
  const long scale = exponent - fractionDigits;
  if (scale < -74 || scale > 38) return false;
  Integer power;
  mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
  mpq_set_z(exact, whole.z);
  Rational factor;
  mpq_set_z(factor.q, power.z);
  if (scale >= 0) {
    mpq_mul(exact, exact, factor.q);
  } else {
    mpq_div(exact, exact, factor.q);
  }
  if (negative) mpq_neg(exact, exact);
  return true;
}

std::string decimalOf(const mpz_t v) {
  char* text = mpz_get_str(nullptr, 10, v);
  std::string s(text);
  void (*freeText)(void*, std::size_t);
  mp_get_memory_functions(nullptr, nullptr, &freeText);
  freeText(text, s.size() + 1);
  return s;
}

// A text on or next to the halfway point (2m + 1) * 2^(E - 1) between m * 2^E and
// (m + 1) * 2^E, from 10 bytes: m, E, how the exact digits are changed and how they are written.
std::string nearHalfway(const std::uint8_t* d) {
  std::uint64_t m = 0;
  for (int i = 0; i < 5; ++i)
    m |= std::uint64_t{d[i]} << (8 * i);
  m = (m & ((std::uint64_t{1} << 40) - 1)) | std::uint64_t{1} << 39;
  const long e = 1 + d[5] % 255 - 168;
  Integer n;  // the digits, with `fraction` of them after the point
  mpz_set_ui(n.z, 2 * m + 1);
  long fraction = 0;
  if (e - 1 >= 0) {
    mpz_mul_2exp(n.z, n.z, static_cast<mp_bitcnt_t>(e - 1));
  } else {
    Integer fives;
    mpz_ui_pow_ui(fives.z, 5, static_cast<unsigned long>(1 - e));
    mpz_mul(n.z, n.z, fives.z);
    fraction = 1 - e;
  }
  std::string digits = decimalOf(n.z);
  const auto kept = static_cast<std::size_t>(1 + d[7] % 40);
  const int zeros = d[7] % 8;
  switch (d[6] % 5) {
    case 0:  // the halfway point itself
      break;
    case 1:  // cut short: at or below it
    case 2:  // cut short and one more in the last digit kept: above it
      if (kept < digits.size()) {
        fraction -= static_cast<long>(digits.size() - kept);
        digits.resize(kept);
        if (d[6] % 5 == 2) {
          mpz_set_str(n.z, digits.c_str(), 10);
          mpz_add_ui(n.z, n.z, 1);
          digits = decimalOf(n.z);
          if (digits.size() > kept) {  // 99...9 + 1: one digit more, and that one a 0
            digits.pop_back();
            --fraction;
          }
        }
      }
      break;
    case 3:  // a trace above it
      digits += std::string(static_cast<std::size_t>(zeros), '0') + "1";
      fraction += zeros + 1;
      break;
    default:  // a trace below it
      digits += std::string(static_cast<std::size_t>(zeros + 1), '0');
      mpz_set_str(n.z, digits.c_str(), 10);
      mpz_sub_ui(n.z, n.z, 1);
      digits = decimalOf(n.z);
      fraction += zeros + 1;
      break;
  }
  // Written with `after` digits after the point and the exponent that keeps the value.
  const auto length = static_cast<long>(digits.size());
  long after = fraction + (d[8] % 127 - 63);
  if (after < 0) after = 0;
  if (after > length - 1) after = length - 1;
  const long exponent = after - fraction;
  const std::uint8_t form = d[9];
  std::string text = (form & 1) != 0 ? "  " : "";
  if ((form & 2) != 0) text += '-';
  if ((form & 6) == 4) text += '+';
  if ((form & 64) != 0) text += "00";
  text += digits.substr(0, static_cast<std::size_t>(length - after));
  if (after > 0) text += "." + digits.substr(static_cast<std::size_t>(length - after));
  if (exponent != 0 || (form & 8) != 0) {
    text += (form & 16) != 0 ? 'e' : 'E';
    if (exponent < 0) text += '-';
    if (exponent >= 0 && (form & 32) != 0) text += '+';
    const unsigned long magnitude = static_cast<unsigned long>(exponent < 0 ? -exponent : exponent);
    if ((form & 128) != 0) {
      char hex[20];
      std::snprintf(hex, sizeof hex, "$%lX", magnitude);
      text += hex;
    } else {
      text += std::to_string(magnitude);
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (size >= 11 && data[0] == 'H') text = nearHalfway(data + 1);
  Rational exact;
  std::optional<DecimalReal> want;
  if (referenceRead(text, exact.q)) want = roundedOnce(exact.q);
  const std::optional<DecimalReal> got = parseReal(text);
  if (got.has_value() != want.has_value()) std::abort();
  if (got && !(*got == *want)) std::abort();
  return 0;
}
