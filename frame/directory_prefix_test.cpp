#include "directory_prefix.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* filespec;
  const char* prefix;
};

// On this system only `/` separates directories; `\` and `:` are ordinary characters.
const Case kCases[] = {
    {"*.TXT", ""},
    {"sub/*.TXT", "sub/"},
    {"a/b/c/*.DOC", "a/b/c/"},
    {"sub/", ""},  // the last character is never looked at
    {"x", ""},
    {"", ""},
    {"a//b", "a//"},
    {"C:\\TEXT\\*.DOC", ""},
    {"A:CHAPT???.*", ""},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << '"' << c.filespec << '"';
}

class DirectoryPrefixTest : public testing::TestWithParam<Case> {};

TEST_P(DirectoryPrefixTest, IsUpToTheLastSeparator) {
  EXPECT_EQ(directoryPrefix(GetParam().filespec), GetParam().prefix) << GetParam().filespec;
}

INSTANTIATE_TEST_SUITE_P(Table, DirectoryPrefixTest, testing::ValuesIn(kCases));

}  // namespace
