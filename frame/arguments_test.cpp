#include "arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(std::string_view tail) {
  const Arguments arguments(tail);
  std::vector<std::string> out;
  for (int i = 1; i <= arguments.argumentCount(); ++i)
    out.emplace_back(arguments.argumentAt(i));
  return out;
}

using Words = std::vector<std::string>;

TEST(ArgumentsTest, SplitsOnEveryByteUpToBlank) {
  EXPECT_EQ(split(""), Words{});
  EXPECT_EQ(split("   \t "), Words{});
  EXPECT_EQ(split("A.TXT /W14 B.TXT"), (Words{"A.TXT", "/W14", "B.TXT"}));
  EXPECT_EQ(split("  A.TXT\tB.TXT\x01"
                  "C\x1f"
                  "D  "),
            (Words{"A.TXT", "B.TXT", "C", "D"}));
  EXPECT_EQ(split(std::string_view("A\0B", 3)), (Words{"A", "B"}));
}

TEST(ArgumentsTest, QuotesDoNotGroupAndHighBytesBelong) {
  EXPECT_EQ(split("\"A B.TXT\""), (Words{"\"A", "B.TXT\""}));
  EXPECT_EQ(split("caf\xe9.txt \xff"), (Words{"caf\xe9.txt", "\xff"}));
}

TEST(ArgumentsTest, IndexOutsideTheCountGivesEmptyText) {
  const Arguments arguments("one two");
  EXPECT_EQ(arguments.argumentCount(), 2);
  EXPECT_EQ(arguments.argumentAt(0), "");
  EXPECT_EQ(arguments.argumentAt(3), "");
  EXPECT_EQ(arguments.argumentAt(-1), "");
  EXPECT_EQ(arguments.argumentAt(2), "two");
  EXPECT_EQ(arguments.argumentAt(2), arguments.argumentAt(2));
}

// The POSIX build's rule: a `/` before the last character after the first makes a path.
TEST(ArgumentsTest, AnAbsolutePathIsNoModifier) {
  for (const char* path : {"/home/me/*.TXT", "//x.txt", "/tmp/x/A.TXT", "/a/b", "///"}) {
    EXPECT_FALSE(isModifier(path)) << path;
  }
  for (const char* modifier : {"/", "/S", "/W14", "/S/", "//", "/A.TXT", "/V3", "/60"}) {
    EXPECT_TRUE(isModifier(modifier)) << modifier;
  }
  for (const char* filespec : {"A.TXT", "SUB/C.TXT", "", "S/"}) {
    EXPECT_FALSE(isModifier(filespec)) << filespec;
  }
}

}  // namespace
