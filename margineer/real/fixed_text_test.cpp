#include "fixed_text.h"

#include <gtest/gtest.h>

#include "parse_real.h"

namespace {

struct Case {
  const char* value;
  int decimals;
  int width;
  const char* text;
};

const Case kCases[] = {
    {"0.25", 1, 3, "0.3"},
    {"0.75", 1, 3, "0.8"},
    {"9.96", 1, 3, "10.0"},
    {"10.125", 2, 4, "10.13"},
    {"16.666", 2, 4, "16.67"},
    {"-0.01", 1, 3, "-0.0"},
    {"-6.25", 1, 3, "-6.3"},
    {"0", 1, 3, "0.0"},
    {"0", 2, 4, "0.00"},
    {"8", 1, 3, "8.0"},
    {"10", 2, 4, "10.00"},
    {"14", 1, 3, "14.0"},
    {"6.5", 1, 3, "6.5"},
    {"8.1", 1, 3, "8.1"},
    {"10.125", 2, 8, "   10.13"},
    {"1", 2, 6, "  1.00"},
    // From 10^10 (1 decimal) or 10^9 (2 decimals) on, places after the 11th digit print as 0.
    {"12345678901.26", 1, 3, "12345678901.0"},
    {"10000000000", 1, 3, "10000000000.0"},
    {"1234567890.96", 1, 3, "1234567891.0"},
    {"1234567890.12", 2, 4, "1234567890.10"},
    {"123456789.126", 2, 4, "123456789.13"},
    {"99999999999.8", 1, 3, "99999999999.0"},  // held as ...99.75: the deciding 5 is 13th
    {"1267650600228229401496703205376", 1, 3, "1267650600200000000000000000000.0"},  // 2^100
    {"-1180591620717411303424", 2, 4, "-1180591620700000000000.00"},                 // -2^70
    {"1E-30", 2, 4, "0.00"},
    {"0.125", 2, 4, "0.13"},
    {"0.375", 2, 4, "0.38"},
    {"0.004999", 2, 4, "0.00"},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.value << " with " << c.decimals;
}

class FixedTextTest : public testing::TestWithParam<Case> {};

TEST_P(FixedTextTest, WritesTheRoundedFixedForm) {
  const Case& c = GetParam();
  const auto value = parseReal(c.value);
  ASSERT_TRUE(value.has_value()) << c.value;
  EXPECT_EQ(fixedText(*value, c.decimals, c.width), c.text) << c.value;
  EXPECT_EQ(exactFixedText(*value, c.decimals, c.width), c.text) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Table, FixedTextTest, testing::ValuesIn(kCases));

TEST(FixedTextCrossCheck, AgreesWithDoubleWhereDoubleIsExactEnough) {
  // Quotients L / P of realistic widths: a double formats them the same way, since none of
  // them is within 1e-12 of a rounding half.
  for (int columns = 0; columns <= 300; columns += 7) {
    for (const int pitch : {10, 12, 15, 17}) {
      const auto q = divide(DecimalReal::fromInteger(columns), DecimalReal::fromInteger(pitch));
      char expected[32];
      std::snprintf(expected, sizeof expected, "%3.1f",
                    static_cast<double>(columns) / pitch + 1e-12);
      EXPECT_EQ(fixedText(*q, 1, 3), expected) << columns << "/" << pitch;
    }
  }
}

// The 64-bit shortcut takes every value below 10^10 (one decimal) or 10^9 (two): each width
// of a 64000-byte line at the pitches and page widths people use, and the values at the edge.
TEST(FixedTextCrossCheck, ShortcutAgreesWithTheExactDigits) {
  for (const char* divisor : {"10", "12", "16.666", "17.1", "8", "0.3", "7E-3", "1E-7"}) {
    const DecimalReal d = *parseReal(divisor);
    for (int columns = 0; columns <= 512000; columns += columns < 2000 ? 1 : 997) {
      const auto q = divide(DecimalReal::fromInteger(columns), d);
      ASSERT_TRUE(q.has_value());
      for (const int decimals : {0, 1, 2, 3, 6}) {
        ASSERT_EQ(fixedText(*q, decimals, 4), exactFixedText(*q, decimals, 4))
            << columns << "/" << divisor << " with " << decimals;
      }
    }
  }
  for (const char* edge : {"9999999999.94", "9999999999.95", "9999999999.96", "999999999.994",
                           "999999999.995", "99999999999.95", "0.05", "0.049999999999",
                           "0.0499999999999999", "-0.05", "-9999999999.95", "1E-39"}) {
    const DecimalReal x = *parseReal(edge);
    for (const int decimals : {1, 2}) {
      EXPECT_EQ(fixedText(x, decimals, 3), exactFixedText(x, decimals, 3)) << edge;
    }
  }
}

}  // namespace
