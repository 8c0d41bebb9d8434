/*
 * Tests the row scanner against a hand-written table and against the byte-by-byte model, comparing
 * strings that hold one mark for each row. A table case is checked against the model first and
 * then against the scanner, so that a wrong table shows apart from a wrong search. Random texts
 * have no written answer: they take the model's, or the line scanner's on a page too wide to wrap.
 * For UTF-16, generated UTF-8 text is turned into units, passed through CodeUnits into a
 * RowScanner, and must give the rows of the UTF-8 text.
 */
#include "row_scanner.h"

#include "row_scanner_testing.h"
#include "utf16_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// Builds the runs of one-column bytes, and with '.' the expected marks of many rows as well.
std::string x(int n, char c = 'x') {
  return std::string(static_cast<std::size_t>(n), c);
}

struct Case {
  // Becomes the end of the test's name, so it must be unique and hold only what GoogleTest allows
  // there: letters, digits, underscores.
  const char* name;
  std::string text;
  // Left as {}, it means 80 columns, lines ended by carriage returns alone and a column for each
  // byte.
  RowWay way;
  // One mark a row: '.', or 'F' for the last row of a line with a form feed. A form feed and 200 x
  // at width 80 take 201 columns, three rows, so "..F".
  std::string rows;
};

// The rows of single lines at the width are those the print system's filter printed (Letter,
// 80 or 85 columns), counted from its page breaks.
const Case kCases[] = {
    {"Empty", "", {}, ""},
    {"EmptyLineTakesOneRow", "\r\n", {}, "."},
    {"FullRow", x(80) + "\r\n", {}, "."},
    {"OneMoreWraps", x(81) + "\r\n", {}, ".."},
    {"TwoFullRows", x(160) + "\r\n", {}, ".."},
    // The line feed of each line end is no column of the next line.
    {"FullRowsWithCrLf", repeat(x(80) + "\r\n", 300), {}, x(300, '.')},
    {"FullRowsWithCrLfUnderU", repeat(x(80) + "\r\n", 300), {80, true}, x(300, '.')},
    {"FullRowsWithCrLfAtWidth100",
     repeat(x(99) + "\r\n" + x(100) + "\r\n", 150),
     {100},
     x(300, '.')},
    {"Width85", x(85) + "\r\n" + x(86) + "\r\n", {85}, "..."},
    {"TrailingBlankWraps", x(80) + " \r\n", {}, ".."},
    {"TabReachingTheWidthWraps", x(72) + "\t\r\n", {}, ".."},
    {"TabShortOfTheWidth", x(71) + "\t\r\n", {}, "."},
    {"TabPastTheWidthStartsTheRowAtZero", x(80) + "\t" + x(83) + "\r\n", {85}, ".."},
    {"TabPastTheWidthThenAFullerRow", x(80) + "\t" + x(86) + "\r\n", {85}, "..."},
    {"TabStopsCountFromTheRow", x(86) + "\t" + x(78) + "\r\n", {85}, "..."},
    {"TabStopsCountFromTheRowShort", x(86) + "\t" + x(70) + "\r\n", {85}, ".."},
    {"BackspaceAtTheWidth", x(80) + "\by\r\n", {}, "."},
    {"BackspaceThenTwo", x(80) + "\byz\r\n", {}, ".."},
    {"BackspaceStopsAtTheRowStart", x(81) + repeat("\b", 5) + x(84, 'y') + "\r\n", {}, "..."},
    {"BackspacesAtTheLineStart", "\b\b\b" + x(81) + "\r\n", {}, ".."},
    {"CarriageReturnEndsTheLine", x(80) + "\r" + x(86, 'y') + "\r\n", {85}, "..."},
    {"LoneLineFeedIsAColumn", x(80) + "\nx\r\n", {}, ".."},
    {"LoneLineFeedEndsALineUnderU", x(80) + "\nx\r\n", {80, true}, ".."},
    {"LineFeedOfACarriageReturnIsNoColumn", x(79) + "\r\n\n" + x(79) + "\r\n", {80}, ".."},
    {"ControlBytesTakeAColumn", x(79) + "\x01\x1b\r\n", {}, ".."},
    {"FormFeedTakesAColumn", x(80) + "\f\r\n", {}, ".F"},
    {"FormFeedLineOfThreeRows", "\f" + x(200) + "\r\nx\r\n", {}, "..F."},
    {"FormFeedPast255IsNotSeen", x(255) + "\f\r\n", {}, "...."},
    {"CtrlZEndsTheLongLine", x(170) + "\x1a" + x(10), {}, "..."},
    {"CtrlZFirst", "\x1a" + x(100), {}, ""},
    {"LastLineWithoutEnd", "a\r\n" + x(81), {}, "..."},
    {"LongLineAcrossBuffers", x(300000) + "\r\n", {}, x(3750, '.')},
    {"WidthOne", "ab\tc\r\n", {1}, "..."},
    {"WidthBelowABlock", repeat(x(20) + "\r\n", 10), {7}, x(30, '.')},
    {"ManyShortLines", repeat("line of text\r\n", 1000), {}, x(1000, '.')},
    {
        "Utf8ByteByByte",
        repeat("\xc3\xa9", 41) + "\r\n",
        {},
        "..",
    },
    {
        "Utf8ByCharacters",
        repeat("\xc3\xa9", 80) + "\r\n" + repeat("\xc3\xa9", 81) + "\n",
        {80, true, true},
        "...",
    },
    {"WideCharactersDoNotSplit", x(79) + "\xe6\x97\xa5" + "\n", {80, true, true}, ".."},
    {"WideCharacterFillsTheRow", x(78) + "\xe6\x97\xa5" + "\n", {80, true, true}, "."},
    {"CombiningMarkTakesNoColumn", x(80) + "\xcc\x81\n", {80, true, true}, "."},
    {"DamagedByteTakesOneColumn", x(80) + "\xff\n", {80, true, true}, ".."},
    {"CutCharacterAtTheEnd", x(80) + "\xe6\x97", {80, true, true}, ".."},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// a failure then shows the name and not a text of up to 300002 bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class RowScannerTest : public testing::TestWithParam<Case> {};

TEST_P(RowScannerTest, RowsAtEveryBlockSize) {
  const Case& c = GetParam();
  // EXPECT, not ASSERT: the scanner is still compared with the table when the model differs.
  EXPECT_EQ(referenceRows(c.text, c.way), c.rows) << "the reference model disagrees with the table";
  // Sizes 1 and 2 part line ends and characters between buffers; 63 leaves only a partial block,
  // 64 exactly a whole one, 65 a whole one and a byte. The largest still cuts the 300002-byte text
  // in two, at 262144.
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{63}, std::size_t{64},
                            std::size_t{65}, std::size_t{256 * 1024}}) {
    EXPECT_EQ(scanRows(c.text, block, c.way), c.rows) << "block size " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RowScannerTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowScannerRandom, AgreesWithTheByteByByteModel) {
  std::mt19937 random(2026);
  // Pieces also combine: "\r" before "\n" makes a line end of two picks, and the lone "\xe6" is a
  // lead byte whose character never completes, in mid-text or at its end.
  const std::string alphabet[] = {"\r",       "\n",   "\r\n",     "\t",       "\b",
                                  "\f",       "x",    "xxxxxxxx", "\xc3\xa9", "\xe6\x97\xa5",
                                  "\xcc\x81", "\xff", "\xe6",     "\x1a"};
  for (int round = 0; round < 600; ++round) {
    std::string text;
    const int pieces = static_cast<int>(random() % 300);
    for (int i = 0; i < pieces; ++i) {
      // Ctrl-Z is last in the alphabet and in reach for about one pick in 40; were it as likely as
      // the rest, most texts would end after a few pieces.
      const std::size_t pick = random() % (random() % 40 == 0 ? 14 : 13);
      text += alphabet[pick];
    }
    if (round % 4 == 0) text.insert(random() % (text.size() + 1), x(60 + random() % 400));
    // Widths below 64 keep the kernel out of its loop for quiet blocks; those from 64 up let it
    // in.
    const long widths[] = {1, 7, 8, 63, 64, 80, 85, 300};
    // The three choices turn at different rates, so 32 rounds in a row cover each width with both
    // line-end rules and both column rules.
    const RowWay way{widths[round % 8], (round / 8) % 2 == 1, (round / 16) % 2 == 1};
    const std::string expected = referenceRows(text, way);
    // A text has at most 299 * 8 + 459 = 2851 bytes, so 4096 feeds it in one buffer; 100 gives a
    // whole block and a tail of 36 in each full buffer.
    for (std::size_t block :
         {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{100}, std::size_t{4096}}) {
      ASSERT_EQ(scanRows(text, block, way), expected)
          << "round " << round << ", block " << block << ", width " << way.width;
    }
  }
}

