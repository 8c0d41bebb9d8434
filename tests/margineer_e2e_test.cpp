// margineer end to end: settings, the scan, the report, the warnings, the help and exit codes.
#include <gtest/gtest.h>

#include "banners.h"
#include "e2e_harness.h"

namespace e2e {
namespace {

// The whole screen shown when no file is asked for, one string per output line, so a changed space
// or blank line in the program's text must be matched here. The Help cases expect it right after
// the banner with exit code 0, and NoArgumentsStillShowTheHelp expects it even while text waits on
// a pipe. It describes /W, /P and /V alone: /U, /? and the `-` filespec are accepted by the
// program and tested below although this text does not mention them.
const std::string kHelp = lines({
    "Purpose:   Measure the width in characters of an ASCII text file.",
    "",
    "Format:    MARGINEER filespec [[/W#][/P#] [filespec]]... [/V#]",
    "",
    "Type:      Internal   External",
    "                        ***",
    "",
    "Remarks:   /W# specifies the width of the printable page in inches",
    "           (default:  /W8.0).  /W# may be set more than once on the command",
    "           line.  /W# refers to all the files to the LEFT of it.",
    "",
    "           /P# specifies the current print pitch as measured in characters",
    "           per inch (default:  /P10.0).  /P# may be set more than once on",
    "           the command line.  /P# refers to all the files to the LEFT of",
    "           it.",
    "",
    "           /V# sets the verbosity of MARGINEER's output (default:  /V1).  #",
    "           must be between 0 (least verbose) and 3 (most verbose).",
    "",
    "Examples:  MARGINEER MYFILE.TXT",
    "           MARGINEER *.TXT /V3",
    "           MARGINEER MANUAL?.DOC /W14.0 MANUAL?.TXT /P16.666",
    "           MARGINEER REPORT*.ASC /W8 REPORT*.DAT /W14",
    "           MARGINEER > LPT1:",
    "",
    "",
    "SEND ALL QUESTIONS AND COMMENTS ABOUT MARGINEER TO:",
    "The margineer and pagomet project (README.md in its source tree)",
    "Its issue tracker, where every question and problem is read",
    "Report the command line, the file measured and the output seen",
});

// Closes each full report, whether the file fits or not. fits and cannotFit append it themselves;
// a case that spells out its report because of a warning section must put it last by hand, after
// one more blank line. The one-line reports of verbosity 0 have no rule.
const std::string kRule = std::string(79, '-');

// A text whose longest line is `columns` wide, in CR LF lines.
std::string textOfWidth(int columns) {
  // The one-column second line is there so that a program that kept the last line's width instead
  // of the longest would fail. For 65 columns the text is 65 + 2 bytes and then 3 more, 70 in all.
  // `columns` must not be negative, since the cast would turn it into a huge length. A value of 0
  // would not measure 0 either, because the `y` line is then the longest, so the cases for an
  // empty file pass "" instead.
  return std::string(static_cast<std::size_t>(columns), 'x') + "\r\ny\r\n";
}

// The full report of a file that fits, at verbosity 1.
std::string fits(std::string_view path, std::string_view width, int columns,
                 std::string_view inches, std::string_view pitch, int margin) {
  // Nothing is calculated here: width, inches and pitch arrive as the text the report must show,
  // already rounded, and the margin as a number worked out by the case, so a mistake in the
  // program's arithmetic cannot be repeated in the expectation. For 65 columns at 10 per inch on 8
  // inches the case passes "6.5", "10.00" and (80 - 65) / 2 = 7.5, rounded to 8. The path is
  // copied into a string first because a string_view cannot be joined to a literal with +.
  const std::string p(path);
  return lines({"", "Carriage width = " + std::string(width) + " inches.", "",
                p + " is " + std::to_string(columns) + " characters wide (" + std::string(inches) +
                    " inches at " + std::string(pitch) + " characters per inch).",
                "",
                "Suggested left margin for " + p + ":  " + std::to_string(margin) + " characters.",
                "", kRule});
}

// The full report of a file that cannot fit, at verbosity 1.
std::string cannotFit(std::string_view path, std::string_view width, int columns,
                      std::string_view inches, std::string_view pitch,
                      std::string_view neededPitch) {
  // `inches` is used twice, since the width the text takes up at the current pitch is also the
  // page width it would need. `neededPitch` is columns divided by carriage width, with two
  // decimals: 81 / 8.0 = 10.125 is expected as "10.13", so an exact half goes up and not to the
  // even digit. A negative width gives a negative pitch, 6 / -3.0 = "-2.00". There is no margin
  // line in this report, and a run whose last report is this one is expected to exit with 255.
  return lines(
      {"", "Carriage width = " + std::string(width) + " inches.", "",
       std::string(path) + " is " + std::to_string(columns) + " characters wide (" +
           std::string(inches) + " inches at " + std::string(pitch) + " characters per inch).",
       "", "WARNING!     Document can't fit on page as specified.", "",
       "Suggestion:  Either increase width of page to " + std::string(inches) + " inches, or",
       "             print with " + std::string(neededPitch) + " or more characters per inch.", "",
       kRule});
}

// margineer's four progress lines for one file at verbosity 3 or more: open, read, close
// and the scan, whose line shows `dots` dots in all (three unless the scan wrote more).
std::string progress(std::string_view path, std::size_t bytesRead, int dots = 3) {
  // `bytesRead` is the number of bytes taken from the file, at most 64000, and not the width or
  // the number of bytes scanned. The dot counts in the cases agree with one dot per bytesRead / 3
  // bytes in whole division, filled up to three: 8 bytes give a step of 2 and 4 dots, 5 bytes a
  // step of 1 and 5 dots, 13 bytes a step of 4 and 3 dots. Below 3 bytes the step would be 0 and
  // just the three filler dots appear. The blank line before these four belongs to the caller, as
  // it depends on the verbosity.
  const std::string p(path);
  return lines(
      {"Opening " + p + "...done.",
       "Reading " + p + "..." + std::to_string(bytesRead) + " bytes read...done.",
       "Closing " + p + "...done.",
       "Finding longest line" + std::string(static_cast<std::size_t>(dots), '.') + "done."});
}

// Heads each line that names a kind of special character in the warning section. The parentheses
// matter here and in the next constant: with braces the compiler would choose the list constructor
// and build a string of two characters, the code 20 and a space.
const std::string kIndent(20, ' ');
// Five columns deeper than the names, for the list of character codes under the low-end and
// high-end kinds. The cases expect such lists from verbosity 3 on; at verbosity 2 the kinds are
// named without them.
const std::string kListIndent(25, ' ');

// Empty because the cases share no state: what differs between them is held in the Case parameter.
// All the groups below are instantiated on this one fixture, and the group prefix keeps their
// names apart, which is why both Report and Progress can have a case called EmptyFile. Within a
// group GoogleTest needs each name to be unique and made of letters, digits and underscores.
class MargineerTest : public testing::TestWithParam<Case> {};

// The single test body, run once per Case, so new behaviour is covered by adding a Case and not
// another test. A Case gives, in this order, its name, the arguments, the files to create, the
// exact output and the exit code, then optional named settings such as the system it applies to or
// what standard input holds. A file is a name and its contents, with an optional permission mode
// as third value, for example 0 for one that cannot be read.
TEST_P(MargineerTest, Runs) {
  expectCase(programPath("margineer"), GetParam());
}

// Help is shown, with exit code 0, for no arguments, for arguments that are blank, and for --help
// or /? on its own. Once a filespec is present /? is ignored wherever it stands, so MYFILE.TXT is
// still measured and its margin of 8 is the exit code. With another switch but no filespec, as in
// /V0 /?, the command is neither a request for help nor a usable one, and the run ends with the
// filespec error and 255.
INSTANTIATE_TEST_SUITE_P(
    Help, MargineerTest,
    testing::Values(Case{"NoArguments", {}, {}, kMargineerBanner + kHelp, 0},
                    Case{"BlankArguments",
                         {" ", "\t"},
                         {},
                         kMargineerBanner + kHelp,
                         0,
                         {.systems = Systems::linuxOnly}},
                    Case{"HelpAlone", {"--help"}, {}, kMargineerBanner + kHelp, 0},
                    Case{"SlashQuestionAlone", {"/?"}, {}, kMargineerBanner + kHelp, 0},
                    Case{"SlashQuestionBesideAFilespecChangesNothing",
                         {"/?", "MYFILE.TXT", "/?"},
                         {{"MYFILE.TXT", textOfWidth(65)}},
                         kMargineerBanner + fits("MYFILE.TXT", "8.0", 65, "6.5", "10.00", 8),
                         8},
                    Case{"SlashQuestionWithAnotherSwitchIsNoFilespec",
                         {"/V0", "/?"},
                         {},
                         kMargineerBanner + lines({"E r r o r -- You must specify a filespec!"}),
                         255}),
    CaseName());

// Arguments are handled from right to left, so a switch affects the filespecs before it and the
// leftmost file is reported last and sets the exit code. In ModifiersApplyToTheLeft B.TXT sees
// only /P12, (8 * 12 - 90) / 2 = 3, while A.TXT sees /W10 too, (10 * 12 - 100) / 2 = 10, the exit
// code. The files of one wildcard still come in ascending order on Linux. A margin of 2.5 rounds
// to 3, and a margin of 300 leaves 300 - 256 = 44 as exit code.
INSTANTIATE_TEST_SUITE_P(
    Report, MargineerTest,
    testing::Values(Case{"Defaults",
                         {"MYFILE.TXT"},
                         {{"MYFILE.TXT", textOfWidth(65)}},
                         kMargineerBanner + fits("MYFILE.TXT", "8.0", 65, "6.5", "10.00", 8),
                         8},
                    Case{"ExactlyFits",
                         {"A.TXT"},
                         {{"A.TXT", textOfWidth(80)}},
                         kMargineerBanner + fits("A.TXT", "8.0", 80, "8.0", "10.00", 0),
                         0},
                    Case{"OneColumnTooWide",
                         {"A.TXT"},
                         {{"A.TXT", textOfWidth(81)}},
                         kMargineerBanner + cannotFit("A.TXT", "8.0", 81, "8.1", "10.00", "10.13"),
                         255},
                    Case{"HalfRoundsAwayFromZero",
                         {"A.TXT"},
                         {{"A.TXT", textOfWidth(75)}},
                         kMargineerBanner + fits("A.TXT", "8.0", 75, "7.5", "10.00", 3),
                         3},
                    Case{"EmptyFile",
                         {"E.TXT"},
                         {{"E.TXT", ""}},
                         kMargineerBanner + fits("E.TXT", "8.0", 0, "0.0", "10.00", 40),
                         40},
                    Case{"ExitCodeKeepsLowEightBits",
                         {"E.TXT", "/W60"},
                         {{"E.TXT", ""}},
                         kMargineerBanner + fits("E.TXT", "60.0", 0, "0.0", "10.00", 300),
                         44},
                    Case{"WidthAndPitchShown",
                         {"A.TXT", "/W14", "/P16.666"},
                         {{"A.TXT", textOfWidth(100)}},
                         kMargineerBanner + fits("A.TXT", "14.0", 100, "6.0", "16.67", 67),
                         67},
                    Case{"LastFileReportedGivesTheExitCode",
                         {"A.TXT", "B.TXT"},
                         {{"A.TXT", textOfWidth(70)}, {"B.TXT", textOfWidth(60)}},
                         kMargineerBanner + fits("B.TXT", "8.0", 60, "6.0", "10.00", 10) +
                             fits("A.TXT", "8.0", 70, "7.0", "10.00", 5),
                         5},
                    Case{"CannotFitLastGives255",
                         {"A.TXT", "B.TXT"},
                         {{"A.TXT", textOfWidth(90)}, {"B.TXT", textOfWidth(60)}},
                         kMargineerBanner + fits("B.TXT", "8.0", 60, "6.0", "10.00", 10) +
                             cannotFit("A.TXT", "8.0", 90, "9.0", "10.00", "11.25"),
                         255},
                    Case{"VerbosityZeroOneLineEachBlankLineOnce",
                         {"A.TXT", "B.TXT", "/V0"},
                         {{"A.TXT", textOfWidth(65)}, {"B.TXT", textOfWidth(90)}},
                         kMargineerBanner + lines({"", "B.TXT is 90 characters (9.0 inches) wide.",
                                                   "A.TXT is 65 characters (6.5 inches) wide."}),
                         8},
                    Case{"VerbosityZeroEmptyFile",
                         {"/V0", "E.TXT"},
                         {{"E.TXT", ""}},
                         kMargineerBanner + lines({"", "E.TXT is 0 characters (0.0 inches) wide."}),
                         40},
                    Case{"OverviewRoad",
                         {"MANUAL?.DOC", "/W14.0", "MANUAL?.TXT", "/P16.666"},
                         {{"MANUAL1.TXT", textOfWidth(100)},
                          {"MANUAL2.TXT", textOfWidth(140)},
                          {"MANUAL1.DOC", textOfWidth(200)},
                          {"MANUAL.DOC", textOfWidth(10)}},
                         kMargineerBanner + fits("MANUAL1.TXT", "8.0", 100, "6.0", "16.67", 17) +
                             cannotFit("MANUAL2.TXT", "8.0", 140, "8.4", "16.67", "17.50") +
                             fits("MANUAL.DOC", "14.0", 10, "0.6", "16.67", 112) +
                             fits("MANUAL1.DOC", "14.0", 200, "12.0", "16.67", 17),
                         17,
                         {.systems = Systems::linuxOnly}},
                    // The search's own order, and no `?` that matches nothing, which Wine's
                    // search does not do.
                    Case{"OverviewRoadInSearchOrder",
                         {"MANUAL?.DOC", "/W14.0", "MANUAL?.TXT", "/P16.666"},
                         {{"MANUAL1.TXT", textOfWidth(100)},
                          {"MANUAL2.TXT", textOfWidth(140)},
                          {"MANUAL1.DOC", textOfWidth(200)}},
                         kMargineerBanner + fits("MANUAL1.TXT", "8.0", 100, "6.0", "16.67", 17) +
                             cannotFit("MANUAL2.TXT", "8.0", 140, "8.4", "16.67", "17.50") +
                             fits("MANUAL1.DOC", "14.0", 200, "12.0", "16.67", 17),
                         17,
                         {.systems = Systems::windowsOnly, .anyOrderOnWindows = true}},
                    Case{"ModifiersApplyToTheLeft",
                         {"A.TXT", "/W10", "B.TXT", "/P12"},
                         {{"A.TXT", textOfWidth(100)}, {"B.TXT", textOfWidth(90)}},
                         kMargineerBanner + fits("B.TXT", "8.0", 90, "7.5", "12.00", 3) +
                             fits("A.TXT", "10.0", 100, "8.3", "12.00", 10),
                         10}),
    CaseName());

// A number needs a digit before the point and after it, and nothing behind it; otherwise the
// switch is skipped and the earlier value stays. /W2E38 is skipped as well, while /W1E38 is
// accepted and fails later, in Errors. Verbosity is kept in eight bits: 256 becomes 0 and -252
// becomes 4, but 2147483648 does not fit 32 bits and is ignored. Unlike /W and /P, the last valid
// /V holds for all files. At verbosity 0 nothing is divided by the page width, so a width of zero
// gives a report and no error.
INSTANTIATE_TEST_SUITE_P(
    Switches, MargineerTest,
    testing::Values(
        Case{"ExponentForm",
             {"A.TXT", "/W1E1", "/p1.2e+1"},
             {{"A.TXT", textOfWidth(60)}},
             kMargineerBanner + fits("A.TXT", "10.0", 60, "5.0", "12.00", 30),
             30},
        Case{"MalformedNumbersChangeNothing",
             {"A.TXT", "/W.5", "/W5.", "/W8in", "/W2E38", "/P", "/X5", "/"},
             {{"A.TXT", textOfWidth(60)}},
             kMargineerBanner + fits("A.TXT", "8.0", 60, "6.0", "10.00", 10),
             10},
        Case{"NegativeWidthIsKept",
             {"A.TXT", "/W-3"},
             {{"A.TXT", textOfWidth(6)}},
             kMargineerBanner + cannotFit("A.TXT", "-3.0", 6, "0.6", "10.00", "-2.00"),
             255},
        Case{"MinusZeroIsPlainZeroAndAtLevelZeroNeedsNoDivision",
             {"E.TXT", "/W-0", "/V0"},
             {{"E.TXT", ""}},
             kMargineerBanner + lines({"", "E.TXT is 0 characters (0.0 inches) wide."}),
             0},
        Case{"TinyWidthIsZero",
             {"E.TXT", "/W1E-40", "/V0"},
             {{"E.TXT", textOfWidth(3)}},
             kMargineerBanner + lines({"", "E.TXT is 3 characters (0.3 inches) wide."}),
             255},
        Case{"LastValidVerbosityWinsEverywhere",
             {"A.TXT", "/V0", "B.TXT", "/V3", "/V2x"},
             {{"A.TXT", "ab\r\n"}, {"B.TXT", "abc\r\n"}},
             kMargineerBanner + lines({""}) + progress("B.TXT", 5, 5) +
                 fits("B.TXT", "8.0", 3, "0.3", "10.00", 39) + lines({""}) +
                 progress("A.TXT", 4, 4) + fits("A.TXT", "8.0", 2, "0.2", "10.00", 39),
             39},
        Case{"VerbosityWrapsToEightBits",
             {"E.TXT", "/V256"},
             {{"E.TXT", ""}},
             kMargineerBanner + lines({"", "E.TXT is 0 characters (0.0 inches) wide."}),
             40},
        Case{"VerbosityOutOfRangeIgnored",
             {"/V2", "E.TXT", "/V2147483648", "/Vx", "/V"},
             {{"E.TXT", "a\tb\r\n"}},
             kMargineerBanner +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "E.TXT is 9 characters wide (0.9 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for E.TXT:  36 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "tab characters", "", kRule}),
             36},
        Case{"LevelFourIsThreeWithoutTheBlankLine",
             {"A.TXT", "/V-252"},
             {{"A.TXT", "\x01z"}},
             kMargineerBanner + progress("A.TXT", 2) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "A.TXT is 2 characters wide (0.2 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for A.TXT:  39 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "various low-end (control) characters", kListIndent + "1", "",
                        kRule}),
             39}),
    CaseName());

