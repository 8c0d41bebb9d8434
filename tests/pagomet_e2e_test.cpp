// pagomet end to end: page lengths, sub-totals, totals, plurals, the help and exit codes.
#include <gtest/gtest.h>

#include "banners.h"
#include "e2e_harness.h"

namespace e2e {
namespace {

// Runs pagomet on small files made for each case and holds the complete output and the exit code
// against what is written out here. One parameterised test does the running, and the tables below
// feed it, grouped by help, totals, page lengths, counting, and line ends and UTF-16 under /U. The
// constants and small builders before each table make the file contents and the repeated parts of
// the expected text. Expected reports stand in the reverse of argument order, because the program
// works from the last argument to the first; keep that in mind when adding a case.
const std::string kHelp = lines({
    "Purpose:   Counts the number of pages text files will take up when",
    "           printed.",
    "",
    "Format:    PAGOMET [/S] filespec [[filespec ...] [/lines]] ...",
    "",
    "Type:      Internal   External",
    "                        ***",
    "",
    "Remarks:   \"Filespec\" refers to one or more files whose length you",
    "           want to calculate.  All files specified must be ordinary",
    "           ASCII text files (as opposed to files from a word",
    "           processor, for example).  \"Lines\" refers to the number of",
    "           lines that can fit on a page.  The default is 66 because",
    "           most printers can fit 66 lines on a page.  However, some",
    "           laser printers can only fit 60 lines per page, so be sure",
    "           to specify the correct number of lines for your printer.",
    "           Both \"filespec\" and \"lines\" can be specified more than once",
    "           on the command line.  Any \"lines\" parameter refers to all",
    "           filespecs that precede it up to the last \"lines\" parameter.",
    "           If you include the \"/S\" parameter on the command line, page",
    "           subtotals will be printed after every page-length change.",
    "           Calling PAGOMET without any parameters brings up this page.",
    "",
    "Examples:  PAGOMET MYFILE.TXT",
    "           PAGOMET C:\\TEXT\\*.DOC",
    "           PAGOMET CHAPTER1.ASC /88",
    "           PAGOMET MYFILE.TXT C:\\TEXT\\*.DOC /66",
    "                   CHAPTER1.ASC /88",
    "           PAGOMET | MORE",
    "           PAGOMET > LPT1:",
    "           PAGOMET A:CHAPT???.* /60 A:CHAP???.* /80 /S > RESULTS.TXT",
    "",
    "",
    "SEND ALL QUESTIONS AND COMMENTS ABOUT PAGOMET TO:",
    "The margineer and pagomet project (README.md in its source tree)",
    "Its issue tracker, where every question and problem is read",
    "Report the command line, the file counted and the output seen",
    "",
});

// Each line ends in CR LF, which counts as one line end, so at ordinary lengths the page count is
// n divided by the page length, rounded up. 250 lines at 60 fill four pages with 240 and leave 10
// for a fifth. An n one past a multiple, such as 133 at 66, shows an error of one line that a
// round number would hide. The zero, negative and 32767 lengths in the PageLength table do not
// follow this division.
std::string textLines(int n) {
  return repeat("Some line of text.\r\n", n);
}

// C.TXT takes 1 page and B.TXT 3 at 66 lines; A.TXT 5 at 60.
const std::vector<Fixture> kExample = {
    {"A.TXT", textLines(250)}, {"B.TXT", textLines(140)}, {"C.TXT", textLines(10)}};

// The parentheses matter: with braces, 70 and '-' would be taken as a list of two characters
// instead of a count and a fill.
const std::string kDashes(70, '-');

// Needs no members, since what differs between runs is in the Case that GetParam returns. Every
// table below names this class, so they all share the single test body. Each instantiation needs a
// prefix of its own; the prefix also keeps apart cases that bear the same name in two tables, such
// as NothingAfterCtrlZ.
class PagometTest : public testing::TestWithParam<Case> {};

// Runs once for each Case of each table. A new situation is therefore added as a table row, not as
// another test body.
TEST_P(PagometTest, Runs) {
  expectCase(programPath("pagomet"), GetParam());
}

// No argument, a blank one and --help each end in the banner and the help with exit code 0. Being
// without a filespec is not enough for that: /U alone, in the LinuxLineEnds table, gives an error
// line and exit code 1.
INSTANTIATE_TEST_SUITE_P(
    Help, PagometTest,
    testing::Values(Case{"NoArguments", {}, {}, kPagometBanner + kHelp, 0},
                    Case{"BlankArguments",
                         {"  "},
                         {},
                         kPagometBanner + kHelp,
                         0,
                         {.systems = Systems::linuxOnly}},
                    Case{"HelpAlone", {"--help"}, {}, kPagometBanner + kHelp, 0}),
    CaseName());

// Arguments count from the right: in A.TXT /60 B.TXT C.TXT, files C and B get the default 66, then
// /60 holds for A, and 1 + 3 + 5 makes the total of 9. /S works in any position and turns Total
// into Grand Total. A length change after a file closes a block, so /60 /70 between C.TXT and
// B.TXT gives blocks for 66, for 70 with no files, and for 60. A single file gets a total only
// with /S. An error suppresses totals and gives exit code 1; the mode 0 file needs an unprivileged
// run because root could read it.
INSTANTIATE_TEST_SUITE_P(
    Totals, PagometTest,
    testing::Values(
        Case{
            "WorkedExampleWithSubTotals",
            {"A.TXT", "/60", "B.TXT", "C.TXT", "/S"},
            kExample,
            kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long.",
                                    "With 66 lines per page, B.TXT is 3 pages long.", "",
                                    "* Sub-total: 4 pages for 2 files with 66 lines per page. *",
                                    "", "With 60 lines per page, A.TXT is 5 pages long.", "",
                                    "* Sub-total: 5 pages for 1 file with 60 lines per page. *", "",
                                    kDashes, "", "*** Grand Total:  9 pages for 3 files. ***"}),
            0},
        Case{"WorkedExampleWithoutSubTotals",
             {"A.TXT", "/60", "B.TXT", "C.TXT"},
             kExample,
             kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long.",
                                     "With 66 lines per page, B.TXT is 3 pages long.",
                                     "With 60 lines per page, A.TXT is 5 pages long.", "", kDashes,
                                     "", "*** Total:  9 pages for 3 files. ***"}),
             0},
        Case{"OneFileNoTotal",
             {"B.TXT"},
             kExample,
             kPagometBanner + lines({"With 66 lines per page, B.TXT is 3 pages long."}),
             0},
        Case{"OneFileWithSubTotals",
             {"/s", "C.TXT"},
             kExample,
             kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long.", "",
                                     "* Sub-total: 1 page for 1 file with 66 lines per page. *", "",
                                     kDashes, "", "*** Grand Total:  1 page for 1 file. ***"}),
             0},
        Case{"EmptyFileHasNoPages",
             {"E.TXT", "C.TXT"},
             {{"E.TXT", ""}, {"C.TXT", "x\r\n\f\r\n"}},
             kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long.",
                                     "With 66 lines per page, E.TXT is 0 pages long.", "", kDashes,
                                     "", "*** Total:  1 page for 2 files. ***"}),
             0},
        Case{"ChangeBeforeAnyFilePrintsNoBlock",
             {"C.TXT", "/60", "/S"},
             kExample,
             kPagometBanner + lines({"With 60 lines per page, C.TXT is 1 page long.", "",
                                     "* Sub-total: 1 page for 1 file with 60 lines per page. *", "",
                                     kDashes, "", "*** Grand Total:  1 page for 1 file. ***"}),
             0},
        Case{"NeighbouringChangesGiveAnEmptyBlock",
             {"C.TXT", "/60", "/70", "B.TXT", "/S"},
             kExample,
             kPagometBanner +
                 lines({"With 66 lines per page, B.TXT is 3 pages long.", "",
                        "* Sub-total: 3 pages for 1 file with 66 lines per page. *", "", "",
                        "* Sub-total: 0 pages for 0 files with 70 lines per page. *", "",
                        "With 60 lines per page, C.TXT is 1 page long.", "",
                        "* Sub-total: 1 page for 1 file with 60 lines per page. *", "", kDashes, "",
                        "*** Grand Total:  4 pages for 2 files. ***"}),
             0},
        Case{"UnreadableFileEndsTheRunWithoutTotals",
             {"B.TXT", "C.TXT", "/S"},
             {{"B.TXT", textLines(5), 0}, {"C.TXT", textLines(5)}},
             kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long.",
                                     "E r r o r -- File \"B.TXT\" cannot be read!"}),
             1,
             {.unprivileged = true}},
        Case{"NoTotalAfterAnError",
             {"NOSUCH.TXT", "C.TXT", "/S"},
             kExample,
             kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long.",
                                     "E r r o r -- File \"NOSUCH.TXT\" not found!"}),
             1}),
    CaseName());