TEST(RowScannerRandom, AWidePageTellsTheLinesOfTheLineScanner) {
  // Lines that never reach the width take a row each: the lines of the line scanner.
  std::mt19937 random(31);
  const char alphabet[] = {'\r', '\n', '\f', 'x', 'x', '\t', '\b', '\x1a'};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 2000);
    for (int i = 0; i < length; ++i)
      text += alphabet[random() % (random() % 50 == 0 ? 8 : 7)];
    for (const bool lineFeedsEndLines : {false, true}) {
      // Under 2000 bytes, each moving at most 8 columns, stay below 16000, far from the width of
      // 1048576: no line can wrap.
      ASSERT_EQ(scanRows(text, 4096, {1 << 20, lineFeedsEndLines}),
                scanLines(text, 4096, lineFeedsEndLines))
          << "round " << round;
    }
  }
}

// UTF-16 little endian, with its mark, of UTF-8 text (the test's own characters).
std::string utf16Of(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (std::size_t at = 0; at < utf8.size();) {
    const auto [length, code] = referenceCharacter(utf8, at);
    // Low byte first, as the mark FF FE announces.
    const auto unit = [&](long u) {
      out += static_cast<char>(u & 0xFF);
      out += static_cast<char>(u >> 8);
    };
    if (code < 0) {
      // A damaged byte becomes the unit of the same value: 0xFF gives U+00FF.
      unit(static_cast<unsigned char>(utf8[at]));
    } else if (code >= 0x10000) {
      // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and
      // whose low ten bits 0x200 give DE00.
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
    at += length;
  }
  return out;
}

// UTF-16 text read `step` bytes at a time through the units' row bytes.
std::string rowsOfUtf16(const std::string& file, std::size_t step, long width) {
  // One object for the whole file, since an odd step cuts units in half between pieces.
  CodeUnits units;
  RowScanner scanner(width, true, true);
  // Has to come before the first feed: each search copies the flag as it stands then.
  scanner.readUnitColumns();
  LineRecorder recorder;
  std::vector<std::uint8_t> buffer;
  for (std::size_t at = 0; at < file.size(); at += step) {
    buffer.assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                  file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), at + step)));
    // Only the first piece is asked, so a step must be at least 2 to hold the whole mark. The text
    // returned can equal no string of row marks, so the comparison fails.
    if (at == 0 && !units.beginsWithMark(buffer.data(), buffer.size())) return "no mark";
    // The row bytes replace the units in the buffer, and n of them are fed.
    const std::size_t n = units.toRowBytes(buffer.data(), buffer.size());
    if (!scanner.feed(buffer.data(), n, recorder)) break;
  }
  std::uint8_t last = 0;
  // Must precede scanner.finish, which marks the text as ended; a later feed would be turned away.
  if (units.finish(&last) == 1) scanner.feed(&last, 1, recorder);
  scanner.finish(recorder);
  return recorder.lines;
}