// At verbosity 3 the blank line comes before each file's progress, where verbosity 0 prints it
// once per run. The Ctrl-Z case reads all 13 bytes but its scan ends at the Ctrl-Z that begins the
// second line, so the eight x's are not measured and the width stays 2. BIG.TXT has 70000 bytes in
// lines of 70; the first 64000 hold 914 whole lines and 20 bytes of the next, which leaves the
// width at 68. A single column gives (80 - 1) / 2 = 39.5, rounded to 40.
INSTANTIATE_TEST_SUITE_P(
    Progress, MargineerTest,
    testing::Values(Case{"EmptyFile",
                         {"E.TXT", "/V3"},
                         {{"E.TXT", ""}},
                         kMargineerBanner + lines({""}) + progress("E.TXT", 0) +
                             fits("E.TXT", "8.0", 0, "0.0", "10.00", 40),
                         40},
                    Case{"EightBytesFourDots",
                         {"E.TXT", "/V3"},
                         {{"E.TXT", "abcdefg\n"}},
                         kMargineerBanner + lines({""}) + progress("E.TXT", 8, 4) +
                             fits("E.TXT", "8.0", 8, "0.8", "10.00", 36),
                         36},
                    Case{"ScanStoppedByCtrlZGetsTheFiller",
                         {"E.TXT", "/V3"},
                         {{"E.TXT",
                           "ab\r\n\x1a"
                           "xxxxxxxx"}},
                         kMargineerBanner + lines({""}) + progress("E.TXT", 13) +
                             fits("E.TXT", "8.0", 2, "0.2", "10.00", 39),
                         39},
                    Case{"OnlyTheFirst64000BytesAreRead",
                         {"BIG.TXT", "/V3"},
                         {{"BIG.TXT", repeat(std::string(68, 'x') + "\r\n", 1000)}},
                         kMargineerBanner + lines({""}) + progress("BIG.TXT", 64000) +
                             fits("BIG.TXT", "8.0", 68, "6.8", "10.00", 6),
                         6},
                    Case{"BlankLineBeforeEveryFileAtThree",
                         {"A.TXT", "B.TXT", "/V3"},
                         {{"A.TXT", "a"}, {"B.TXT", "b"}},
                         kMargineerBanner + lines({""}) + progress("B.TXT", 1) +
                             fits("B.TXT", "8.0", 1, "0.1", "10.00", 40) + lines({""}) +
                             progress("A.TXT", 1) + fits("A.TXT", "8.0", 1, "0.1", "10.00", 40),
                         40}),
    CaseName());

