/*
 * Checks that the line scanner marks the same lines whatever the block size, instruction set or
 * scan path. The table and the generated texts are read by the byte-by-byte referenceLines and by
 * scanLines, which runs every available instruction set on both paths, and the two strings of '.'
 * and 'F' marks must match. The BlockMasks tests go one level down and hold each set's 64-byte
 * searches and tallies to plain loops over the same bytes. Fixed seeds make a failing round come
 * back on the next run.
 */
#include "line_scanner.h"

#include "line_scanner_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Case {
  const char* name;
  std::string text;
  std::string lines;                  // carriage returns end lines
  std::string linesWithLineFeedEnds;  // lone line feeds end lines too
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// The texts sit on the edges of the rules. In "x\n\f\r\n" the lone line feed is an ordinary
// character, so there is one line, "F"; once line feeds end lines, "x" and "\f" are separate and
// give ".F". After 254 x's the form feed is character 255 and counts, after 255 it is character
// 256 and doesn't. Literals are broken after \x1a where a hex digit follows, because a hex escape
// takes in every hex digit after it and "\x1ac" would be one character.
const Case kCases[] = {
    {"Empty", "", "", ""},
    {"CrLf", "a\r\nb\r\n", "..", ".."},
    {"CrAlone", "a\rb\r", "..", ".."},
    {"Mixed", "a\r\nb\rc\r\n", "...", "..."},
    {"LastLineWithoutCr", "a\r\nb", "..", ".."},
    {"LoneLineFeeds", "a\nb\nc\n", ".", "..."},
    {"SecondLineFeedStartsTheNextLine", "a\r\n\nb\r\n", "..", "..."},
    {"LineFeedThenCarriageReturnAreTwoEnds", "a\n\rb", "..", "..."},
    {"CrLfAtEndAddsNoLine", "a\r\n", ".", "."},
    {"EmptyLines", "\r\r\r\n", "...", "..."},
    {"CrLfAcrossABlockBoundary", std::string(63, 'x') + "\r\ny\n", "..", ".."},
    {"CtrlZEndsTheText",
     "a\r\nb\r\n\x1a"
     "c\r\nd\r\n",
     "..", ".."},
    {"CtrlZInsideALineEndsIt",
     "a\r\nbb\x1a"
     "c\r\n",
     "..", ".."},
    {"CtrlZFirst",
     "\x1a"
     "abc\r\n",
     "", ""},
    {"CtrlZRightAfterALineEnd", "a\r\n\x1a", ".", "."},
    {"FormFeedLine", "a\r\n\f\r\nb\r\n", ".F.", ".F."},
    {"TwoFormFeedsOneLine", "\f\f\r\n", "F", "F"},
    {"FormFeedThenCtrlZ", "a\fb\x1a", "F", "F"},
    {"FormFeedAfterALoneLineFeed", "x\n\f\r\n", "F", ".F"},
    {"FormFeedAtCharacter255IsSeen", std::string(254, 'x') + "\f\r\n", "F", "F"},
    {"FormFeedAtCharacter256IsNot", std::string(255, 'x') + "\f\r\n", ".", "."},
    {"FormFeedAt280OfA300CharacterLine",
     std::string(279, 'x') + "\f" + std::string(20, 'x') + "\r\n", ".", "."},
    {"FormFeedAt201AfterABlockWithoutLineEnds", "a\r\n" + std::string(200, 'x') + "\f\r\n", ".F",
     ".F"},
    {"LineFeedsCountTowardThe255", std::string(255, '\n') + "\f\r\n", ".",
     std::string(255, '.') + "F"},
    {"LineFeedEndsALongLine", std::string(300, 'x') + "\f\n\f\n", ".", ".F"},
    {"LongLineThenCtrlZ", std::string(300, 'x') + "\x1a", ".", "."},
    {"FormFeedLineLongerThanABlock", "\f" + std::string(300, 'x') + "\r\ny", "F.", "F."},
    {"LineLongerThanABlock", std::string(300000, 'y') + "\r\n" + "\f\r\n", ".F", ".F"},
    {"FormFeedOnEveryLine", repeat("\fline\r\n", 100), std::string(100, 'F'),
     std::string(100, 'F')},
    {"FormFeedPastCharacter255ThenFormFeedLines",
     std::string(300, 'x') + "\f\r\n" + repeat("\fline\r\n", 100), "." + std::string(100, 'F'),
     "." + std::string(100, 'F')},
    {"FormFeedAt254ThenFormFeedLines", std::string(254, 'x') + "\f\r\n" + repeat("\fline\r\n", 100),
     std::string(101, 'F'), std::string(101, 'F')},
    {"OnlyFormFeeds", std::string(1000, '\f'), "F", "F"},
    {"ManyLines", repeat("line of text\r\n", 1000), std::string(1000, '.'), std::string(1000, '.')},
    {"ManyLinuxLines", repeat("line of text\n", 1000), ".", std::string(1000, '.')},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class LineScannerTest : public testing::TestWithParam<Case> {};

// The model is checked against the table first, so a failure shows whether the expectation or the
// scanner is off. scanLines returns "searches disagree" when a set or path differs from the plain
// one; that equals no table entry, so one comparison per block size covers them all.
TEST_P(LineScannerTest, SplitsLinesAtEveryBlockSize) {
  const Case& c = GetParam();
  EXPECT_EQ(referenceLines(c.text), c.lines) << "the reference model disagrees with the table";
  EXPECT_EQ(referenceLines(c.text, true), c.linesWithLineFeedEnds)
      << "the reference model disagrees with the table";
  // Size 1 puts every "\r\n" across two feeds, 63 to 65 lie around the 64-byte search block, and
  // 128 KiB takes each text in one feed but the 300005-byte one, which needs three.
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{63}, std::size_t{64},
                            std::size_t{65}, std::size_t{128 * 1024}}) {
    EXPECT_EQ(scanLines(c.text, block), c.lines) << "block size " << block;
    EXPECT_EQ(scanLines(c.text, block, true), c.linesWithLineFeedEnds)
        << "block size " << block << ", line feeds end lines";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LineScannerTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineScannerRandom, AgreesWithTheByteByByteModel) {
  std::mt19937 random(12345);
  const char alphabet[] = {'\r', '\n', '\f', 'x', 'x', 'x', ' ', '\x1a'};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 700);
    // Ctrl-Z is kept rare so that most texts are read far.
    for (int i = 0; i < length; ++i) {
      // Ctrl-Z is the last of the eight characters and can be picked just when the divisor is 8,
      // about 1 draw in 50, and then 1 time in 8: roughly once in 400 characters.
      const std::size_t pick = random() % (random() % 50 == 0 ? 8 : 7);
      text += alphabet[pick];
    }
    // Long runs without line ends put form feeds near and past character 255.
    if (round % 5 == 0) text.insert(0, std::string(random() % 400, 'a'));
    // The + 1 lets the run land at the very end and keeps the divisor above 0 when text is empty.
    if (round % 7 == 0)
      text.insert(random() % (text.size() + 1), std::string(200 + random() % 100, 'b'));
    for (const bool lineFeedsEndLines : {false, true}) {
      const std::string expected = referenceLines(text, lineFeedsEndLines);
      for (std::size_t block :
           {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{100}, std::size_t{4096}}) {
        ASSERT_EQ(scanLines(text, block, lineFeedsEndLines), expected)
            << "round " << round << ", block " << block << ", line feeds end lines "
            << lineFeedsEndLines;
      }
    }
  }
}

