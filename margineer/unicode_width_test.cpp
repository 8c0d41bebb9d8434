// The Unicode scan: widths of UTF-8 and UTF-16 text, the byte set, the dots, and which files
// take it.
#include "unicode_width.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "unicode_width_testing.h"

namespace {

using namespace std::string_literals;

const std::uint8_t* bytesOf(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

// The codes of the set that are no printable ASCII, in ascending order.
std::vector<int> specialsOf(const CharSet& set) {
  std::vector<int> codes;
  for (int v = 0; v < 256; ++v) {
    if ((v < 32 || v > 126) && set.contains(static_cast<std::uint8_t>(v))) codes.push_back(v);
  }
  return codes;
}

std::string le(const std::string& utf8) {
  return utf16Of(utf8, false);
}
std::string be(const std::string& utf8) {
  return utf16Of(utf8, true);
}

struct WidthCase {
  const char* name;
  TextForm form;
  std::string text;
  std::uint32_t longest;
  std::vector<int> specials;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
  *os << c.name;
}

const WidthCase kCases[] = {
    {"AccentsAndDash", TextForm::utf8, "café naïve — résumé\r\n", 19, {10}},
    {"JapaneseIsTwoColumnsEach", TextForm::utf8, "日本語のテキスト\n", 16, {10}},
    {"CombiningMarksAddNothing",
     TextForm::utf8,
     "e\xCC\x81"
     "e\xCC\x81"
     "e\xCC\x81",
     3,
     {}},
    {"HangulJamoJoin", TextForm::utf8, "\u1100\u1161\u11A8\u1100\u1161", 4, {}},
    {"StrayContinuationByte",
     TextForm::utf8,
     "a\x80"
     "b",
     3,
     {128}},
    {"OverlongForm", TextForm::utf8, "\xC0\xAF", 2, {175, 192}},
    {"OverlongThreeByteForm", TextForm::utf8, "\xE0\x80\xAF", 3, {128, 175, 224}},
    {"Surrogate", TextForm::utf8, "\xED\xA0\x80", 3, {128, 160, 237}},
    {"AboveTheLastCodePoint", TextForm::utf8, "\xF4\x90\x80\x80", 4, {128, 144, 244}},
    {"CutAtTheEnd", TextForm::utf8, "ab\xE6\x97", 4, {151, 230}},
    {"CutByOtherText", TextForm::utf8, "\xE6\x97x", 3, {151, 230}},
    {"FiveByteLead", TextForm::utf8, "\xF8\x88\x80\x80\x80", 5, {128, 136, 248}},
    {"C1ControlsAreSpecial",
     TextForm::utf8,
     "a\xC2\x85"
     "b\xC2\x9F\xC2\xA0",
     5,
     {133, 159}},
    {"ByteOrderMarkCountsNothing",
     TextForm::utf8,
     "\xEF\xBB\xBF"
     "abc\r\n",
     3,
     {10}},
    {"ByteOrderMarkLaterIsZeroWidth", TextForm::utf8, "ab\xEF\xBB\xBF", 2, {}},
    {"CtrlZAfterTheMarkEndsTheText",
     TextForm::utf8,
     "\xEF\xBB\xBF\x1A"
     "abcdef",
     0,
     {}},
    {"CtrlZInALineEndsOnlyIt",
     TextForm::utf8,
     "日\x1A"
     "abcdef",
     6,
     {26}},
    {"TabAfterWideCharacter", TextForm::utf8, "日\tx", 9, {9}},
    {"BackspaceAfterWideCharacter", TextForm::utf8, "日本\b\b\bx", 4, {8}},
    {"CarriageReturnWithinALine", TextForm::utf8, "日本\rx\n", 4, {10, 13}},
    {"LongestOfSeveralLines", TextForm::utf8, "ab\n日本語\r\nx\n", 6, {10}},
    {"Utf16LittleEndian", TextForm::utf16le, le("café naïve — résumé\r\n"), 19, {10}},
    {"Utf16BigEndian", TextForm::utf16be, be("日本語のテキスト\r\n"), 16, {10}},
    {"Utf16SurrogatePair", TextForm::utf16le, le("\U0001F600x"), 3, {}},
    {"Utf16LoneHighSurrogate",
     TextForm::utf16le,
     "\xFF\xFE\x00\xD8"
     "a\0"s,
     2,
     {}},
    {"Utf16LoneLowSurrogate", TextForm::utf16be, "\xFE\xFF\xDC\x00"s, 1, {}},
    {"Utf16HighSurrogateAtTheEnd", TextForm::utf16be, "\xFE\xFF\x00z\xD8\x3D"s, 2, {}},
    {"Utf16LastOddByte",
     TextForm::utf16le,
     "\xFF\xFE"
     "a\0b"s,
     2,
     {}},
    {"Utf16LinesByUnits", TextForm::utf16le, le("ab\r\ncdef\r\n\r\n"), 4, {10}},
    // U+0D0A is stored as the bytes 0A 0D: no line end.
    {"Utf16UnitHoldingLineEndBytes",
     TextForm::utf16le,
     le("abc\u0D0A"
        "def"),
     7,
     {}},
    {"Utf16C1Control", TextForm::utf16be, be("a\u0085"), 2, {133}},
    {"Utf16Nul", TextForm::utf16le, "\xFF\xFE\0\0a\0"s, 2, {0}},
    {"Utf16CtrlZAtALineStart",
     TextForm::utf16le,
     le("ab\n\x1A"
        "cdefgh"),
     2,
     {10}},
    {"Utf16MarkAlone", TextForm::utf16le, "\xFF\xFE", 0, {}},
};

class UnicodeWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(UnicodeWidthTest, Measures) {
  const WidthCase& c = GetParam();
  CharSet seen;
  EXPECT_EQ(findLongestUnicodeLine(c.form, bytesOf(c.text), c.text.size(), &seen), c.longest);
  EXPECT_EQ(specialsOf(seen), c.specials);
  EXPECT_EQ(findLongestUnicodeLine(c.form, bytesOf(c.text), c.text.size(), nullptr), c.longest);
}

// The model, read apart from the scan, agrees on every case with each dot step.
TEST_P(UnicodeWidthTest, AgreesWithTheModel) {
  const WidthCase& c = GetParam();
  const std::size_t n = c.text.size();
  for (const std::size_t step : {std::size_t{0}, std::size_t{1}, std::size_t{2}, n / 3}) {
    const ScanResult want = referenceUnicodeScan(c.form, bytesOf(c.text), n, step);
    EXPECT_EQ(want.longest, c.longest);
    EXPECT_TRUE(unicodeScanWith(c.form, bytesOf(c.text), n, true, step) == want) << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, UnicodeWidthTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                           return std::string(info.param.name);
                         });

// UTF-8 keeps its line ends, Ctrl-Z and other control bytes as single bytes, so its dots are
// the byte scan's for the same bytes; text of ASCII alone measures as the byte scan measures it.
TEST(UnicodeWidth, Utf8DotsAndAsciiAsTheByteScan) {
  const std::string texts[] = {"",
                               "a",
                               "ab",
                               "abc",
                               "日",
                               "日本語\r\n",
                               "\xEF\xBB\xBF"
                               "abcd\r\n",
                               "ab\x1A"
                               "日本\n\x1A"
                               "xyz",
                               "\x80\x81\x82\x83\x84",
                               "ab\rcdef\r\n\tx\bq\n\n",
                               std::string("\0\x03\x1f\x0b\r\n", 6),
                               "abc\r\x1A",
                               "\x1A"
                               "abc",
                               std::string(100, '\t')};
  for (const std::string& text : texts) {
    const auto* b = bytesOf(text);
    const std::size_t n = text.size();
    for (const std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{3}, n / 3}) {
      const ScanResult bytes = referenceScan(b, n, step, LineFeedWidth::noColumn);
      const ScanResult chars = unicodeScanWith(TextForm::utf8, b, n, true, step);
      EXPECT_EQ(chars.dots, bytes.dots) << text << " step " << step;
      bool ascii = true;
      for (const char ch : text)
        ascii = ascii && static_cast<unsigned char>(ch) < 128;
      if (ascii) {
        EXPECT_TRUE(chars == bytes) << text << " step " << step;
      }
    }
  }
}

TEST(UnicodeWidth, DotsCountTheUtf16MarkAndEveryByteOfACharacter) {
  const std::string text = le("日本語");  // 8 bytes: the mark and three units
  for (const std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    EXPECT_EQ(unicodeScanWith(TextForm::utf16le, bytesOf(text), text.size(), false, step).dots,
              8 / step);
  }
}

struct FormCase {
  std::string text;
  TextForm form;
};

TEST(UnicodeWidth, TextFormOfTheLoadedBytes) {
  const std::string ascii64(64, 'a');
  const FormCase cases[] = {
      {"", TextForm::bytes},
      {"abc\r\n", TextForm::bytes},
      {ascii64 + ascii64 + "abc", TextForm::bytes},
      {"\xFF\xFE", TextForm::utf16le},
      {"\xFF\xFE"
       "a\0"s,
       TextForm::utf16le},
      {"\xFE\xFF\0a"s, TextForm::utf16be},
      {"\xFF", TextForm::utf8},
      {"a\xFF\xFE", TextForm::utf8},
      {"\xEF\xBB\xBF"
       "abc",
       TextForm::utf8},
      {std::string(63, 'a') + "\xC3", TextForm::utf8},
      {ascii64 + "\x80", TextForm::utf8},
      {ascii64 + ascii64 + "ab\xE9" + ascii64, TextForm::utf8},
  };
  for (const FormCase& c : cases) {
    EXPECT_EQ(textFormOf(bytesOf(c.text), c.text.size()), c.form) << c.text;
  }
}

}  // namespace