// The closing check is worked by hand: at width 80, 40 characters of two columns fill one row and
// 41 need 82 columns, two rows, which makes three. The second line has no line end, so finish
// tells its rows.
TEST(RowScannerUtf16, CharactersTakeTheirWidthsAsInUtf8) {
  // Without form feeds (whose 255 characters are units here, bytes there) and without
  // characters beyond U+FFFF, whose two columns may split across rows here.
  std::mt19937 random(16);
  const std::string alphabet[] = {"x",  "\u65e5", "\u00e9", "e\u0301", "\t",
                                  "\b", "\n",     "\r\n",   "\u200b",  "xxxxxxxx"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int pieces = static_cast<int>(random() % 400);
    for (int i = 0; i < pieces; ++i)
      text += alphabet[random() % 10];
    // Even rounds keep to 80 columns, odd ones take 7 to 106, on both sides of the 64-byte block.
    const long width = round % 2 == 0 ? 80 : 7 + static_cast<long>(random() % 100);
    const std::string expected = referenceRows(text, {width, true, true});
    // Steps 3 and 5 cut inside units, 2 between them.
    for (std::size_t step : {std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{4096}}) {
      ASSERT_EQ(rowsOfUtf16(utf16Of(text), step, width), expected)
          << "round " << round << ", step " << step << ", width " << width;
    }
  }
  // A character beyond U+FFFF takes its two columns from its two units.
  EXPECT_EQ(rowsOfUtf16(utf16Of(repeat("\U0001F600", 40) + "\n" + repeat("\U0001F600", 41)), 5, 80),
            "...");
}

}  // namespace
