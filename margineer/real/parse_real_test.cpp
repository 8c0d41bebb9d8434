#include "parse_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

struct Case;
void PrintTo(const Case& c, std::ostream* os);

struct Case {
  const char* text;
  bool ok;
  long double expected;  // when ok: the value the nearest 40-bit real stands for
};

long double valueOf(const DecimalReal& r) {
  const long double magnitude =
      std::ldexp(static_cast<long double>(r.significand()), r.binaryExponent());
  return r.isNegative() ? -magnitude : magnitude;
}

// The nearest 40-bit value to x (x given with more precision than 40 bits).
long double nearest40(long double x) {
  if (x == 0) return 0;
  int e;
  const long double f = std::frexp(x, &e);  // 0.5 <= |f| < 1
  return std::ldexp(std::nearbyint(std::ldexp(f, 40)), e - 40);
}

const Case kCases[] = {
    {"8", true, 8},
    {"16.666", true, nearest40(16.666L)},
    {"1.5E1", true, 15},
    {"15", true, 15},
    {"15e-1", true, 1.5},
    {"+2", true, 2},
    {"-2", true, -2},
    {"1E38", true, nearest40(1e38L)},
    {"1E-40", true, 0},
    {"1E1", true, 10},
    {"1e+1", true, 10},
    {"  8.0", true, 8},
    {"-0", true, 0},
    {"0.000", true, 0},
    {"14.0", true, 14},
    {"1E$10", true, nearest40(1e16L)},
    {"100E-2", true, 1},
    {"0.1", true, nearest40(0.1L)},
    {"123456789012345", true, nearest40(123456789012345.0L)},
    {"2.9387358771E-39", true, nearest40(2.9387358771e-39L)},
    {"2.9E-39", true, 0},  // below 2^-128
    {"1.7014118346E38", true, nearest40(1.7014118346e38L)},
    {"", false, 0},
    {" ", false, 0},
    {".5", false, 0},
    {"5.", false, 0},
    {"8x", false, 0},
    {"8 ", false, 0},
    {"1E64", false, 0},
    {"1E39", false, 0},
    {"2E38", false, 0},
    {"1E", false, 0},
    {"1E+", false, 0},
    {"1Ex", false, 0},
    {"1E 5", false, 0},
    {"1E-64", false, 0},
    {"1E-74", false, 0},               // the exponent itself is out of range
    {"0.00000000001E-63", true, 0},    // scale -74: in range, and far too small to hold
    {"0.000000000001E-63", false, 0},  // scale -75
    {"1000E36", false, 0},             // scale 36, value over the largest
    {"8in", false, 0},
    {"+", false, 0},
    {"--2", false, 0},
    {"1.2.3", false, 0},
    {"1,5", false, 0},
    {"\t8", false, 0},
    // The whole number of the digits may not pass the largest value, whatever the exponent.
    {"1000000000000000000000000000000000000000E-10", false, 0},
};

// text with each byte outside printable ASCII as \xNN, so that a test's name is the same
// plain text everywhere.
void printEscaped(const char* text, std::ostream* os) {
  for (const char* p = text; *p != '\0'; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
    *os << (b >= 0x20 && b < 0x7F ? std::string(1, *p) : std::string(escaped));
  }
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << '"';
  printEscaped(c.text, os);
  *os << '"';
}

class ParseRealTest : public testing::TestWithParam<Case> {};

TEST_P(ParseRealTest, ReadsByTheRule) {
  const Case& c = GetParam();
  const auto result = parseReal(c.text);
  ASSERT_EQ(result.has_value(), c.ok) << '"' << c.text << '"';
  if (c.ok) {
    EXPECT_EQ(valueOf(*result), c.expected) << '"' << c.text << '"';
    if (c.expected == 0) {
      EXPECT_FALSE(result->isNegative()) << '"' << c.text << '"';
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseRealTest, testing::ValuesIn(kCases));

TEST(ParseRealExactness, RoundsTheExactValueOnce) {
  // 0.30000000000000001 lies above 0.3 by far less than half a 40-bit step: the nearest value
  // to 0.3 it is, as it would not be when rounding digit by digit could drift.
  EXPECT_EQ(*parseReal("0.30000000000000001"), *parseReal("0.3"));
  EXPECT_EQ(*parseReal("3E-1"), *parseReal("0.3"));
  EXPECT_EQ(*parseReal("16666E-3"), *parseReal("16.666"));
}

}  // namespace