TEST(LineScannerLongRun, CountsLinesLongAfterTheLastFormFeed) {
  // Form feeds far apart, so that the line starts are looked back for across counted blocks.
  std::string text;
  // One sentence line is 63 bytes with its "\r\n", so 59 of them put 3717 bytes between form feed
  // lines. The x's move the form feed by one place per page, up to character 50, well inside the
  // 255 that count; the y's after it stretch the line, to 297 bytes on the last page.
  for (int page = 0; page < 50; ++page) {
    text += repeat("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed.\r\n", 59);
    text += std::string(page % 64, 'x') + "\f" + std::string(page * 5, 'y') + "\r\n";
  }
  EXPECT_EQ(scanLines(text, 4096), referenceLines(text));
  EXPECT_EQ(scanLines(text, 4096, true), referenceLines(text, true));
}

TEST(BlockMasks, EverySearchFindsTheBytesOfTheByteByByteLook) {
  std::mt19937 random(99);
  const std::uint8_t interesting[] = {'\r', '\n', '\f', 0x1a, 0x00, 0x80, 0xff, 'x'};
  std::vector<std::uint8_t> bytes(64);
  for (int round = 0; round < 2000; ++round) {
    for (std::uint8_t& b : bytes) {
      // Every third round takes arbitrary bytes. The others draw from the first 4 to 8 entries of
      // interesting, never past its end; with 4, each byte is one of the searched values and the
      // hits are dense.
      b = round % 3 == 0 ? static_cast<std::uint8_t>(random())
                         : interesting[random() % (round % 2 == 0 ? 8 : 4 + round % 5)];
    }
    for (const InstructionSet set : availableInstructionSets()) {
      const BlockProbe probe = blockProbeOf(set);
      for (const std::uint8_t value : {'\r', '\n', '\f', '\x1a'}) {
        ASSERT_EQ(probe.mask(bytes.data(), value), referenceMask(bytes.data(), value))
            << nameOf(set) << ", round " << round << ", value " << int{value};
      }
      for (const ByteQuery query : kByteQueries) {
        std::uint64_t any = 0;
        for (const std::uint8_t value : bytesOf(query))
          any |= referenceMask(bytes.data(), value);
        ASSERT_EQ(probe.holdsAny(bytes.data(), query), any != 0)
            << nameOf(set) << ", round " << round << ", query " << static_cast<int>(query);
        if (askedEither(query)) {
          ASSERT_EQ(probe.holdsEither(bytes.data(), query), any != 0)
              << nameOf(set) << ", round " << round << ", query " << static_cast<int>(query);
        }
      }
    }
  }
}

