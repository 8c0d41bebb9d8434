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

// Every set the processor runs, by blocks and by the exact loop alone, against the model; the
// text is also given at the end of a buffer whose other bytes the scan must not read as text.
void expectAllAgree(TextForm form, const std::string& text, const std::string& label) {
  const auto* b = bytesOf(text);
  const std::size_t n = text.size();
  for (const std::size_t step : {std::size_t{0}, std::size_t{1}, n / 3 + 1}) {
    const ScanResult want = referenceUnicodeScan(form, b, n, step);
    for (const InstructionSet set : availableInstructionSets()) {
      for (const UnicodePaths paths : {UnicodePaths::blocks, UnicodePaths::exactLoopOnly}) {
        for (const bool collect : {true, false}) {
          const ScanResult got = unicodeScanWith(set, paths, form, b, n, collect, step);
          EXPECT_EQ(got.longest, want.longest)
              << label << " " << nameOf(set) << " exact " << (paths != UnicodePaths::blocks)
              << " step " << step;
          EXPECT_EQ(got.dots, want.dots) << label << " " << nameOf(set) << " step " << step;
          if (collect) {
            EXPECT_TRUE(got.seen == want.seen) << label << " " << nameOf(set) << " seen";
          }
        }
      }
    }
  }
}

TEST_P(UnicodeWidthTest, EverySetAndPathAgreesWithTheModel) {
  expectAllAgree(GetParam().form, GetParam().text, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnicodeWidthTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                           return std::string(info.param.name);
                         });

// What may stand where one 64-byte block meets the next. Each is put after every number of
// characters of a lead-in from 0 to 140 bytes, so that it falls across each position of a
// block's end; the UTF-8 ones that are valid are measured in UTF-16 as well.
struct BoundaryCase {
  const char* name;
  std::string piece;
};

const BoundaryCase kBoundaryCases[] = {
    {"WideCharacter", "日"},
    {"WideCharactersInARow", "日本語文字幅余白印刷頁行"},
    {"FourByteWide", "\U0001F600"},
    {"CombiningMark", "e\xCC\x81\xCC\x81"},
    {"ByteOrderMarkInside",
     "a\xEF\xBB\xBF"
     "b"},
    {"C1Control", "\xC2\x85\xC2\x9F"},
    {"Latin1AboveC1", "\xC2\xA0\xC2\xAD\xC2\xBB"},
    {"DamagedLead", "\xE6\x97"},
    {"StrayContinuation", "\x80\xBF"},
    // ASCII is no lead byte of three or four, though it is above E0 as a signed byte.
    {"StrayAfterTwoBytes", "B\xCF\xA5\x85"},
    {"StrayAfterThreeBytes", "ab\xE6\x97\xA5\x85\x85"},
    {"InvalidLeads", "\xC0\xC1\xF5\xFF"},
    {"OverlongThreeBytes", "\xE0\x9F\xBF"},
    {"LowestThreeBytes", "\xE0\xA0\x80"},
    {"SurrogateInUtf8", "\xED\xA0\x80"},
    {"LastBeforeSurrogates", "\xED\x9F\xBF"},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80"},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF"},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF"},
    {"CrLf", "\r\n"},
    {"LoneCarriageReturn", "\rxy"},
    {"CarriageReturnsBeforeLineFeed", "\r\r\n"},
    {"TabAndBackspace", "\tz\b"},
    {"LineFeedThenCtrlZ",
     "\n\x1A"
     "abc"},
    {"CtrlZInALine",
     "\x1A"
     "de"},
    {"HangulJamo", "\u1100\u1161\u11A8"},
    {"FullwidthAndHalfwidth", "\uFF21\uFF61\uFE0F"},
    // Leads whose second byte tells the widths: kana with a combining sound mark, Hangul on
    // both sides of the leads it shares, punctuation beside zero-width joiners.
    {"KanaWithSoundMarks", "\u304B\u3099\u30D1\u30FC\u3063\u309A"},
    {"HangulOfSharedLeads", "\uAC00\uA4D0\uD7A3\uD7B0\uD7FB\uABFF"},
    {"PunctuationAndJoiners", "\u201C\u2014\u200D\u2019\u231A\u2060"},
    {"ThaiWithMarks", "\u0E01\u0E34\u0E48\u0E33"},
    {"HebrewWithPoints", "\u05E9\u05C1\u05B8\u05DC"},
    {"EmojiWithSelectorAndJoiner", "\U0001F469\u200D\U0001F4BB\u2764\uFE0F\U0001F1EF"},
};