// A length keeps its low 16 bits, read as signed: 65602 is 65536 + 66, so nothing changes and no
// block closes; 32768 becomes -32768; -2147483647 becomes 1. Values beyond 32 bits, like malformed
// ones, leave 66 in force. Hexadecimal $3c is 60. At length 1, ten lines take 10 pages, but at 0
// or below the first line is already over the limit, which gives 11. At 32767 the expected count
// stays 1 even for 40000 lines, as no signed 16-bit number is greater than 32767.
INSTANTIATE_TEST_SUITE_P(
    PageLength, PagometTest,
    testing::Values(
        Case{"SubTotalSwitchMustBeExact",
             {"C.TXT", "/S2", "/SS", "/S/"},
             kExample,
             kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long."}),
             0},
        Case{"MalformedLengthsChangeNothing",
             {"C.TXT", "/", "/x", "/60x", "/+", "/$"},
             kExample,
             kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long."}),
             0},
        Case{"SignedHexAndLeadingZeroForms",
             {"A.TXT", "/+60", "B.TXT", "/060", "C.TXT", "/$3c"},
             kExample,
             kPagometBanner + lines({"With 60 lines per page, C.TXT is 1 page long.",
                                     "With 60 lines per page, B.TXT is 3 pages long.",
                                     "With 60 lines per page, A.TXT is 5 pages long.", "", kDashes,
                                     "", "*** Total:  9 pages for 3 files. ***"}),
             0},
        Case{
            "LowSixteenBitsUnchangedPrintsNothing",
            {"C.TXT", "/65602", "B.TXT", "/S"},
            kExample,
            kPagometBanner + lines({"With 66 lines per page, B.TXT is 3 pages long.",
                                    "With 66 lines per page, C.TXT is 1 page long.", "",
                                    "* Sub-total: 4 pages for 2 files with 66 lines per page. *",
                                    "", kDashes, "", "*** Grand Total:  4 pages for 2 files. ***"}),
            0},
        Case{"WrapsToNegative",
             {"C.TXT", "/32768"},
             kExample,
             kPagometBanner + lines({"With -32768 lines per page, C.TXT is 11 pages long."}),
             0},
        Case{"ZeroLengthEveryLineEndsAPage",
             {"C.TXT", "/0"},
             kExample,
             kPagometBanner + lines({"With 0 lines per page, C.TXT is 11 pages long."}),
             0},
        Case{"MinusLargestGivesOne",
             {"C.TXT", "/-2147483647"},
             kExample,
             kPagometBanner + lines({"With 1 lines per page, C.TXT is 10 pages long."}),
             0},
        Case{"TooLargeIsAFailure",
             {"C.TXT", "/2147483648", "/$100000000"},
             kExample,
             kPagometBanner + lines({"With 66 lines per page, C.TXT is 1 page long."}),
             0},
        Case{"OverflowedLineStartsTheNextPage",
             {"L.TXT"},
             {{"L.TXT", textLines(133)}},
             kPagometBanner + lines({"With 66 lines per page, L.TXT is 3 pages long."}),
             0},
        Case{"LongestPageLength",
             {"L.TXT", "/32767"},
             {{"L.TXT", textLines(40000)}},
             kPagometBanner + lines({"With 32767 lines per page, L.TXT is 1 page long."}),
             0}),
    CaseName());

