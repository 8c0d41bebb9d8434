#include "name_match.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    // `?` takes one character: a well-formed UTF-8 sequence whole.
    {"caf?.txt", "caf\xc3\xa9.txt", true},
    {"caf??.txt", "caf\xc3\xa9.txt", true},  // before a dot a `?` may take nothing
    {"caf???.txt", "caf\xc3\xa9.txt", true},
    {"???.TXT", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.TXT", true},
    {"???.TXT", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9ex.TXT", false},
    {"a?z", "a\xf0\x9f\x98\x80z", true},  // four bytes, U+1F600
    {"a?z", "a\xf4\x8f\xbf\xbfz", true},  // U+10FFFF, the last there is
    {"a??z", "a\xc3\xa9z", false},        // a `?` inside a name needs a character of its own
    {"x?", "x\xe6\x97\xa5\xe6\x9c\xac", false},
    {"x??", "x\xe6\x97\xa5\xe6\x9c\xac", true},
    {"x???", "x\xe6\x97\xa5", true},  // at the end fewer characters will do
    {"?*?", "\xc3\xa9\xc3\xa9", true},
    {"???*", "\xc3\xa9\xc3\xa9", false},
    // Any other byte is a character by itself: a damaged sequence, an overlong form, a
    // surrogate, a value above U+10FFFF, a stray continuation byte.
    {"a?z", "a\xc3z", true},  // a lead byte with no continuation
    {"a?z", "a\xc3(z", false},
    {"a??z", "a\xc3(z", true},
    {"a?z", "a\xe6\x97z", false},  // cut short
    {"a??z", "a\xe6\x97z", true},
    {"a?z", "a\xc0\xafz", false},  // '/' in an overlong form
    {"a??z", "a\xc0\xafz", true},
    {"a?z", "a\xe0\x80\xafz", false},
    {"a???z", "a\xe0\x80\xafz", true},
    {"a?z", "a\xf0\x80\x80\xafz", false},
    {"a????z", "a\xf0\x80\x80\xafz", true},
    {"a?z", "a\xed\xa0\x80z", false},  // U+D800, a surrogate
    {"a???z", "a\xed\xa0\x80z", true},
    {"a?z", "a\xed\x9f\xbfz", true},       // U+D7FF, just below them
    {"a?z", "a\xf4\x90\x80\x80z", false},  // U+110000
    {"a????z", "a\xf4\x90\x80\x80z", true},
    {"a?z", "a\xf8\x88\x80\x80\x80z", false},  // a five-byte form
    {"a?z", "a\x80z", true},
    {"a??z", "a\xbf\x80z", true},
    // `*` takes whole characters too, and so does every other part of a pattern: nothing
    // stops inside a sequence, and a pattern byte of no valid sequence matches only that byte
    // standing alone in the name.
    {"*\xa9.txt", "caf\xc3\xa9.txt", false},
    {"caf\xc3?.txt", "caf\xc3\xa9.txt", false},
    {"*?\xa9.txt", "caf\xc3\xa9.txt", false},
    {"*\xa9.txt", "\xa9.txt", true},  // a stray continuation byte alone matches itself
    {"*\xa9.txt", "x\xc3\xa9.txt", false},
    {"\xe6\x97*", "\xe6\x97\xa5\xe6\x9c\xac.txt", false},
    {"\xe6\x97*", "\xe6\x97z", true},  // a sequence cut short is two bytes alone, on both sides
    {"\xc3?.txt", "\xc3z.txt", true},
    {"*??X.txt", "\xe6\x97\xa5X.txt", false},  // one character before the X, not two
    {"*?X.txt", "\xe6\x97\xa5X.txt", true},
    {"a*??b.txt",
     "a\xe6\x97\xa5"
     "b.txt",
     false},
    {"a*?b.txt",
     "a\xe6\x97\xa5"
     "b.txt",
     true},
    {"*???X.txt", "\xf0\x9f\x98\x80X.txt", false},
    {"*??*", "\xe6\x97\xa5", false},
    {"*??*", "\xe6\x97\xa5\xe6\x9c\xac", true},
    {"*\xe6\x9c\xac.txt", "\xe6\x97\xa5\xe6\x9c\xac.txt", true},  // a literal character whole
    {"\xe6\x97\xa5*", "\xe6\x97\xa5\xe6\x9c\xac.txt", true},
    {"*\xa5\xe6\x9c\xac.txt", "\xe6\x97\xa5\xe6\x9c\xac.txt", false},
    {"*\xc3\xa9.TXT", "CAF\xc3\xa9.txt", true},
    {"*\x80", "x\xc3\x80", false},  // the name's last character is \xc3\x80 whole
    {"*\x80", "x\xc3\x80\x80", true},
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
  printEscaped(c.pattern, os);
  *os << " ~ ";
  printEscaped(c.name, os);
}

class NameMatchTest : public testing::TestWithParam<Case> {};

TEST_P(NameMatchTest, FollowsTheSearchHabits) {
  const Case& c = GetParam();
  EXPECT_EQ(nameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, NameMatchTest, testing::ValuesIn(kCases));

// A long run of `?` or of stars costs no more than one pass over the name per pattern character.
TEST(NameMatchCost, StaysWithinPatternTimesNameLength) {
  const std::string patterns[] = {std::string(40000, '?'), std::string(40000, '?') + ".",
                                  std::string(254, '?') + "y", repeat("*?", 5000) + "x",
                                  repeat("?*", 5000) + ".*"};
  // Characters of one byte, of three, and a mix with damaged ones.
  for (const std::string& name : {std::string(255, 'x'), repeat("\xe6\x97\xa5", 85),
                                  repeat("x\xc3\xa9\xc3\xf0\x9f\x98\x80\x80", 25)}) {
    for (const std::string& text : patterns) {
      const NamePattern pattern(text);
      std::size_t steps = 0;
      pattern.matches(name, &steps);
      EXPECT_LE(steps, (text.size() + 2) * (name.size() + 1)) << text.substr(0, 20);
      EXPECT_GT(steps, 0U);
    }
  }
  std::size_t steps = 0;
  EXPECT_TRUE(NamePattern(std::string(40000, '?')).matches("short", &steps));
  EXPECT_LE(steps, 6U * 2);  // one run: the characters told apart, one spread over the name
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