// Its name alone: the bytes of the record would put addresses in the test's name.
void PrintTo(const BoundaryCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockBoundaryTest : public testing::TestWithParam<BoundaryCase> {};

TEST_P(BlockBoundaryTest, EverySetAgreesAtEachPosition) {
  const std::string leadIns[] = {
      std::string(140, 'a'), "καλημέρα κόσμε γράμμα σελίδα привет мир строка страница поле λ",
      "日本語 文字 幅 余白 印刷 頁 行 and of 日本語 文字 幅 余白 印刷 頁 行 and of 日本語 文字"};
  for (const std::string& leadIn : leadIns) {
    for (std::size_t cut = 0; cut <= leadIn.size(); ++cut) {
      if ((static_cast<unsigned char>(leadIn[cut]) & 0xC0) == 0x80) continue;
      // One line, whose every column counts, ending in the piece or after it, and the same with a
      // shorter line after it.
      const std::string line = leadIn.substr(0, cut) + GetParam().piece + "xyz";
      const std::string texts[] = {line, leadIn.substr(0, cut) + GetParam().piece,
                                   line + "\r\n" + leadIn.substr(0, cut / 2) + "\n"};
      for (const std::string& text : texts) {
        const std::string label = std::string(GetParam().name) + " after " + std::to_string(cut) +
                                  " of " + std::to_string(text.size());
        expectAllAgree(TextForm::utf8, text, label);
        bool valid = true;
        for (const ModelChar& c : modelUtf8(bytesOf(text), text.size()))
          valid = valid && !c.damaged;
        if (valid) {
          expectAllAgree(TextForm::utf16le, le(text), label + " UTF-16LE");
          expectAllAgree(TextForm::utf16be, be(text), label + " UTF-16BE");
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, BlockBoundaryTest, testing::ValuesIn(kBoundaryCases),
                         [](const testing::TestParamInfo<BoundaryCase>& info) {
                           return std::string(info.param.name);
                         });

// UTF-8 of code point cp (not a surrogate).
std::string utf8Of(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The widths the blocks take from the classes of lead bytes and of groups of 64 code points,
// held against the table itself for every code point, alone in a block and between wide and
// narrow neighbours of other groups, by every set and path, in UTF-8 and in UTF-16.
TEST(UnicodeWidth, EveryCodePointAsTheTableSays) {
  const std::string neighbours = "\u3042a";  // 3 columns
  for (std::uint32_t cp = 0xA0; cp < 0x110000; ++cp) {
    if (cp == 0xD800) cp = 0xE000;
    const std::string one = utf8Of(cp);
    const std::string alone = one + one + one + "a";
    const std::string between = neighbours + one + neighbours + one;
    const auto width = static_cast<std::uint32_t>(charWidth(static_cast<char32_t>(cp)));
    const std::uint32_t wantAlone = 3 * width + 1;
    const std::uint32_t wantBetween = 6 + 2 * width;
    const std::string texts[] = {alone, between, le(alone), be(between)};
    const TextForm forms[] = {TextForm::utf8, TextForm::utf8, TextForm::utf16le, TextForm::utf16be};
    const std::uint32_t wants[] = {wantAlone, wantBetween, wantAlone, wantBetween};
    for (int t = 0; t < 4; ++t) {
      for (const InstructionSet set : availableInstructionSets()) {
        for (const UnicodePaths paths : {UnicodePaths::blocks, UnicodePaths::exactLoopOnly}) {
          UnicodeWidthScan scan;
          scan.form = forms[t];
          scan.bytes = bytesOf(texts[t]);
          scan.size = texts[t].size();
          scan.paths = paths;
          const std::uint32_t got = findLongestUnicodeLineWith(set, scan);
          if (got != wants[t]) {
            ADD_FAILURE() << "U+" << std::hex << cp << std::dec << " text " << t << " "
                          << nameOf(set) << " exact " << (paths != UnicodePaths::blocks) << ": "
                          << got << ", not " << wants[t];
            return;
          }
        }
      }
    }
  }
}

// UTF-16 of its own kinds of damage where blocks meet: a lone surrogate, a pair split across
// two blocks, and a last odd byte.
TEST(UnicodeWidth, Utf16DamageAtEachPosition) {
  const std::string pieces[] = {"\x00\xD8"s, "\x00\xDC"s, "\x3D\xD8\x00\xDE"s, "\x3D\xD8"s, "a"s};
  for (const std::string& piece : pieces) {
    for (std::size_t units = 0; units < 70; ++units) {
      std::string text = "\xFF\xFE"s;
      for (std::size_t u = 0; u < units; ++u)
        text += u % 3 == 0 ? "\xE5\x65"s : "b\0"s;  // U+65E5 and b
      const std::string label = "after " + std::to_string(units) + " units";
      expectAllAgree(TextForm::utf16le, text + piece, label);
      expectAllAgree(TextForm::utf16le, text + piece + "c\0\r\0\n\0"s + text, label + " and more");
    }
  }
}

// Random texts of pieces that stress the blocks: every set and path against the model.
TEST(UnicodeWidth, RandomTextsAgreeWithTheModel) {
  const std::string pieces[] = {
      "a",    "word ",    "\r\n",     "\n",           "\r",           "\t",
      "\b",   "\x1A",     "λόγος ",   "мир ",         "日本語",       "余",
      "頁 ",  "\xCC\x81", "\xC2\x85", "\xEF\xBB\xBF", "\U0001F600",   "\xE6\x97",
      "\x80", "\xFF",     "\uFF21",   "\u1160",       "\xED\x9F\xBF", "\xF4\x8F\xBF\xBF"};
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245U + 12345U;
    return state >> 8;
  };
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const std::uint32_t length = next() % 400;
    const std::uint32_t bias = next() % 4;  // some texts nearly all of one kind
    while (text.size() < length) {
      const std::uint32_t pick = next() % 24;
      text += pieces[bias == 0 && pick > 9 ? pick % 10 : pick];
    }
    expectAllAgree(TextForm::utf8, text, "text " + std::to_string(i));
    bool valid = true;
    for (const ModelChar& c : modelUtf8(bytesOf(text), text.size()))
      valid = valid && !c.damaged;
    if (valid) {
      expectAllAgree(i % 2 == 0 ? TextForm::utf16le : TextForm::utf16be,
                     i % 2 == 0 ? le(text) : be(text), "text " + std::to_string(i) + " UTF-16");
    } else {
      expectAllAgree(i % 2 == 0 ? TextForm::utf16le : TextForm::utf16be, "\xFF\xFE" + text,
                     "text " + std::to_string(i) + " as UTF-16");
    }
    if (testing::Test::HasFailure()) break;
  }
}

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
