// The Unicode forms: each kind of character and of damage in each encoding, the byte order
// marks, and UTF-16 units across every split of the reads.
#include "encoded_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The pointer is into s itself, so it holds only while s lives and is not changed.
const std::uint8_t* bytesOf(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

// One character to decode and what must come of it. A damaged one has kDamaged as its code, and as
// its length the bytes to step over: 1 in UTF-8, 2 for a lone surrogate, 1 for a cut unit.
struct DecodeCase {
  const char* name;
  Encoding encoding;
  std::string text;  // the character is read at its start
  std::uint32_t code;
  std::uint32_t length;
};

// GoogleTest finds this by argument-dependent lookup and so shows a failing case by its name, not
// by the bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

// Texts that hold a zero byte need the s suffix, since a string made from a plain literal ends at
// the first zero. Worked by hand, E6 97 A5 gives 6, then 6 << 6 | 0x17 = 0x197, then 0x197 << 6 |
// 0x25 = 0x65E5. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. One literal is
// split before its "a" because a hex escape would take that letter as a further digit.
const DecodeCase kDecodeCases[] = {
    {"Utf8Ascii", Encoding::utf8, "a", 'a', 1},
    {"Utf8Nul", Encoding::utf8, "\0"s, 0, 1},
    {"Utf8TwoBytes", Encoding::utf8, "\xC3\xA9", 0xE9, 2},
    {"Utf8C1Control", Encoding::utf8, "\xC2\x85", 0x85, 2},
    {"Utf8ThreeBytes", Encoding::utf8, "\xE6\x97\xA5", 0x65E5, 3},
    {"Utf8FourBytes", Encoding::utf8, "\xF0\x9F\x98\x80", 0x1F600, 4},
    {"Utf8LastCodePoint", Encoding::utf8, "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    {"Utf8ContinuationAlone", Encoding::utf8, "\x80", kDamaged, 1},
    {"Utf8OverlongTwoBytes", Encoding::utf8, "\xC0\xAF", kDamaged, 1},
    {"Utf8OverlongLeadC1", Encoding::utf8, "\xC1\xBF", kDamaged, 1},
    {"Utf8OverlongThreeBytes", Encoding::utf8, "\xE0\x9F\xBF", kDamaged, 1},
    {"Utf8OverlongFourBytes", Encoding::utf8, "\xF0\x8F\xBF\xBF", kDamaged, 1},
    {"Utf8Surrogate", Encoding::utf8, "\xED\xA0\x80", kDamaged, 1},
    {"Utf8BelowTheSurrogates", Encoding::utf8, "\xED\x9F\xBF", 0xD7FF, 3},
    {"Utf8PastTheLastCodePoint", Encoding::utf8, "\xF4\x90\x80\x80", kDamaged, 1},
    {"Utf8FiveByteLead", Encoding::utf8, "\xF8\x88\x80\x80\x80", kDamaged, 1},
    {"Utf8CutByTheEnd", Encoding::utf8, "\xE6\x97", kDamaged, 1},
    {"Utf8CutByOtherText", Encoding::utf8, "\xE6\x97x", kDamaged, 1},
    {"Utf8LastByteNotContinuing", Encoding::utf8, "\xF0\x9F\x98x", kDamaged, 1},
    {"Utf16LeUnit", Encoding::utf16le, "\xE5\x65", 0x65E5, 2},
    {"Utf16BeUnit", Encoding::utf16be, "\x65\xE5", 0x65E5, 2},
    {"Utf16LeSurrogatePair", Encoding::utf16le, "\x3D\xD8\x00\xDE"s, 0x1F600, 4},
    {"Utf16BeSurrogatePair", Encoding::utf16be, "\xD8\x3D\xDE\x00"s, 0x1F600, 4},
    {"Utf16LastPair", Encoding::utf16be, "\xDB\xFF\xDF\xFF", 0x10FFFF, 4},
    {"Utf16LoneHighSurrogate", Encoding::utf16le,
     "\x00\xD8"
     "a\0"s,
     kDamaged, 2},
    {"Utf16HighSurrogateAtTheEnd", Encoding::utf16be, "\xD8\x3D", kDamaged, 2},
    {"Utf16HighSurrogateThenOddByte", Encoding::utf16be, "\xD8\x3D\xDE", kDamaged, 2},
    {"Utf16LoneLowSurrogate", Encoding::utf16be, "\xDC\x00\xDC\x00"s, kDamaged, 2},
    {"Utf16TwoHighSurrogates", Encoding::utf16le, "\x00\xD8\x00\xD8"s, kDamaged, 2},
    {"Utf16OddLastByte", Encoding::utf16le, "a", kDamaged, 1},
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

// Read alone and after other text, so that the position and the end are taken as given.
TEST_P(DecodeTest, ReadsOneCharacter) {
  const DecodeCase& c = GetParam();
  // Four bytes in UTF-16, so that the character still begins at a whole unit. Read as big-endian
  // these are other characters, which does no harm: decoding starts after them.
  const std::string before = c.encoding == Encoding::utf8 ? "xy" : "x\0y\0"s;
  for (const std::string& prefix : {""s, before}) {
    const std::string text = prefix + c.text;
    const std::uint8_t* b = bytesOf(text);
    const Decoded got = c.encoding == Encoding::utf8 ? decodeUtf8(b, text.size(), prefix.size())
                        : c.encoding == Encoding::utf16le
                            ? decodeUtf16<Encoding::utf16le>(b, text.size(), prefix.size())
                            : decodeUtf16<Encoding::utf16be>(b, text.size(), prefix.size());
    EXPECT_EQ(got.code, c.code) << prefix.size();
    EXPECT_EQ(got.length, c.length) << prefix.size();
  }
}

// The names from the table become the last part of the test names, so each must be unique and made
// of letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Characters, DecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ByteOrderMarks, OnlyAtTheStartAndOnlyWhole) {
  struct MarkCase {
    // The three numbers are the mark length expected when the text is asked about as each
    // encoding, so at most one of them is not 0.
    std::string text;
    std::size_t utf8;
    std::size_t utf16le;
    std::size_t utf16be;
  };
  // A mark cut short or standing after other text counts as none. The first literal with a mark is
  // split so that "a" is not read as part of the escape \xBF.
  const MarkCase cases[] = {
      {"", 0, 0, 0},
      {"\xEF\xBB\xBF"
       "a",
       3, 0, 0},
      {"\xEF\xBB", 0, 0, 0},
      {"\xFF\xFE", 0, 2, 0},
      {"\xFE\xFF\0a"s, 0, 0, 2},
      {"\xFF", 0, 0, 0},
      {"a\xFF\xFE", 0, 0, 0},
  };
  for (const MarkCase& c : cases) {
    const std::uint8_t* b = bytesOf(c.text);
    EXPECT_EQ(byteOrderMarkLength(Encoding::utf8, b, c.text.size()), c.utf8) << c.text;
    EXPECT_EQ(byteOrderMarkLength(Encoding::utf16le, b, c.text.size()), c.utf16le) << c.text;
    EXPECT_EQ(byteOrderMarkLength(Encoding::utf16be, b, c.text.size()), c.utf16be) << c.text;
    const std::optional<Encoding> mark = markedFormOf(b, c.text.size());
    // An empty optional equals no encoding, so both comparisons must come out false for a text
    // with no mark and for one with UTF-8's, which tells no form.
    EXPECT_EQ(mark == Encoding::utf16le, c.utf16le == 2) << c.text;
    EXPECT_EQ(mark == Encoding::utf16be, c.utf16be == 2) << c.text;
  }
}

// A mark that begins another: the longer tells the form, in whichever order the two are
// listed. The four-byte mark stands for UTF-32 LE's, which begins with UTF-16 LE's; the marks
// are told apart by their lengths.
TEST(ByteOrderMarks, TheLongestMarkTellsTheForm) {
  const ByteOrderMark shortMark = kFormMarks[0];
  const ByteOrderMark other = kFormMarks[1];
  // Encoding has no value for UTF-32, so utf8 only fills the field; nothing below reads it.
  const ByteOrderMark longMark = {Encoding::utf8, 4, {0xFF, 0xFE, 0x00, 0x00}};
  // The marks are taken by index above, so this stops the test if the order of kFormMarks changes.
  ASSERT_EQ(shortMark.encoding, Encoding::utf16le);
  const ByteOrderMark shortFirst[] = {other, shortMark, longMark};
  const ByteOrderMark longFirst[] = {longMark, shortMark, other};
  // Three bytes FF FE 00 are too few for the long mark, and FF FE 00 61 differs from it in the
  // last byte, so both fall back to the mark of 2.
  const struct {
    std::string text;
    std::size_t mark;  // the length of the mark taken, 0 for none
  } cases[] = {
      {"\xFF\xFE\0\0"s, 4}, {"\xFF\xFE\0\0a\0\0\0"s, 4}, {"\xFF\xFE\0"s, 2}, {"\xFF\xFE\0a"s, 2},
      {"\xFF\xFE"s, 2},     {"\xFE\xFF\0\0"s, 2},        {"\xFF\0\0\0"s, 0}, {""s, 0},
  };
  for (const auto& c : cases) {
    for (const ByteOrderMark* marks : {shortFirst, longFirst}) {
      const ByteOrderMark* got = longestMarkOf(bytesOf(c.text), c.text.size(), marks, 3);
      EXPECT_EQ(got == nullptr ? 0 : got->size, c.mark)
          << testing::PrintToString(c.text)
          << (marks == shortFirst ? " short first" : " long first");
    }
  }
}

TEST(Ascii, AnyByteFrom128UpInAnyBlock) {
  // With size 0 neither loop of isAscii runs, and the answer is true.
  EXPECT_TRUE(isAscii(bytesOf(""), 0));
  // 200 bytes make three blocks of 64 and a tail of 8, so both loops of isAscii run; 0x7F is the
  // highest byte that is still ASCII.
  const std::string ascii(200, '\x7F');
  EXPECT_TRUE(isAscii(bytesOf(ascii), ascii.size()));
  // Steps of 13 fall at a different place in each block, and the last one, 195, lies in the tail
  // after byte 191.
  for (std::size_t at = 0; at < ascii.size(); at += 13) {
    std::string text = ascii;
    text[at] = '\x80';
    EXPECT_FALSE(isAscii(bytesOf(text), text.size())) << at;
    // The same text ended just before the changed byte: a scan that looked one byte past its size
    // would fail here.
    EXPECT_TRUE(isAscii(bytesOf(text), at)) << at;
  }
}

// The units of file read `first` bytes and then `step` at a time, or none when it has no mark;
// 0x10000 stands for a unit cut by the end.
std::vector<std::uint32_t> unitsOf(const std::string& file, std::size_t first, std::size_t step) {
  TextFormStream stream;
  std::vector<std::uint32_t> units;
  // The step at += size runs before size = step, so the position moves on by the read just made,
  // and only then does the size change.
  for (std::size_t at = 0, size = first; at < file.size(); at += size, size = step) {
    const std::string part = file.substr(at, size);
    // The mark is looked for in the first read alone, so first must be at least 2 for it to be
    // found. The same part then goes to units(), mark included, which leaves the mark out.
    if (at == 0 && !stream.beginsWithMark(bytesOf(part), part.size())) return {};
    stream.units(bytesOf(part), part.size(), [&](std::uint32_t u) { units.push_back(u); });
  }
  // Above every 16-bit unit, so it can't be confused with one that was read.
  if (stream.endsInCutUnit()) units.push_back(0x10000);
  return units;
}

TEST(TextFormStream, UnitsAcrossEverySplitOfTheReads) {
  // Units come out as they stand: a surrogate pair stays two units, and 0D 0A is 0x0A0D in
  // little-endian but 0x0D0A in big-endian. A second mark after the first is an ordinary unit,
  // 0xFFFE.
  const struct {
    std::string file;
    std::vector<std::uint32_t> units;
  } cases[] = {
      {"\xFF\xFE"
       "a\0\x0D\x0A\x3D\xD8\x00\xDE"s,
       {'a', 0x0A0D, 0xD83D, 0xDE00}},
      {"\xFE\xFF\0a\x0D\x0A\xD8\x3D"s, {'a', 0x0D0A, 0xD83D}},
      {"\xFE\xFF\0a\xFF"s, {'a', 0x10000}},
      {"\xFF\xFE\xFE\xFF"s, {0xFFFE}},
      {"\xFF\xFE", {}},
      {"a\0b\0"s, {}},
  };
  for (const auto& c : cases) {
    // From just the mark to one byte more than the file holds. With first 3 and step 1, the
    // big-endian file FE FF 00 61 leaves 00 waiting after the first read, and 61 then completes
    // the unit 0x0061.
    for (std::size_t first = 2; first <= c.file.size() + 1; ++first) {
      for (std::size_t step = 1; step <= 4; ++step) {
        EXPECT_EQ(unitsOf(c.file, first, step), c.units)
            << testing::PrintToString(c.file) << " first " << first << " step " << step;
      }
    }
  }
}

}  // namespace
