#include "name_match.h"

#include <gtest/gtest.h>

namespace {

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
    {"*.", "README", false},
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

}  // namespace