// The kinds are listed in a fixed order and the codes in ascending order, whatever their order in
// the file: \x80\x7f is shown as 127,128. Code 127 has a line of its own and is also in the
// high-end list, whereas tab and escape are named but kept out of the low-end list. A tab moves to
// the next multiple of 8, so a, two controls and a tab reach column 8 and five more characters
// make 13. The NUL case passes a length of 4 because a plain literal would end at its first byte.
INSTANTIATE_TEST_SUITE_P(
    Warnings, MargineerTest,
    testing::Values(
        Case{"PlainTextNoWarning",
             {"A.TXT", "/V3"},
             {{"A.TXT", "abc\r\n"}},
             kMargineerBanner + lines({""}) + progress("A.TXT", 5, 5) +
                 fits("A.TXT", "8.0", 3, "0.3", "10.00", 39),
             39},
        Case{
            "ExampleAtVerbosityTwo",
            {"A.TXT", "/V2"},
            {{"A.TXT", "a\x01\x02\tb\x1b\x7f\xc8\xc9\r\nline\n\x1a"}},
            kMargineerBanner +
                lines({"", "Carriage width = 8.0 inches.", "",
                       "A.TXT is 13 characters wide (1.3 inches at 10.00 characters per inch).", "",
                       "Suggested left margin for A.TXT:  34 characters.", "",
                       "WARNING!     The following appear in the file:",
                       kIndent + "various low-end (control) characters", kIndent + "tab characters",
                       kIndent + "escape codes", kIndent + "\"delete character\" characters",
                       kIndent + "various high-end (graphics) characters", "", kRule}),
            34},
        Case{"ExampleAtVerbosityThreeWithCodeLists",
             {"A.TXT", "/V4"},
             {{"A.TXT", "a\x01\x02\tb\x1b\x7f\xc8\xc9\r\n"}},
             kMargineerBanner + progress("A.TXT", 11) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "A.TXT is 13 characters wide (1.3 inches at 10.00 characters per inch).",
                        "", "Suggested left margin for A.TXT:  34 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "various low-end (control) characters", kListIndent + "1,2",
                        kIndent + "tab characters", kIndent + "escape codes",
                        kIndent + "\"delete character\" characters",
                        kIndent + "various high-end (graphics) characters",
                        kListIndent + "127,200,201", "", kRule}),
             34},
        Case{"NamedCodesAndCarriageReturnWithinALine",
             {"A.TXT", "/V2"},
             {{"A.TXT", "ab\bc\fd\re\r\n\x7f"}},
             kMargineerBanner +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "A.TXT is 4 characters wide (0.4 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for A.TXT:  38 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "backspace characters", kIndent + "form feed characters",
                        kIndent + "carriage returns within lines",
                        kIndent + "\"delete character\" characters", "", kRule}),
             38},
        Case{"DeleteAndHighEndListed",
             {"A.TXT", "/V3"},
             {{"A.TXT", "\x80\x7f"}},
             kMargineerBanner + lines({""}) + progress("A.TXT", 2) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "A.TXT is 2 characters wide (0.2 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for A.TXT:  39 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "\"delete character\" characters",
                        kIndent + "various high-end (graphics) characters", kListIndent + "127,128",
                        "", kRule}),
             39},
        Case{"NulAndLowEndList",
             {"A.TXT", "/V3"},
             {{"A.TXT", std::string("\0\x03\x1f\x0b", 4) + "\r\n"}},
             kMargineerBanner + lines({""}) + progress("A.TXT", 6) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "A.TXT is 4 characters wide (0.4 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for A.TXT:  38 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "various low-end (control) characters", kListIndent + "0,3,11,31",
                        "", kRule}),
             38}),
    CaseName());

