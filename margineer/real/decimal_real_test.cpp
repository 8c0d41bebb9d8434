#include "decimal_real.h"

#include <gtest/gtest.h>

#include <cmath>

#include "parse_real.h"

namespace {

using Bytes = DecimalReal::Bytes;

// The exact value as a long double (64-bit significand, so every 40-bit value fits).
long double valueOf(const DecimalReal& r) {
  const long double magnitude =
      std::ldexp(static_cast<long double>(r.significand()), r.binaryExponent());
  return r.isNegative() ? -magnitude : magnitude;
}

DecimalReal real(const char* text) {
  const auto r = parseReal(text);
  EXPECT_TRUE(r.has_value()) << text;
  return r.value_or(DecimalReal());
}

TEST(DecimalRealTest, ByteLayout) {
  EXPECT_EQ(DecimalReal::fromInteger(8).bytes(), (Bytes{0x84, 0, 0, 0, 0, 0x00}));
  EXPECT_EQ(DecimalReal::fromInteger(10).bytes(), (Bytes{0x84, 0, 0, 0, 0, 0x20}));
  EXPECT_EQ(DecimalReal::fromInteger(1).bytes(), (Bytes{0x81, 0, 0, 0, 0, 0x00}));
  EXPECT_EQ(DecimalReal::fromInteger(-2).bytes(), (Bytes{0x82, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(DecimalReal().bytes(), (Bytes{0, 0, 0, 0, 0, 0}));
  for (const char* text : {"16.666", "-0.01", "1E38", "2.9387358771E-39", "123456.789"}) {
    const DecimalReal r = real(text);
    EXPECT_EQ(DecimalReal::fromBytes(r.bytes()), r) << text;
  }
  // Bytes with a zero exponent byte are zero, whatever else they hold.
  EXPECT_TRUE(DecimalReal::fromBytes(Bytes{0, 1, 2, 3, 4, 0x85}).isZero());
}

TEST(DecimalRealTest, Limits) {
  const auto largest = DecimalReal::fromBytes(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  EXPECT_NEAR(static_cast<double>(valueOf(largest)), 1.7014118346e38, 1e28);
  const auto smallest = DecimalReal::fromBytes(Bytes{0x01, 0, 0, 0, 0, 0});
  EXPECT_EQ(valueOf(smallest), std::ldexp(1.0L, -128));
  EXPECT_FALSE(add(largest, largest).has_value());
  EXPECT_FALSE(multiply(largest, DecimalReal::fromInteger(2)).has_value());
  // Half of the smallest value is below the range and becomes plain zero.
  const auto half = divide(smallest, DecimalReal::fromInteger(2));
  ASSERT_TRUE(half.has_value());
  EXPECT_TRUE(half->isZero());
  EXPECT_FALSE(divide(DecimalReal::fromInteger(1), DecimalReal()).has_value());
}

TEST(DecimalRealTest, ArithmeticRoundsOnceToNearestEven) {
  const DecimalReal one = DecimalReal::fromInteger(1);
  const DecimalReal three = DecimalReal::fromInteger(3);
  // 1/3 = 0.0101...: the nearest 40-bit value is 6004799503161 / 2^42... checked against
  // long double, whose 64-bit quotient rounded to 40 bits gives the same here.
  const auto third = divide(one, three);
  ASSERT_TRUE(third.has_value());
  EXPECT_EQ(third->significand(), 0xAAAAAAAAABULL);  // ...1010 1011: rounded up
  // 2^40 + 1 is a tie between 2^40 and 2^40 + 2: ties go to the even significand.
  EXPECT_EQ(DecimalReal::fromInteger((1LL << 40) + 1), DecimalReal::fromInteger(1LL << 40));
  EXPECT_EQ(DecimalReal::fromInteger((1LL << 40) + 3), DecimalReal::fromInteger((1LL << 40) + 4));
  // A tiny subtrahend moves the result below a power of two only when it is big enough to.
  const auto tiny = *parseReal("1E-30");
  EXPECT_EQ(*subtract(one, tiny), one);
  EXPECT_EQ(*add(one, tiny), one);
  const DecimalReal halfUlp = *DecimalReal::fromExact(false, 1, -41);  // half the gap below 1
  EXPECT_EQ(*subtract(one, halfUlp), one);                             // tie: 1 has the even end
  const DecimalReal justOverHalfUlp = *DecimalReal::fromExact(false, (Uint128{1} << 39) + 1, -80);
  EXPECT_LT(*subtract(one, justOverHalfUlp), one);
  EXPECT_EQ(*subtract(three, three), DecimalReal());
  EXPECT_FALSE(subtract(three, three)->isNegative());
  for (const char* a : {"16.666", "8", "-3.25", "0.1", "123456789"}) {
    for (const char* b : {"10", "0.3", "-7", "1E-5"}) {
      const DecimalReal x = real(a);
      const DecimalReal y = real(b);
      EXPECT_NEAR(static_cast<double>(valueOf(*multiply(x, y))),
                  static_cast<double>(valueOf(x) * valueOf(y)),
                  std::fabs(static_cast<double>(valueOf(x) * valueOf(y))) * 1e-12)
          << a << " * " << b;
      EXPECT_NEAR(static_cast<double>(valueOf(*divide(x, y))),
                  static_cast<double>(valueOf(x) / valueOf(y)),
                  std::fabs(static_cast<double>(valueOf(x) / valueOf(y))) * 1e-12)
          << a << " / " << b;
      const long double sum = valueOf(x) + valueOf(y);
      EXPECT_NEAR(static_cast<double>(valueOf(*add(x, y))), static_cast<double>(sum),
                  std::fabs(static_cast<double>(sum)) * 1e-12)
          << a << " + " << b;
    }
  }
}

TEST(DecimalRealTest, ComparesByValue) {
  EXPECT_LT(real("-3"), real("-2"));
  EXPECT_LT(real("-2"), real("0"));
  EXPECT_LT(real("0"), real("1E-38"));
  EXPECT_LT(real("9.99"), real("10"));
  EXPECT_FALSE(real("10") < real("10"));
}

TEST(DecimalRealTest, RoundsToIntegerHalvesAwayFromZero) {
  const struct {
    const char* text;
    std::int64_t expected;
  } cases[] = {{"7.5", 8},
               {"2.5", 3},
               {"-0.5", -1},
               {"-2.5", -3},
               {"0.49", 0},
               {"0", 0},
               {"0.5", 1},
               {"-0.49", 0},
               {"40", 40},
               {"1E-30", 0},
               {"3E15", 3000000000000000}};
  for (const auto& c : cases) {
    EXPECT_EQ(real(c.text).roundToInteger(), c.expected) << c.text;
  }
  EXPECT_FALSE(real("1E38").roundToInteger().has_value());
}

}  // namespace