// Without /U a carriage return ends a line, alone or before a line feed, but a lone line feed does
// not. MixedLineEnds has 22 times 3 lines plus an unended d, which makes 67 and so a second page.
// A line with a form feed is the last of its page, hence 33000 such lines give 33000 pages, more
// than a signed 16-bit count could hold. In W.TXT the form feed is character 280, past the 255
// that are looked at; were it seen, x would open a second page. The 66 lines before Ctrl-Z fill
// one page exactly, so one line more would show.
INSTANTIATE_TEST_SUITE_P(
    Counting, PagometTest,
    testing::Values(
        Case{"FormFeedLinesDoNotWrapSixteenBits",
             {"F.TXT"},
             {{"F.TXT", repeat("\f\r\n", 33000)}},
             kPagometBanner + lines({"With 66 lines per page, F.TXT is 33000 pages long."}),
             0},
        Case{"MixedLineEnds",
             {"M.TXT"},
             {{"M.TXT", repeat("a\r\nb\rc\r\n", 22) + "d"}},
             kPagometBanner + lines({"With 66 lines per page, M.TXT is 2 pages long."}),
             0},
        Case{"LineFeedsAloneMakeOneLine",
             {"U.TXT"},
             {{"U.TXT", repeat("unix line\n", 500)}},
             kPagometBanner + lines({"With 66 lines per page, U.TXT is 1 page long."}),
             0},
        Case{"NothingAfterCtrlZ",
             {"Z.TXT"},
             {{"Z.TXT", textLines(66) + "\x1a" + textLines(500)}},
             kPagometBanner + lines({"With 66 lines per page, Z.TXT is 1 page long."}),
             0},
        Case{"CtrlZFirstCountsNothing",
             {"Z.TXT"},
             {{"Z.TXT", "\x1a" + textLines(5)}},
             kPagometBanner + lines({"With 66 lines per page, Z.TXT is 0 pages long."}),
             0},
        Case{"FormFeedPastCharacter255IsNotSeen",
             {"W.TXT"},
             {{"W.TXT", std::string(279, 'w') + "\f" + std::string(20, 'w') + "\r\nx\r\n"}},
             kPagometBanner + lines({"With 66 lines per page, W.TXT is 1 page long."}),
             0},
        Case{"NothingCarriesOverBetweenFiles",
             {"E.TXT", "F.TXT"},
             {{"E.TXT", ""}, {"F.TXT", "text\r\n\f\r\n"}},
             kPagometBanner + lines({"With 66 lines per page, F.TXT is 1 page long.",
                                     "With 66 lines per page, E.TXT is 0 pages long.", "", kDashes,
                                     "", "*** Total:  1 page for 2 files. ***"}),
             0}),
    CaseName());