// /U: the line feed that ends a line counts no column, for the whole run; nothing else changes.
const std::string kLinuxText = std::string(80, 'x') + "\n" + std::string(40, 'y') + "\n\n";
// The first line is 4 wide because a carriage return without a line feed starts again at column 0,
// so cdef covers ab. In the second the tab leads to column 8, x makes 9, the backspace steps back
// to 8 and q reaches 9 again. The last line is empty. Without /U the line feed after q would count
// as one more column, which is why this text can show that the switch changes just that.
const std::string kMixedText = "ab\rcdef\r\n\tx\bq\n\n";  // widths 4, 9 and 0 under /U

// By default a line feed without a carriage return takes a column, so an 80-column Linux file
// measures 81 and misses the 8-inch page; under /U it measures 80 and fits with margin 0. The
// switch has no position, unlike /W and /P: a /u before both files changes both results. Any text
// after the letter, as in /U2 or /UU, makes it an unknown switch that is ignored, and abc with its
// line feed stays 4 wide. On a wider page the usual sum holds, (10 * 12 - 80) / 2 = 20.
INSTANTIATE_TEST_SUITE_P(
    LinuxLineEnds, MargineerTest,
    testing::Values(
        Case{"EightyColumnLinuxFileFits",
             {"A.TXT", "/U"},
             {{"A.TXT", kLinuxText}},
             kMargineerBanner + fits("A.TXT", "8.0", 80, "8.0", "10.00", 0),
             0},
        Case{"WithoutTheSwitchTheLineFeedCounts",
             {"A.TXT"},
             {{"A.TXT", kLinuxText}},
             kMargineerBanner + cannotFit("A.TXT", "8.0", 81, "8.1", "10.00", "10.13"),
             255},
        Case{"LowerCaseAnywhereHoldsForEveryFile",
             {"/u", "A.TXT", "/V0", "B.TXT"},
             {{"A.TXT", "abc\n"}, {"B.TXT", "\n\n\r\n"}},
             kMargineerBanner + lines({"", "B.TXT is 0 characters (0.0 inches) wide.",
                                       "A.TXT is 3 characters (0.3 inches) wide."}),
             39},
        Case{"OnlyTheTwoTextsAreTheSwitch",
             {"A.TXT", "/U2", "/UU", "/Ux", "/V0"},
             {{"A.TXT", "abc\n"}},
             kMargineerBanner + lines({"", "A.TXT is 4 characters (0.4 inches) wide."}),
             38},
        Case{"CarriageReturnsTabsBackspacesAndWarningsUnchanged",
             {"A.TXT", "/V3", "/U"},
             {{"A.TXT", kMixedText}},
             kMargineerBanner + lines({""}) + progress("A.TXT", kMixedText.size()) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "A.TXT is 9 characters wide (0.9 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for A.TXT:  36 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "backspace characters", kIndent + "tab characters",
                        kIndent + "carriage returns within lines", "", kRule}),
             36},
        Case{"WidthAndPitchSwitchesStillApply",
             {"A.TXT", "/W10", "/U", "/P12"},
             {{"A.TXT", kLinuxText}},
             kMargineerBanner + fits("A.TXT", "10.0", 80, "6.7", "12.00", 20),
             20}),
    CaseName());

