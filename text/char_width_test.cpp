// The printed width of code points of each kind the rule names.
#include "char_width.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

// One row of the table below; `what` shows up in failure messages and in the printed parameter,
// but not in the test's name.
struct WidthCase {
  char32_t cp;
  int width;
  const char* what;
};

// U+XXXX, at least four hexadecimal digits.
std::string hexOf(char32_t cp, const char* prefix) {
  // Room to spare: two characters of prefix, at most eight digits of a 32-bit value and the
  // terminator make 11.
  char text[16];
  // %04X pads short values and leaves longer ones whole: 0xE9 becomes U+00E9, 0x1F600 becomes
  // U+1F600.
  std::snprintf(text, sizeof text, "%s%04X", prefix, static_cast<unsigned>(cp));
  return text;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in WidthCase's namespace;
// without it a failing row would print as raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) {
  *os << hexOf(c.cp, "U+") << " " << c.what;
}

class CharWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(CharWidthTest, Width) {
  EXPECT_EQ(charWidth(GetParam().cp), GetParam().width) << GetParam().what;
}

// Each test is named by its code point, as U00A0, without the plus sign, which GoogleTest does not
// accept in names. Names must be unique, so a code point may stand here only once. Neighbouring
// rows pin the edges of the Jamo: 0x115F is 2, 0x1160 to 0x11FF are 0, and 0x1200 is 1 again.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CharWidthTest,
    testing::Values(
        WidthCase{U'A', 1, "ASCII letter"}, WidthCase{0xA0, 1, "no-break space"},
        WidthCase{0xE9, 1, "e acute"}, WidthCase{0xAD, 1, "soft hyphen (Cf)"},
        WidthCase{0x0301, 0, "combining acute (Mn)"},
        WidthCase{0x20DD, 0, "combining enclosing circle (Me)"},
        WidthCase{0x0903, 1, "Devanagari visarga (Mc)"},
        WidthCase{0x200B, 0, "zero width space (Cf)"},
        WidthCase{0xFEFF, 0, "zero width no-break space (Cf)"},
        WidthCase{0xE0001, 0, "language tag (Cf)"}, WidthCase{0x2028, 0, "line separator (Zl)"},
        WidthCase{0x2029, 0, "paragraph separator (Zp)"},
        WidthCase{0x1100, 2, "Hangul initial consonant (W)"},
        WidthCase{0x115F, 2, "Hangul initial filler (W)"},
        WidthCase{0x1160, 0, "Hangul medial filler"},
        WidthCase{0x11A8, 0, "Hangul final consonant"},
        WidthCase{0x11FF, 0, "last Hangul final consonant"},
        WidthCase{0x1200, 1, "Ethiopic syllable, after the Jamo"},
        WidthCase{0x3042, 2, "Hiragana (W)"}, WidthCase{0x65E5, 2, "CJK ideograph"},
        WidthCase{0xAC00, 2, "Hangul syllable"}, WidthCase{0xFF21, 2, "fullwidth A (F)"},
        WidthCase{0xFF61, 1, "halfwidth ideographic full stop (H)"},
        WidthCase{0x3000, 2, "ideographic space (F)"}, WidthCase{0x1F600, 2, "emoji (W)"},
        WidthCase{0x20000, 2, "CJK Extension B"},
        WidthCase{0x2FFFD, 1, "unassigned in a Wide block (Cn)"},
        WidthCase{0x0378, 1, "unassigned"}, WidthCase{0x00B1, 1, "plus-minus (A)"},
        WidthCase{0xE000, 1, "private use (A)"}, WidthCase{0x10FFFD, 1, "last private use"},
        WidthCase{0x10FFFF, 1, "last code point"},
        WidthCase{0x110000, 1, "past the last code point"}),
    [](const testing::TestParamInfo<WidthCase>& info) { return hexOf(info.param.cp, "U"); });

}  // namespace