// One byte of a value among the bytes that a search by byte lanes takes for it when it lets a
// borrow or a top bit cross into a neighbour: the value with bit 0 or bit 7 turned, and 0, at
// every place of the block, the ends of its words among them. (None of these neighbours is
// another value of the same query.)
TEST(BlockMasks, OneValueAmongItsNeighboursIsFoundAtEveryPlace) {
  for (const InstructionSet set : availableInstructionSets()) {
    const BlockProbe probe = blockProbeOf(set);
    for (const ByteQuery query : kByteQueries) {
      for (const std::uint8_t value : bytesOf(query)) {
        // For '\r', 0x0d, the neighbours are 0x0c, 0x8d, 0x00 and 0x8c. The first is '\f', so a
        // query that held both would fail the check on the block without the value.
        const std::uint8_t near[] = {static_cast<std::uint8_t>(value ^ 0x01),
                                     static_cast<std::uint8_t>(value ^ 0x80), 0x00,
                                     static_cast<std::uint8_t>(value ^ 0x81)};
        std::vector<std::uint8_t> without(64);
        for (std::size_t i = 0; i < without.size(); ++i)
          without[i] = near[i % 4];
        ASSERT_FALSE(probe.holdsAny(without.data(), query)) << nameOf(set) << ", " << int{value};
        ASSERT_EQ(probe.mask(without.data(), value), 0U) << nameOf(set) << ", " << int{value};
        for (int place = 0; place < 64; ++place) {
          std::vector<std::uint8_t> bytes = without;
          bytes[static_cast<std::size_t>(place)] = value;
          // The whole mask is compared, so a false bit beside the right one fails too. At place 63
          // just the top bit may be set, which is why the 1 is 64 bits wide before the shift.
          ASSERT_EQ(probe.mask(bytes.data(), value), std::uint64_t{1} << place)
              << nameOf(set) << ", value " << int{value} << ", place " << place;
          ASSERT_TRUE(probe.holdsAny(bytes.data(), query))
              << nameOf(set) << ", value " << int{value} << ", place " << place;
          if (askedEither(query)) {
            ASSERT_TRUE(probe.holdsEither(bytes.data(), query))
                << nameOf(set) << ", value " << int{value} << ", place " << place;
          }
        }
      }
    }
  }
}

TEST(BlockMasks, EveryTallyCountsLikeTheByteByByteLook) {
  std::mt19937 random(5);
  for (const InstructionSet set : availableInstructionSets()) {
    const BlockProbe probe = blockProbeOf(set);
    // tallyBlocks is the most blocks one tally call may be given; the cap of 200 keeps the buffer
    // at 12800 bytes or less.
    const int blocks = std::min(probe.tallyBlocks, 200);
    // Every byte the value, as often as a tally may be added to: each lane at its fullest.
    std::vector<std::uint8_t> bytes(64 * static_cast<std::size_t>(blocks), '\r');
    EXPECT_EQ(probe.tally(bytes.data(), blocks, '\r'), bytes.size()) << nameOf(set);
    for (int round = 0; round < 50; ++round) {
      std::uint64_t want = 0;
      for (std::uint8_t& b : bytes) {
        b = random() % 3 == 0 ? '\r' : static_cast<std::uint8_t>(random());
        want += b == '\r';
      }
      ASSERT_EQ(probe.tally(bytes.data(), blocks, '\r'), want)
          << nameOf(set) << ", round " << round;
    }
  }
}

TEST(BlockMasks, LineFeedsAfterNoCarriageReturnTallyLikeTheByteByByteLook) {
  std::mt19937 random(6);
  const char alphabet[] = {'\r', '\n', '\n', 'x'};
  for (const InstructionSet set : availableInstructionSets()) {
    const BlockProbe probe = blockProbeOf(set);
    const int blocks = std::min(probe.tallyBlocks, 200);
    // A byte before the blocks, then the blocks.
    std::vector<std::uint8_t> bytes(1 + 64 * static_cast<std::size_t>(blocks), '\n');
    // Byte 0 is there only as the predecessor of byte 1 and isn't counted itself, hence the size
    // less 1; bytes.data() points at it, one before the first block.
    EXPECT_EQ(probe.tallyUnlessAfter(bytes.data(), blocks, '\n', '\r'), bytes.size() - 1)
        << nameOf(set);
    for (int round = 0; round < 50; ++round) {
      for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>(alphabet[random() % 4]);
      std::uint64_t want = 0;
      // Starts at 1 for the same reason. Where the blocks hold "\r\n\nx", the first line feed
      // follows a '\r' and drops out, and the second counts.
      for (std::size_t i = 1; i < bytes.size(); ++i)
        want += bytes[i] == '\n' && bytes[i - 1] != '\r';
      ASSERT_EQ(probe.tallyUnlessAfter(bytes.data(), blocks, '\n', '\r'), want)
          << nameOf(set) << ", round " << round;
    }
  }
}

}  // namespace