// Any error gives 255, and output printed before it stays. Pitch is checked after the file has
// been scanned, so at verbosity 3 the progress lines come first. A page width of zero matters only
// when the text cannot fit, since only then is the suggested pitch divided by it. 1E38 * 10
// exceeds a 32-bit float, and 1E9 gives a margin near 5E9, beyond 32 bits; 35000 is reported in
// full and exits with its low byte, 184. Cases that depend on permissions run unprivileged because
// root can read a file of mode 0.
INSTANTIATE_TEST_SUITE_P(
    Errors, MargineerTest,
    testing::Values(
        Case{"PitchZero",
             {"A.TXT", "/P0"},
             {{"A.TXT", "abc\r\n"}},
             kMargineerBanner + lines({"E r r o r -- Pitch cannot be zero!"}),
             255},
        Case{"PitchZeroAfterTheProgressLines",
             {"A.TXT", "/P0", "/V3"},
             {{"A.TXT", "abc\r\n"}},
             kMargineerBanner + lines({""}) + progress("A.TXT", 5, 5) +
                 lines({"E r r o r -- Pitch cannot be zero!"}),
             255},
        Case{"PageWidthZeroWhenItCannotFit",
             {"A.TXT", "/W0"},
             {{"A.TXT", "abc\r\n"}},
             kMargineerBanner + lines({"E r r o r -- Page width cannot be zero!"}),
             255},
        Case{"PageWidthZeroFitsAnEmptyFile",
             {"E.TXT", "/W0"},
             {{"E.TXT", ""}},
             kMargineerBanner + fits("E.TXT", "0.0", 0, "0.0", "10.00", 0),
             0},
        Case{"ReportsBeforeTheErrorStay",
             {"A.TXT", "/P0", "B.TXT"},
             {{"A.TXT", "abc\r\n"}, {"B.TXT", textOfWidth(60)}},
             kMargineerBanner + fits("B.TXT", "8.0", 60, "6.0", "10.00", 10) +
                 lines({"E r r o r -- Pitch cannot be zero!"}),
             255},
        Case{"ProductOverflows",
             {"A.TXT", "/W1E38"},
             {{"A.TXT", "abc\r\n"}},
             kMargineerBanner + lines({"E r r o r -- Number out of range!"}),
             255},
        Case{"MarginBeyond32Bits",
             {"A.TXT", "/W1E9"},
             {{"A.TXT", "abc\r\n"}},
             kMargineerBanner + lines({"E r r o r -- Number out of range!"}),
             255},
        Case{"LargeMarginReportedAsItIs",
             {"E.TXT", "/W7000"},
             {{"E.TXT", ""}},
             kMargineerBanner + fits("E.TXT", "7000.0", 0, "0.0", "10.00", 35000),
             35000 & 0xFF},
        Case{"UnreadableFileEndsTheRunAfterTheReportsBefore",
             {"B.TXT", "A.TXT"},
             {{"A.TXT", textOfWidth(60)}, {"B.TXT", "abc\r\n", 0}},
             kMargineerBanner + fits("A.TXT", "8.0", 60, "6.0", "10.00", 10) +
                 lines({"E r r o r -- File \"B.TXT\" cannot be read!"}),
             255,
             {.unprivileged = true}},
        Case{"UnreadableFileEndsTheOpenProgressLineFirst",
             {"B.TXT", "/V3"},
             {{"B.TXT", "abc\r\n", 0}},
             kMargineerBanner +
                 lines({"", "Opening B.TXT...", "E r r o r -- File \"B.TXT\" cannot be read!"}),
             255,
             {.unprivileged = true}},
        Case{"LongPathIsOpenedWhole",
             {"a_directory_with_a_rather_long_name/and_another_one_below_it/NOTES.TXT", "/V0"},
             {{"a_directory_with_a_rather_long_name/and_another_one_below_it/NOTES.TXT", "abc"}},
             kMargineerBanner + lines({"",
                                       "a_directory_with_a_rather_long_name/"
                                       "and_another_one_below_it/NOTES.TXT is 3 characters "
                                       "(0.3 inches) wide."}),
             39},
        Case{"ReadOnlyFileIsMeasured",
             {"R.TXT", "/V0"},
             {{"R.TXT", "abc\r\n", 0444}},
             kMargineerBanner + lines({"", "R.TXT is 3 characters (0.3 inches) wide."}),
             39,
             {.unprivileged = true}},
        Case{"LineOf64000TabsDoesNotWrap",
             {"T.TXT", "/V0"},
             {{"T.TXT", std::string(64000, '\t')}},
             kMargineerBanner + lines({"", "T.TXT is 512000 characters (51200.0 inches) wide."}),
             255}),
    CaseName());

