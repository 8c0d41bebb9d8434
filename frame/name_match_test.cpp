#include "name_match.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += piece;
  return out;
}

struct Case {
  const char* pattern;
  const char* name;
  bool matches;
};

const Case kCases[] = {
    {"*.TXT", "a.txt", true},
    {"*.txt", "A.TXT", true},
    {"*.TXT", "a.txt.bak", false},
    {"*.TXT", "atxt", false},
    {"A.TXT", "a.txt", true},
    {"A.TXT", "b.txt", false},
    {"MANUAL?.DOC", "MANUAL1.DOC", true},
    {"MANUAL?.DOC", "MANUAL.DOC", true},
    {"MANUAL?.DOC", "MANUAL12.DOC", false},
    {"CHAPT???.*", "CHAPT1.TXT", true},
    {"CHAPT???.*", "CHAPT123.TXT", true},
    {"CHAPT???.*", "CHAPT1234.TXT", false},
    {"CHAPT???.*", "CHAPT1", true},
    {"REPORT??", "REPORT", true},
    {"REPORT??", "REPORT7", true},
    {"REPORT??", "REPORT789", false},
    {"?EPORT", "EPORT", false},  // a `?` that is not before a dot or the end needs a character
    {"?EPORT", "REPORT", true},
    {"*.*", "README", true},
    {"*.*", "a.b.c", true},
    {"*", "anything.at.all", true},
    {"*", "", true},
    {"a*b*c", "aXXbYYc", true},
    {"a*b*c", "aXXcYYb", false},
    {"*.", "README", true},  // a final `.` also finds the names without a dot
    {"*.", "A.TXT", false},
    {"*.", "NOTES.", true},
    {"NOTES.", "notes", true},
    {"NOTES.", "NOTES.TXT", false},
    {"A.B.", "A.B", false},  // the rest holds a dot: only a name without one is let through
    {"??.", "ABC", false},
    {"??.", "AB", true},
    {"x.*", "X", true},
    {"x.*", "x.", true},
    {"x.**", "x", false},  // only a final `.*` lets a name without a dot through
    {"a.*", "ab.c", false},
    {"x*.*", "xy", true},
    {"[ab].txt", "[ab].txt", true},  // brackets are ordinary characters
    {"[ab].txt", "a.txt", false},
    {"caf\xc9.txt", "caf\xe9.txt", false},  // only ASCII letters fold
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.pattern << " ~ " << c.name;
}

class NameMatchTest : public testing::TestWithParam<Case> {};

TEST_P(NameMatchTest, FollowsTheSearchHabits) {
  const Case& c = GetParam();
  EXPECT_EQ(nameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, NameMatchTest, testing::ValuesIn(kCases));

// A long run of `?` or of stars costs no more than one pass over the name per pattern character.
TEST(NameMatchCost, StaysWithinPatternTimesNameLength) {
  const std::string name(255, 'x');
  const std::string patterns[] = {std::string(40000, '?'), std::string(40000, '?') + ".",
                                  std::string(254, '?') + "y", repeat("*?", 5000) + "x",
                                  repeat("?*", 5000) + ".*"};
  for (const std::string& text : patterns) {
    const NamePattern pattern(text);
    std::size_t steps = 0;
    pattern.matches(name, &steps);
    EXPECT_LE(steps, (text.size() + 1) * (name.size() + 1)) << text.substr(0, 20);
    EXPECT_GT(steps, 0U);
  }
  std::size_t steps = 0;
  EXPECT_TRUE(NamePattern(std::string(40000, '?')).matches("short", &steps));
  EXPECT_LE(steps, 6U * 2);  // one run: a single spread over the name
}

TEST(NameMatchCost, PlainNamesAreKnownAsSuch) {
  EXPECT_TRUE(NamePattern("A.TXT").isPlainName());
  EXPECT_TRUE(NamePattern("NOTES.").isPlainName());
  EXPECT_FALSE(NamePattern("A?.TXT").isPlainName());
  EXPECT_FALSE(NamePattern("*.TXT").isPlainName());
}

TEST(NameMatchCost, NamesLongerThanAnySystemHoldsNeverMatch) {
  EXPECT_TRUE(nameMatches("*", std::string(NamePattern::kMaxNameLength, 'x')));
  EXPECT_FALSE(nameMatches("*", std::string(NamePattern::kMaxNameLength + 1, 'x')));
}

}  // namespace