// /U: a lone line feed ends a line too, for the whole run, wherever it stands.
std::string linuxLines(int n) {
  // The same n gives different results with and without /U: 674 of these lines are 11 pages with
  // it, as 660 fill ten, but a single line and 1 page without it.
  return repeat("A line of Linux text.\n", n);
}

// /U holds for files on both sides of it and is not a length change: A.TXT and B.TXT both count by
// line feeds, and only /60 closes a block. 121 lines at 60 make 3 pages, and 67 at 66 make 2. In
// M.TXT, 22 times 3 lines plus d are 67 lines, so all three kinds of line end must count to reach
// page 2. In the 255-character case the first form feed is dropped but the one after x counts,
// giving 2 pages; 3 would mean that both were seen, 1 that the dropping went on past the line
// feed.
INSTANTIATE_TEST_SUITE_P(
    LinuxLineEnds, PagometTest,
    testing::Values(
        Case{"LoneLineFeedsEndLines",
             {"/U", "GPL.TXT"},
             {{"GPL.TXT", linuxLines(674)}},
             kPagometBanner + lines({"With 66 lines per page, GPL.TXT is 11 pages long."}),
             0},
        Case{"LowerCaseAtTheEnd",
             {"GPL.TXT", "/u"},
             {{"GPL.TXT", linuxLines(674)}},
             kPagometBanner + lines({"With 66 lines per page, GPL.TXT is 11 pages long."}),
             0},
        Case{"OnlyTheExactSwitch",
             {"GPL.TXT", "/U2", "/UU", "/u/"},
             {{"GPL.TXT", linuxLines(674)}},
             kPagometBanner + lines({"With 66 lines per page, GPL.TXT is 1 page long."}),
             0},
        Case{
            "HoldsForEveryFileAndChangesNoPageLength",
            {"A.TXT", "/U", "/60", "B.TXT", "/S"},
            {{"A.TXT", linuxLines(121)}, {"B.TXT", linuxLines(67)}},
            kPagometBanner + lines({"With 66 lines per page, B.TXT is 2 pages long.", "",
                                    "* Sub-total: 2 pages for 1 file with 66 lines per page. *", "",
                                    "With 60 lines per page, A.TXT is 3 pages long.", "",
                                    "* Sub-total: 3 pages for 1 file with 60 lines per page. *", "",
                                    kDashes, "", "*** Grand Total:  5 pages for 2 files. ***"}),
            0},
        Case{"AloneIsNoFilespec",
             {"/U"},
             {},
             kPagometBanner + lines({"E r r o r -- You must specify a filespec!"}),
             1},
        Case{"CarriageReturnsStillEndLines",
             {"/U", "M.TXT"},
             {{"M.TXT", repeat("a\r\nb\rc\n", 22) + "d"}},
             kPagometBanner + lines({"With 66 lines per page, M.TXT is 2 pages long."}),
             0},
        Case{"FormFeedAfterALoneLineFeed",
             {"/U", "F.TXT"},
             {{"F.TXT", "a\n\fb\nc\n"}},
             kPagometBanner + lines({"With 66 lines per page, F.TXT is 2 pages long."}),
             0},
        Case{"FormFeedPastCharacter255IsDroppedUpToALineFeed",
             {"/U", "W.TXT"},
             {{"W.TXT", std::string(279, 'w') + "\f" + std::string(20, 'w') + "\nx\n\fy\nz\n"}},
             kPagometBanner + lines({"With 66 lines per page, W.TXT is 2 pages long."}),
             0},
        Case{"NothingAfterCtrlZ",
             {"/U", "Z.TXT"},
             {{"Z.TXT", linuxLines(66) + "\x1a" + linuxLines(500)}},
             kPagometBanner + lines({"With 66 lines per page, Z.TXT is 1 page long."}),
             0}),
    CaseName());