// /U reads UTF-8 by characters, and UTF-16 after its byte order mark; without it, bytes.
const std::string kAccents = "café naïve — résumé\r\n";  // 19 columns, 25 bytes before CR LF
// Eight characters of three UTF-8 bytes and two columns each, so columns, bytes and characters are
// three different numbers and a mix-up of any two shows. This source has to stay in UTF-8, and the
// compiler has to keep those bytes in the literal, or the counts no longer hold.
const std::string kJapanese = "日本語のテキスト\r\n";    // 16 columns, 24 bytes before CR LF

// Without /U the accented text is 25 bytes wide and each distinct byte above 127 is listed once;
// with it, 19 columns and no warning. Bytes that form no character count one column each: a, b,
// \x80, the control U+0085, \xE6 and \x97 make 6, and the control is listed by its code, 133, not
// by its bytes. utf16() puts a byte order mark in front, so five units give 12 bytes; its flag
// chooses big endian. A lone surrogate takes a column but is not listed. Literals are split where
// the next letter would extend a hex escape.
INSTANTIATE_TEST_SUITE_P(
    UnicodeText, MargineerTest,
    testing::Values(
        Case{"AccentsAndDashByCharacters",
             {"A.TXT", "/U"},
             {{"A.TXT", kAccents + "x\r\n"}},
             kMargineerBanner + fits("A.TXT", "8.0", 19, "1.9", "10.00", 31),
             31},
        Case{"JapaneseTwoColumnsEach",
             {"J.TXT", "/U"},
             {{"J.TXT", kJapanese}},
             kMargineerBanner + fits("J.TXT", "8.0", 16, "1.6", "10.00", 32),
             32},
        Case{"ValidTextHasNoSpecialCharactersAndDotsByBytes",
             {"A.TXT", "/U", "/V3"},
             {{"A.TXT", kAccents}},
             kMargineerBanner + lines({""}) + progress("A.TXT", 27) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "A.TXT is 19 characters wide (1.9 inches at 10.00 characters per inch).",
                        "", "Suggested left margin for A.TXT:  31 characters.", "", kRule}),
             31},
        Case{"WithoutTheSwitchBytesAsBefore",
             {"A.TXT", "/V3"},
             {{"A.TXT", kAccents}},
             kMargineerBanner + lines({""}) + progress("A.TXT", 27) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "A.TXT is 25 characters wide (2.5 inches at 10.00 characters per inch).",
                        "", "Suggested left margin for A.TXT:  28 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "various high-end (graphics) characters",
                        kListIndent + "128,148,169,175,195,226", "", kRule}),
             28},
        Case{"InvalidBytesAndC1ControlsOneColumnAndSpecial",
             {"B.TXT", "/V3", "/U"},
             {{"B.TXT", "ab\x80\xC2\x85\xE6\x97\r\n"}},
             kMargineerBanner + lines({""}) + progress("B.TXT", 9) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "B.TXT is 6 characters wide (0.6 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for B.TXT:  37 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "various high-end (graphics) characters",
                        kListIndent + "128,133,151,230", "", kRule}),
             37},
        Case{"Utf8ByteOrderMarkCountsNothing",
             {"M.TXT", "/U", "/V2"},
             {{"M.TXT", "\xEF\xBB\xBF" + std::string(80, 'x') + "\r\nabc\r\n"}},
             kMargineerBanner + fits("M.TXT", "8.0", 80, "8.0", "10.00", 0),
             0},
        Case{"Utf16LittleEndian",
             {"N.TXT", "/U", "/V2"},
             {{"N.TXT", utf16(u"café naïve — résumé\r\n日本語のテキスト\r\n", false)}},
             kMargineerBanner + fits("N.TXT", "8.0", 19, "1.9", "10.00", 31),
             31},
        Case{"Utf16BigEndian",
             {"N.TXT", "/U"},
             {{"N.TXT", utf16(u"日本語のテキスト\r\nabc\r\n", true)}},
             kMargineerBanner + fits("N.TXT", "8.0", 16, "1.6", "10.00", 32),
             32},
        Case{"Utf16LoneSurrogateAndC1Control",
             {"S.TXT", "/U", "/V3"},
             {{"S.TXT", utf16(u"a\xD800"
                              u"b\x0085\r\n",
                              false)}},
             kMargineerBanner + lines({""}) + progress("S.TXT", 14) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "S.TXT is 4 characters wide (0.4 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for S.TXT:  38 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "various high-end (graphics) characters", kListIndent + "133", "",
                        kRule}),
             38},
        Case{"Utf16WithoutTheSwitchBytesAsBefore",
             {"N.TXT", "/V3"},
             {{"N.TXT", utf16(u"abc\r\n", false)}},
             kMargineerBanner + lines({""}) + progress("N.TXT", 12) +
                 lines({"", "Carriage width = 8.0 inches.", "",
                        "N.TXT is 8 characters wide (0.8 inches at 10.00 characters per inch).", "",
                        "Suggested left margin for N.TXT:  36 characters.", "",
                        "WARNING!     The following appear in the file:",
                        kIndent + "various low-end (control) characters", kListIndent + "0",
                        kIndent + "carriage returns within lines",
                        kIndent + "various high-end (graphics) characters", kListIndent + "254,255",
                        "", kRule}),
             36}),
    CaseName());

