// The width table against utf8proc's widths of the same Unicode version, for every code point
// from U+00A0 up but the surrogates; skipped, saying so, where utf8proc reads another version. The
// two differ only where this table follows the C library's rule: spacing marks print in a column
// here, and the Hangul medial vowels and final consonants join the syllable before them.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdio>
#include <string>

#include "char_width.h"

namespace {

std::string hex(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// Two readings of different Unicode versions differ where the data does: only the same version's
// are compared.
class CharWidthUtf8proc : public testing::Test {
 protected:
  void SetUp() override {
    const std::string theirs = utf8proc_unicode_version();
    const std::string ours = char_width_table::kUnicodeVersion;
    if (theirs != ours) {
      GTEST_SKIP() << "utf8proc reads Unicode " << theirs << ", the table is of " << ours;
    }
  }
};

TEST_F(CharWidthUtf8proc, EveryCodePointAgreesButSpacingMarksAndHangulJamo) {
  int spacingMarksApart = 0;
  int jamoApart = 0;
  int differences = 0;
  std::string shown;
  for (char32_t cp = 0xA0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const int ours = charWidth(cp);
    const int theirs = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
    const bool spacingMark =
        utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_MC;
    const bool jamo = cp >= 0x1160 && cp <= 0x11FF;
    if (ours == theirs) continue;
    if (spacingMark && ours == 1 && theirs == 0) {
      ++spacingMarksApart;
    } else if (jamo && ours == 0 && theirs == 1) {
      ++jamoApart;
    } else {
      if (++differences <= 20) {
        shown += " " + hex(cp) + ":" + std::to_string(ours) + "/" + std::to_string(theirs);
      }
    }
  }
  EXPECT_EQ(differences, 0) << "ours/utf8proc's:" << shown;
  // Four spacing marks are East Asian Wide, and both give them 2.
  EXPECT_EQ(spacingMarksApart, 448);
  EXPECT_EQ(jamoApart, 0x11FF - 0x1160 + 1);
}

TEST_F(CharWidthUtf8proc, TheTwoRulesDifferWhereExpected) {
  // A spacing mark (DEVANAGARI SIGN VISARGA) and a medial vowel (HANGUL JUNGSEONG FILLER).
  EXPECT_EQ(utf8proc_charwidth(0x0903), 0);
  EXPECT_EQ(charWidth(0x0903), 1);
  EXPECT_EQ(utf8proc_charwidth(0x1160), 1);
  EXPECT_EQ(charWidth(0x1160), 0);
}

}  // namespace
