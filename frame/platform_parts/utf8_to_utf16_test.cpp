/*
 * Runs one table of byte strings through the converter twice: each row in a single call, then cut
 * at every pair of places into three calls, which must give the same text. A last test follows one
 * four-byte sequence through the converter's held state.
 */
#include "utf8_to_utf16.h"

#include "utf8_to_utf16_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::u16string whole(std::string_view bytes) {
  Utf8ToUtf16 converter;
  std::u16string out;
  converter.convert(bytes, out);
  return out;
}

struct Row {
  std::string_view bytes;
  std::u16string text;
};

// A row must not end inside an unfinished sequence, since the split test expects nothing held
// after the last piece. In ED A0 80, A0 cannot follow ED, so ED gives one U+FFFD, and A0 and 80,
// now stray, give one each.
const Row kRows[] = {
    {"", u""},
    {"A.TXT is 1 page long.\r\n", u"A.TXT is 1 page long.\r\n"},
    {"caf\xc3\xa9", u"caf\u00e9"},
    {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.TXT", u"\u65e5\u672c\u8a9e.TXT"},
    {"\xef\xbf\xbd\xef\xbf\xbf", u"\ufffd\uffff"},
    {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
    {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
    {"\xed\x9f\xbf\xee\x80\x80", u"\ud7ff\ue000"},
    // What cannot be completed gives one U+FFFD for each maximal part.
    {"\x80x", u"\ufffdx"},
    {"\xbf\xbf", u"\ufffd\ufffd"},
    {"\xc0\xaf", u"\ufffd\ufffd"},                      // overlong `/`
    {"\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},            // overlong, three bytes
    {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},            // a surrogate
    {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // above U+10FFFF
    {"\xf5x\xff", u"\ufffdx\ufffd"},
    {"\xe6\x97x", u"\ufffdx"},              // a sequence cut by an ASCII byte
    {"\xe6\x97\xc3\xa9", u"\ufffd\u00e9"},  // ... and by another lead byte
};

TEST(Utf8ToUtf16Test, ConvertsInOnePiece) {
  for (const Row& row : kRows) {
    EXPECT_EQ(whole(row.bytes), row.text) << testing::PrintToString(std::string(row.bytes));
  }
}

// The output is buffered in pieces that end anywhere, also inside a sequence.
TEST(Utf8ToUtf16Test, ASequenceCutBetweenPiecesIsCompletedByTheNext) {
  for (const Row& row : kRows) {
    // Both cuts may fall at either end or together, so empty pieces occur too and must leave a
    // held sequence as it is; three bytes give ten splits.
    for (std::size_t cut = 0; cut <= row.bytes.size(); ++cut) {
      for (std::size_t second = cut; second <= row.bytes.size(); ++second) {
        Utf8ToUtf16 converter;
        std::u16string out;
        converter.convert(row.bytes.substr(0, cut), out);
        converter.convert(row.bytes.substr(cut, second - cut), out);
        converter.convert(row.bytes.substr(second), out);
        EXPECT_EQ(out, row.text) << testing::PrintToString(std::string(row.bytes)) << " cut at "
                                 << cut << " and " << second;
        EXPECT_FALSE(Utf8ToUtf16Testing::holdsACutSequence(converter));
      }
    }
  }
}

TEST(Utf8ToUtf16Test, HoldsACutSequenceUntilItsLastByte) {
  Utf8ToUtf16 converter;
  std::u16string out;
  converter.convert("a\xf0\x9f", out);
  EXPECT_EQ(out, u"a");
  EXPECT_TRUE(Utf8ToUtf16Testing::holdsACutSequence(converter));
  // F0 calls for three continuation bytes; 98 is the second, so nothing comes out yet.
  converter.convert("\x98", out);
  EXPECT_EQ(out, u"a");
  converter.convert("\x80", out);
  // The completed character is a surrogate pair, so out grows from one unit to three.
  EXPECT_EQ(out, u"a\U0001F600");
  EXPECT_FALSE(Utf8ToUtf16Testing::holdsACutSequence(converter));
}

}  // namespace