// /U: text that begins with a UTF-16 byte order mark is counted by its code units.
std::string utf16(std::u16string_view text, bool bigEndian) {
  // The byte order mark comes first even when text is empty. Its order must match that of the
  // units below, or each unit would be read with its bytes swapped.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Goes by code unit, not by character, so a surrogate pair passes through as two units.
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // Built from a list of two characters so that zero bytes survive: a little-endian line feed is
    // 0A 00, and a C string would end at the 00.
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

// The 16-bit counterpart of repeat, for text that utf16 then turns into bytes. An n of zero or
// less gives an empty string.
std::u16string repeat16(std::u16string_view s, int n) {
  std::u16string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// Line ends, form feeds and Ctrl-Z must be recognised as whole units. U+0D0A, U+0A0D and U+0C0D
// are made of the bytes of line ends and form feeds, yet 300 of them and one CR LF are a single
// line. 100 CR LF lines give 2 pages; 4 would mean that CR and LF each ended a line. The limit of
// 255 counts units, not bytes: a form feed at unit 251 ends the page although it lies past byte
// 500, and one at unit 261 is dropped. Without /U the mark has no effect, and 67 lone line feeds
// stay one line.
INSTANTIATE_TEST_SUITE_P(
    Utf16Text, PagometTest,
    testing::Values(Case{"LittleEndianCarriageReturnLineFeedIsOneLineEnd",
                         {"/U", "N.TXT"},
                         {{"N.TXT", utf16(repeat16(u"Some line of text.\r\n", 100), false)}},
                         kPagometBanner + lines({"With 66 lines per page, N.TXT is 2 pages long."}),
                         0},
                    Case{"BigEndian",
                         {"N.TXT", "/U"},
                         {{"N.TXT", utf16(repeat16(u"日本語のテキスト\r\n", 133), true)}},
                         kPagometBanner + lines({"With 66 lines per page, N.TXT is 3 pages long."}),
                         0},
                    Case{"LoneLineFeedsEndLines",
                         {"/U", "L.TXT"},
                         {{"L.TXT", utf16(repeat16(u"a\n", 67), false)}},
                         kPagometBanner + lines({"With 66 lines per page, L.TXT is 2 pages long."}),
                         0},
                    Case{"WithoutTheSwitchBytesAsBefore",
                         {"L.TXT"},
                         {{"L.TXT", utf16(repeat16(u"a\n", 67), false)}},
                         kPagometBanner + lines({"With 66 lines per page, L.TXT is 1 page long."}),
                         0},
                    Case{"UnitsHoldingLineEndBytesAreCharacters",
                         {"/U", "M.TXT"},
                         {{"M.TXT", utf16(repeat16(u"\u0D0A\u0A0D\u0C0D", 100) + u"\r\n", false)}},
                         kPagometBanner + lines({"With 66 lines per page, M.TXT is 1 page long."}),
                         0},
                    Case{"FormFeedUnit",
                         {"/U", "F.TXT"},
                         {{"F.TXT", utf16(u"a\r\n\fb\r\nc\r\n", true)}},
                         kPagometBanner + lines({"With 66 lines per page, F.TXT is 2 pages long."}),
                         0},
                    Case{"FormFeedAmongTheFirst255UnitsCounts",
                         {"/U", "W.TXT"},
                         {{"W.TXT", utf16(std::u16string(250, u'w') + u"\f\r\nx\r\n", false)}},
                         kPagometBanner + lines({"With 66 lines per page, W.TXT is 2 pages long."}),
                         0},
                    Case{"FormFeedPastUnit255IsDropped",
                         {"/U", "W.TXT"},
                         {{"W.TXT", utf16(std::u16string(260, u'w') + u"\f\r\nx\r\n", false)}},
                         kPagometBanner + lines({"With 66 lines per page, W.TXT is 1 page long."}),
                         0},
                    Case{"NothingAfterCtrlZUnit",
                         {"/U", "Z.TXT"},
                         {{"Z.TXT",
                           utf16(repeat16(u"line\r\n", 66) + u"\x1A" + repeat16(u"line\r\n", 500),
                                 false)}},
                         kPagometBanner + lines({"With 66 lines per page, Z.TXT is 1 page long."}),
                         0},
                    Case{"MarkAloneHasNoLine",
                         {"/U", "E.TXT"},
                         {{"E.TXT", "\xFF\xFE"}},
                         kPagometBanner + lines({"With 66 lines per page, E.TXT is 0 pages long."}),
                         0},
                    Case{"Utf8Unchanged",
                         {"/U", "J.TXT"},
                         {{"J.TXT", "\xEF\xBB\xBF" + repeat("日本語のテキスト\r\n", 67)}},
                         kPagometBanner + lines({"With 66 lines per page, J.TXT is 2 pages long."}),
                         0}),
    CaseName());

}  // namespace
}  // namespace e2e
