/*
 * Checks which words survive as arguments and which are switches; the first two tests read the
 * list back through argumentCount and argumentAt, so a wrong count or order fails them as surely
 * as a changed text.
 */
#include "arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Words = std::vector<std::string>;

Words kept(Words given) {
  const Arguments arguments(std::move(given));
  Words out;
  for (int i = 1; i <= arguments.argumentCount(); ++i)
    out.emplace_back(arguments.argumentAt(i));
  return out;
}

TEST(ArgumentsTest, KeepsEachArgumentExactlyAsGiven) {
  // The lone newline stays, because only blanks and tabs make a word blank.
  const Words given = {"My Letter.txt", "\"A B.TXT\"", "A.TXT\tB.TXT", " lead", "trail\t",
                       "caf\xe9.txt",   "\xff",        "\x01",         "\n",    "/W14"};
  EXPECT_EQ(kept(given), given);
}

TEST(ArgumentsTest, AnEmptyOrBlankArgumentIsNoArgument) {
  struct Row {
    Words given;
    Words kept;
  };
  const Row rows[] = {
      {{}, {}},
      {{""}, {}},
      {{" ", "\t", " \t \t"}, {}},
      {{"", "A.TXT", "  ", "B.TXT", ""}, {"A.TXT", "B.TXT"}},
      {{" x ", "\t/S"}, {" x ", "\t/S"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(kept(row.given), row.kept) << testing::PrintToString(row.given);
  }
}

TEST(ArgumentsTest, IndexOutsideTheCountGivesEmptyText) {
  // The empty word is dropped before numbering, so `two` is argument 2 and index 3 is already
  // outside.
  const Arguments arguments({"one", "", "two"});
  EXPECT_EQ(arguments.argumentCount(), 2);
  EXPECT_EQ(arguments.argumentAt(0), "");
  EXPECT_EQ(arguments.argumentAt(3), "");
  EXPECT_EQ(arguments.argumentAt(-1), "");
  EXPECT_EQ(arguments.argumentAt(1), "one");
  EXPECT_EQ(arguments.argumentAt(2), "two");
}

// The POSIX build's rule: a `/` before the last character after the first makes a path.
TEST(ArgumentsTest, AnAbsolutePathIsNoModifier) {
  for (const char* path : {"/home/me/*.TXT", "//x.txt", "/tmp/x/A.TXT", "/a/b", "///"}) {
    EXPECT_FALSE(isModifier(path)) << path;
  }
  // In `//` and `/S/` the second slash is the last character and makes no path; in `///` above,
  // the middle one does.
  for (const char* modifier : {"/", "/S", "/W14", "/S/", "//", "/A.TXT", "/V3", "/60"}) {
    EXPECT_TRUE(isModifier(modifier)) << modifier;
  }
  // The empty text has no first character to look at, so its emptiness is tested first.
  for (const char* filespec : {"A.TXT", "SUB/C.TXT", "", "S/"}) {
    EXPECT_FALSE(isModifier(filespec)) << filespec;
  }
}

}  // namespace
