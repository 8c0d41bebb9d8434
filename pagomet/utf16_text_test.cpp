// UTF-16 text turned into line bytes: by code units, in either byte order, across any split of
// the reads, and counted as the same text in single bytes would be.
#include "utf16_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "page_count_testing.h"

namespace {

using namespace std::string_literals;

// UTF-16 of the code units given, after the byte order mark.
std::string utf16(const std::vector<std::uint32_t>& units, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const std::uint32_t u : units) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

std::vector<std::uint32_t> unitsOf(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

// The line bytes of file, read `first` bytes and then `step` at a time, or "!" when the file
// does not begin with a mark.
std::string lineBytesOf(const std::string& file, std::size_t first, std::size_t step) {
  CodeUnits units;
  std::string out;
  std::vector<std::uint8_t> buffer;
  for (std::size_t at = 0, size = first; at < file.size(); at += size, size = step) {
    buffer.assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                  file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), at + size)));
    if (at == 0 && !units.beginsWithMark(buffer.data(), buffer.size())) return "!";
    const std::size_t n = units.toLineBytes(buffer.data(), buffer.size());
    out.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::uint8_t last = 0;
  if (units.finish(&last) == 1) out += static_cast<char>(last);
  return out;
}

struct UnitsCase {
  const char* name;
  std::string file;
  std::string lineBytes;
};

void PrintTo(const UnitsCase& c, std::ostream* os) {
  *os << c.name;
}

const UnitsCase kCases[] = {
    {"LineEndsLittleEndian", utf16(unitsOf("ab\r\ncd\n\f\x1A"), false), "xx\r\nxx\n\f\x1A"},
    {"LineEndsBigEndian", utf16(unitsOf("ab\r\ncd\n\f\x1A"), true), "xx\r\nxx\n\f\x1A"},
    // Units whose bytes are line-end bytes, and line-end units whose other byte is not 0.
    {"UnitsHoldingLineEndBytes", utf16({0x0D0A, 0x0A0D, 0x0C1A, 0x1A0C, 0x010D}, false), "xxxxx"},
    {"ZeroBytesAreNoCharacters", utf16({'a', 0x0D, 0x0A, 'b'}, false), "x\r\nx"},
    {"SurrogatePairIsTwoUnits", utf16({0xD83D, 0xDE00, 0x0D}, true), "xx\r"},
    {"MarkAlone", "\xFF\xFE", ""},
    {"OddLastByteIsACharacter", "\xFF\xFE\x0D\0\x0A"s, "\rx"},
    {"NoMark", "ab\r\n", "!"},
    {"MarkLaterIsNoMark", "a\xFF\xFE", "!"},
};

class Utf16UnitsTest : public testing::TestWithParam<UnitsCase> {};

TEST_P(Utf16UnitsTest, EveryWayOfReadingGivesTheSameBytes) {
  const UnitsCase& c = GetParam();
  for (std::size_t first = 2; first <= c.file.size() + 1; ++first) {
    for (std::size_t step = 1; step <= 5; ++step) {
      EXPECT_EQ(lineBytesOf(c.file, first, step), c.lineBytes)
          << "first " << first << ", step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf16UnitsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UnitsCase>& info) {
                           return std::string(info.param.name);
                         });

// The text in UTF-16 counts the pages the same text in single bytes counts, with /U.
TEST(Utf16Pages, SameAsTheTextInBytes) {
  const std::string texts[] = {
      [] {
        std::string s;
        for (int i = 0; i < 100; ++i)
          s += "Some line\r\n";
        return s;
      }(),
      "a\n\fb\nc\n",
      std::string(279, 'w') + "\f" + std::string(20, 'w') + "\nx\n\fy\nz\n",
      std::string(250, 'w') + "\fz\r\n" + std::string(70, '\n'),
      "one\r\ntwo\x1A" + std::string(200, '\n'),
  };
  for (const std::string& text : texts) {
    for (const bool bigEndian : {false, true}) {
      static PageRun run;
      run.linesPerPage = 66;
      countPagesOf(run, text, true);
      const std::int64_t want = run.filePages;
      countPagesOf(run, lineBytesOf(utf16(unitsOf(text), bigEndian), 4096, 4096), true);
      EXPECT_EQ(run.filePages, want) << text.substr(0, 20);
    }
  }
}

}  // namespace
