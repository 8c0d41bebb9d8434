/*
 * Feeds parseInteger() a table of texts and checks the value of each accepted one and the stopping
 * position of each rejected one. The printing helpers give gtest a readable form of a row for its
 * messages.
 */
#include "parse_integer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Case {
  const char* text;
  bool ok;
  std::int32_t value;  // when ok
  int failPosition;    // when not ok
};

// Positions count from 1, and a text that ends too early fails one past its end: "-$" at 3.
// Decimal digits are limited to 2147483647 before the sign applies, so "-2147483648" fails at its
// last digit, while hexadecimal may fill all 32 bits: $FFFFFFFF is -1 and -$FFFFFFFF is 1.
const Case kCases[] = {
    {"60", true, 60, 0},
    {"+60", true, 60, 0},
    {"060", true, 60, 0},
    {"$3C", true, 60, 0},
    {"$3c", true, 60, 0},
    {" 60", true, 60, 0},
    {"   -7", true, -7, 0},
    {"60 ", false, 0, 3},
    {"", false, 0, 1},
    {" ", false, 0, 2},
    {"+", false, 0, 2},
    {"-", false, 0, 2},
    {"$", false, 0, 2},
    {"-$", false, 0, 3},
    {"60x", false, 0, 3},
    {"6 0", false, 0, 2},
    {"x", false, 0, 1},
    {"+-1", false, 0, 2},
    {"2147483647", true, 2147483647, 0},
    {"2147483648", false, 0, 10},
    {"21474836470", false, 0, 11},
    {"-2147483647", true, -2147483647, 0},
    {"-2147483648", false, 0, 11},
    {"$FFFFFFFF", true, -1, 0},
    {"$7fffffff", true, 2147483647, 0},
    {"$80000000", true, INT32_MIN, 0},
    {"$0000000FF", true, 255, 0},
    {"$100000000", false, 0, 10},
    {"-$FFFFFFFF", true, 1, 0},
    {"$1G", false, 0, 3},
    {"\t60", false, 0, 1},
    {"0", true, 0, 0},
    {"-0", true, 0, 0},
};

// text with each byte outside printable ASCII as \xNN, so that a test's name is the same
// plain text everywhere.
void printEscaped(const char* text, std::ostream* os) {
  for (const char* p = text; *p != '\0'; ++p) {
    // Where char is signed, a byte above 0x7F would otherwise reach %02X as a negative int and
    // print as eight digits.
    const auto b = static_cast<unsigned char>(*p);
    // Backslash, x, two digits and the closing NUL.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
    *os << (b >= 0x20 && b < 0x7F ? std::string(1, *p) : std::string(escaped));
  }
}

// The quotes make leading and trailing blanks visible.
void PrintTo(const Case& c, std::ostream* os) {
  *os << '"';
  printEscaped(c.text, os);
  *os << '"';
}

class ParseIntegerTest : public testing::TestWithParam<Case> {};

TEST_P(ParseIntegerTest, ReadsOrFailsAtPosition) {
  const Case& c = GetParam();
  const IntegerResult result = parseInteger(c.text);
  // Stops here on a mismatch, since the other fields mean something different in each outcome.
  ASSERT_EQ(result.ok, c.ok) << '"' << c.text << '"';
  if (c.ok) {
    EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
  } else {
    EXPECT_EQ(result.failPosition, c.failPosition) << '"' << c.text << '"';
    EXPECT_EQ(result.value, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseIntegerTest, testing::ValuesIn(kCases));

}  // namespace