// `-` reads standard input, its bytes as they are: at most 64000 of them, and the next `-` reads
// on from there.
const std::string k64000AndALongerLine =
    repeat("abcdefgh\r\n", 6400) + std::string(30, 'x') + "\r\n";

// The long input is 6400 lines of 10 bytes, exactly 64000, then a line of 32 bytes. A program that
// read ahead on the first `-` would leave the second one short, and its 30 columns would be lost.
// At the end of input a further `-` is an empty file, margin 40. The file named by ./- is 12 wide
// while the pipe holds 50, so the result tells which was read. A directory as standard input can
// be opened but not read on Linux, which gives the read error. The literal is split after \x1a
// because d is a hex digit.
INSTANTIATE_TEST_SUITE_P(
    StandardInput, MargineerTest,
    testing::Values(
        Case{"Piped",
             {"-"},
             {},
             kMargineerBanner + fits("-", "8.0", 65, "6.5", "10.00", 8),
             8,
             {.inputFrom = InputFrom::pipe, .input = textOfWidth(65)}},
        Case{"RedirectedFromAFile",
             {"-", "/V3"},
             {},
             kMargineerBanner + lines({""}) + progress("-", 5, 5) +
                 fits("-", "8.0", 3, "0.3", "10.00", 39),
             39,
             {.inputFrom = InputFrom::file, .input = "abc\r\n"}},
        // Right to left: the first `-` measures 64000 bytes of 8 columns, the next the rest, the
        // last the end.
        Case{"PipedReadsNoFurtherThan64000Bytes",
             {"-", "-", "-", "/V0"},
             {},
             kMargineerBanner + lines({"", "- is 8 characters (0.8 inches) wide.",
                                       "- is 30 characters (3.0 inches) wide.",
                                       "- is 0 characters (0.0 inches) wide."}),
             40,
             {.inputFrom = InputFrom::pipe, .input = k64000AndALongerLine}},
        Case{"RedirectedReadsNoFurtherThan64000Bytes",
             {"-", "-", "/V3"},
             {},
             kMargineerBanner + lines({""}) + progress("-", 64000) +
                 fits("-", "8.0", 8, "0.8", "10.00", 36) + lines({""}) + progress("-", 32) +
                 fits("-", "8.0", 30, "3.0", "10.00", 25),
             25,
             {.inputFrom = InputFrom::file, .input = k64000AndALongerLine}},
        // A Ctrl-Z inside a line ends only the line, and CR LF stays two bytes: read in text
        // mode, the text would end at the Ctrl-Z, or measure 6 with a lone line feed.
        Case{"CtrlZAndCarriageReturnLineFeedAsInAFile",
             {"-", "/V0"},
             {},
             kMargineerBanner + lines({"", "- is 5 characters (0.5 inches) wide."}),
             38,
             {.inputFrom = InputFrom::pipe,
              .input = "abc\x1a"
                       "defgh\r\nab\r\n"}},
        Case{"Utf16UnderU",
             {"-", "/U", "/V0"},
             {},
             kMargineerBanner + lines({"", "- is 6 characters (0.6 inches) wide."}),
             37,
             {.inputFrom = InputFrom::pipe, .input = utf16(u"日本語\r\nab\r\n", false)}},
        Case{"NoArgumentsStillShowTheHelp",
             {},
             {},
             kMargineerBanner + kHelp,
             0,
             {.inputFrom = InputFrom::pipe, .input = textOfWidth(65)}},
        Case{"AFileNamedDashByItsPath",
             {"./-", "/V0"},
             {{"-", textOfWidth(12)}},
             kMargineerBanner + lines({"", "./- is 12 characters (1.2 inches) wide."}),
             34,
             {.inputFrom = InputFrom::pipe, .input = textOfWidth(50)}},
        Case{"AFileNamedDashByItsWindowsPath",
             {".\\-", "/V0"},
             {{"-", textOfWidth(12)}},
             kMargineerBanner + lines({"", ".\\- is 12 characters (1.2 inches) wide."}),
             34,
             {.systems = Systems::windowsOnly}},
        Case{"UnreadableIsAReadError",
             {"-"},
             {},
             kMargineerBanner + lines({"E r r o r -- File \"-\" cannot be read!"}),
             255,
             {.systems = Systems::linuxOnly, .inputFrom = InputFrom::directory}}),
    CaseName());

}  // namespace
}  // namespace e2e
