#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

struct Row {
  const char* line;
  Words arguments;
};

TEST(CommandLineTest, SplitsByTheWindowsRuntimeRule) {
  const Row rows[] = {
      // The program's name: quotes open and close anywhere in it, and it ends at the first
      // blank or tab outside them; a backslash never escapes a quote there.
      {"", {}},
      {"prog", {}},
      {"prog\ta", {"a"}},
      {"\"C:\\Program Files\\prog.exe\" a", {"a"}},
      {"\"C:\\Program Files\\prog.exe\"a b", {"b"}},
      {"\"C:\\Tools\\pagomet.exe\"x A.TXT", {"A.TXT"}},
      {"C:\\\"Program Files\"\\Tools\\pagomet.exe A.TXT", {"A.TXT"}},
      {"C:\\\"Program Files\"\\\"My Tools\"\\p.exe\ta b", {"a", "b"}},
      {"p\"\"q a", {"a"}},
      {"\"\" a", {"a"}},
      {"\"C:\\dir\\\" a", {"a"}},  // a backslash before the closing quote stays a backslash
      {"C:\\dir\\\"p.exe a\" b", {"b"}},
      {"\"C:\\unclosed name a", {}},
      {"C:\\a\\prog.exe\\ \"x\"", {"x"}},
      // Blanks and tabs separate; a run of them is one separator.
      {"p a b", {"a", "b"}},
      {"p   a\t\tb  \t", {"a", "b"}},
      // Double quotes group and are removed, also in the middle of an argument.
      {"p \"My Letter.txt\"", {"My Letter.txt"}},
      {"p \"C:\\Users\\First Last\\*.TXT\" /60", {"C:\\Users\\First Last\\*.TXT", "/60"}},
      {"p a\"b c\"d e", {"ab cd", "e"}},
      {"p \"tab\there\"", {"tab\there"}},
      {"p \"unclosed arg", {"unclosed arg"}},
      {"p x\"", {"x"}},
      // An empty pair is an empty argument; a pair inside quotes gives one quote.
      {"p \"\" x", {"", "x"}},
      {"p \"\"", {""}},
      {"p \"a\"\"b\" c", {"a\"b", "c"}},
      // `\"` is a quote; 2n backslashes before a quote give n; other backslashes are literal.
      {"p \\\"a\\\"", {"\"a\""}},
      {"p a\\\\b", {"a\\\\b"}},
      {"p a\\", {"a\\"}},
      {"p a\\\\\\\\\"b c\"", {"a\\\\b c"}},
      {"p a\\\\\\\"b", {"a\\\"b"}},
      {"p \"C:\\dir\\\\\" next", {"C:\\dir\\", "next"}},
      {"p \"C:\\dir\\\" next", {"C:\\dir\" next"}},
      {"p \\\\server\\share\\*.TXT", {"\\\\server\\share\\*.TXT"}},
      // Text beyond ASCII passes as it is.
      {"p caf\xc3\xa9.txt \"\xe6\x97\xa5 \xe6\x9c\xac.TXT\"",
       {"caf\xc3\xa9.txt", "\xe6\x97\xa5 \xe6\x9c\xac.TXT"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(splitCommandLine(row.line), row.arguments) << row.line;
  }
}

}  // namespace
