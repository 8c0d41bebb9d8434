// The frame's behaviour as the two programs show it: the walk, expansion, errors, exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "banners.h"
#include "e2e_harness.h"

namespace e2e {
namespace {

// What --version writes: the program, its package and version, the copyright and the licence,
// each line ended by END.
std::string versionText(std::string_view program, std::string_view end) {
  const std::string e(end);
  return std::string(program) + " (margineer-pagomet) " PROJECT_VERSION + e +
         "Copyright (C) 2026 The margineer and pagomet developers" + e +
         "License MIT: <https://opensource.org/licenses/MIT>." + e;
}

// A file name for each of pagomet's report lines, so the order of the walk shows.
std::string counted(std::string_view path, int pages = 1, int linesPerPage = 66) {
  return "With " + std::to_string(linesPerPage) + " lines per page, " + std::string(path) + " is " +
         std::to_string(pages) + (pages == 1 ? " page" : " pages") + " long.\r\n";
}

std::string total(int pages, int files) {
  return "\r\n" + std::string(70, '-') + "\r\n\r\n*** Total:  " + std::to_string(pages) +
         (pages == 1 ? " page" : " pages") + " for " + std::to_string(files) + " files. ***\r\n";
}

const std::vector<Fixture> kFiles = {
    {"A.TXT", "a\r\n"},       {"B.TXT", "b\r\n"},       {"MANUAL1.DOC", "m\r\n"},
    {"MANUAL2.DOC", "m\r\n"}, {"SUB/C.TXT", "c\r\n"},   {"docs/readme.txt", "r\r\n"},
    {"DIR.TXT/", ""},         {".hidden", "h\r\n"},     {"\"A", "q\r\n"},
    {"B.TXT\"", "q\r\n"},     {"caf\xe9.txt", "x\r\n"},
};

// Names without a dot beside names with one, and names beyond ASCII in UTF-8.
const std::vector<Fixture> kNameFiles = {
    {"README", "r\r\n"},
    {"NOTES", "n\r\n"},
    {"A.TXT", "a\r\n"},
    {"SUBDIR/", ""},
    {"caf\xc3\xa9.TXT", "c\f\r\nc\r\n"},
    {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.TXT", "j\r\n"},
};

// Names whose characters take more than one byte, and names that are no well-formed UTF-8 (a
// surrogate's three bytes, a lead byte alone), which only Linux lets a name hold.
const std::vector<Fixture> kCharacterFiles = {
    {"caf\xc3\xa9.TXT", "c\f\r\nc\r\n"},
    {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9ex.TXT", "j\r\n"},
    {"a\xed\xa0\x80z", "s\r\n"},
    {"b\xc3z", "d\r\n"},
};

// Names whose characters a star could once cut: three bytes, four, two, and a lone continuation
// byte beside a plain letter.
const std::vector<Fixture> kWholeCharacterFiles = {
    {"\xe6\x97\xa5X.txt", "j\r\n"},
    {"a\xe6\x97\xa5"
     "b.txt",
     "a\r\n"},
    {"\xf0\x9f\x98\x80X.txt", "e\r\n"},
    {"\xe6\x97\xa5\xe6\x9c\xac.txt", "n\r\n"},
    {"\xc3\xa9.txt", "c\r\n"},
    {"x\xa9.txt", "b\r\n"},
};

// Names and folders with blanks, as today's systems give them.
const std::vector<Fixture> kBlankFiles = {
    {"My Letter.txt", "l\r\n"},
    {"My Docs/NOTES.TXT", "n\r\n"},
    {"My Docs/Plan B.TXT", "p\f\r\np\r\n"},
    {"MyLetter.txt", "x\r\n"},
};

// Names that end in a dot and in a blank.
const std::vector<Fixture> kOddEndFiles = {{"x.", "x\r\n"}, {"y ", "y\f\r\ny\r\n"}};

// Names that hold wildcards beside the names those would match, as find or the shell hands them.
const std::vector<Fixture> kWildcardNameFiles = {
    {"a*b.txt", "s\r\n"},   {"axxb.txt", "x\r\n"}, {"what?.txt", "q\r\n"},
    {"whatX.txt", "w\r\n"}, {"c.txt", "c\r\n"},    {"A.TXT", "A\r\n"},
    {"a.txt", "a\r\n"},     {"NOTES", "n\r\n"},    {"NOTES.", "d\r\n"},
    {"*", "*\r\n"},         {"x*/", ""},           {"x*y", "y\r\n"},
};

// A relative path of 241 characters, below the ordinary form's 248, whose full path, in the
// run's directory, passes 260.
const std::string kNearLimitDirectory =
    std::string(100, 'g') + "/" + std::string(100, 'h') + "/" + std::string(38, 'i') + "/";

// A path of more than 300 characters: three directories of 100.
const std::string kLongDirectory =
    std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f') + "/";

class PagometFrameTest : public testing::TestWithParam<Case> {};

TEST_P(PagometFrameTest, Runs) {
  expectCase(programPath("pagomet"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Frame, PagometFrameTest,
    testing::Values(
        Case{"RightmostFilespecFirst",
             {"A.TXT", "B.TXT"},
             kFiles,
             kPagometBanner + counted("B.TXT") + counted("A.TXT") + total(2, 2),
             0},
        Case{"WildcardMatchesInNameOrder",
             {"MANUAL?.DOC"},
             kFiles,
             kPagometBanner + counted("MANUAL1.DOC") + counted("MANUAL2.DOC") + total(2, 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"LowerCasePatternFindsNamesAsOnDisk",
             {"manual*.doc"},
             kFiles,
             kPagometBanner + counted("MANUAL1.DOC") + counted("MANUAL2.DOC") + total(2, 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"DirectoryPrefixAsTyped",
             {"SUB/*.TXT", "docs/*.TXT"},
             kFiles,
             kPagometBanner + counted("docs/readme.txt") + counted("SUB/C.TXT") + total(2, 2),
             0},
        Case{"SameFilespecTwice",
             {"A.TXT", "A.TXT"},
             kFiles,
             kPagometBanner + counted("A.TXT") + counted("A.TXT") + total(2, 2),
             0},
        Case{"StarDotStarFindsEveryOrdinaryFile",
             {"*.*"},
             kFiles,
             kPagometBanner + counted("\"A") + counted("A.TXT") + counted("B.TXT") +
                 counted("B.TXT\"") + counted("MANUAL1.DOC") + counted("MANUAL2.DOC") +
                 counted("caf\xe9.txt") + total(7, 7),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"HiddenOnlyForADotPattern",
             {".h*"},
             kFiles,
             kPagometBanner + counted(".hidden"),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"ADirectoryNeverMatches",
             {"DIR.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"DIR.TXT\" not found!"}),
             1},
        // Each argument is one, as the system handed it over: its quotes, blanks and tabs are
        // part of it.
        Case{"QuotesAndBlankStayInOneArgument",
             {"\"A B.TXT\""},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"\"A B.TXT\"\" not found!"}),
             1,
             {.systems = Systems::linuxOnly}},
        Case{"TabStaysInOneArgument",
             {"A.TXT\tB.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"A.TXT\tB.TXT\" not found!"}),
             1,
             {.systems = Systems::linuxOnly}},
        Case{"ModifierAtTheFarLeftAffectsNoFile",
             {"/60", "A.TXT"},
             kFiles,
             kPagometBanner + counted("A.TXT"),
             0},
        Case{"AdjacentModifiersRightToLeft",
             {"A.TXT", "/60", "/70"},
             kFiles,
             kPagometBanner + counted("A.TXT", 1, 60),
             0},
        Case{"NoFilespec",
             {"/S"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- You must specify a filespec!"}),
             1},
        Case{"NoMatch",
             {"NOSUCH.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"NOSUCH.TXT\" not found!"}),
             1},
        Case{"FilesToTheRightStayReported",
             {"NOSUCH.TXT", "A.TXT"},
             kFiles,
             kPagometBanner + counted("A.TXT") +
                 lines({"E r r o r -- File \"NOSUCH.TXT\" not found!"}),
             1},
        Case{"MissingDirectory",
             {"NODIR/*.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- Directory not found!"}),
             1},
        // A character the system refuses in a name (a tab on Windows) in the directory part:
        // no such directory, on both systems.
        Case{"TabInTheDirectoryPartIsNoDirectory",
             {"A.TXT\t/60"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- Directory not found!"}),
             1},
        Case{"TabInTheDirectoryPartOfAWildcardIsNoDirectory",
             {"SUB\t/*.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- Directory not found!"}),
             1},
        // The Windows search: `\\`, `:` and `/` end the directory part, hidden and system files
        // and devices never match, and the order is the directory's own.
        Case{"WildcardMatchesInSearchOrder",
             {"MANUAL?.DOC"},
             kFiles,
             kPagometBanner + counted("MANUAL1.DOC") + counted("MANUAL2.DOC") + total(2, 2),
             0,
             {.systems = Systems::windowsOnly, .anyOrderOnWindows = true}},
        Case{"BackslashPrefix",
             {"SUB\\*.TXT"},
             kFiles,
             kPagometBanner + counted("SUB\\C.TXT"),
             0,
             {.systems = Systems::windowsOnly}},
        Case{"LowerCasePrefixKeepsItsCase",
             {"sub\\*.txt"},
             kFiles,
             kPagometBanner + counted("sub\\C.TXT"),
             0,
             {.systems = Systems::windowsOnly}},
        Case{"DriveLetterWithARelativeName",
             {"Z:A.TXT"},
             kFiles,
             kPagometBanner + counted("Z:A.TXT"),
             0,
             {.systems = Systems::windowsOnly}},
        Case{"HiddenFilesNeverMatch",
             {".h*"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \".h*\" not found!"}),
             1,
             {.systems = Systems::windowsOnly}},
        Case{"ConsoleDeviceNeverMatches",
             {"CON"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"CON\" not found!"}),
             1,
             {.systems = Systems::windowsOnly}},
        Case{"DeviceWithAnExtensionNeverMatches",
             {"nul.txt"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"nul.txt\" not found!"}),
             1,
             {.systems = Systems::windowsOnly}},
        // The command line is split as the C runtime splits it: the quotes Wine puts around an
        // argument with a blank group it, and go.
        Case{"QuotedArgumentWithABlankIsOne",
             {"B.TXT A.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"B.TXT A.TXT\" not found!"}),
             1,
             {.systems = Systems::windowsOnly}},
        // A final `.` also finds the names without a dot, on both systems.
        Case{"FinalDotFindsNamesWithoutADot",
             {"*."},
             kNameFiles,
             kPagometBanner + counted("NOTES") + counted("README") + total(2, 2),
             0,
             {.anyOrderOnWindows = true}},
        Case{"PlainNameWithAFinalDotFindsTheNameWithoutIt",
             {"notes."},
             kNameFiles,
             kPagometBanner + counted("NOTES"),
             0},
        // Names in UTF-8 are found, opened and written as they are, on both systems.
        Case{"NamesBeyondAsciiByAWildcard",
             {"*.TXT"},
             kNameFiles,
             kPagometBanner + counted("A.TXT") + counted("caf\xc3\xa9.TXT", 2) +
                 counted("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.TXT") + total(4, 3),
             0,
             {.anyOrderOnWindows = true}},
        Case{"NameInJapaneseByName",
             {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt"},
             kNameFiles,
             kPagometBanner + counted("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.TXT"),
             0},
        Case{"NameWithAnAccentByName",
             {"CAF\xc3\xa9.txt"},
             kNameFiles,
             kPagometBanner + counted("caf\xc3\xa9.TXT", 2),
             0},
        // A `?` takes one character, however many bytes it has; a byte that begins no
        // well-formed sequence is a character by itself.
        Case{"QuestionMarkTakesACharacterOfTwoBytes",
             {"caf?.TXT"},
             kCharacterFiles,
             kPagometBanner + counted("caf\xc3\xa9.TXT", 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"QuestionMarkBeforeTheDotMayTakeNothing",
             {"caf??.TXT"},
             kCharacterFiles,
             kPagometBanner + counted("caf\xc3\xa9.TXT", 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"ThreeQuestionMarksFindNoNameOfFourCharacters",
             {"???.TXT"},
             kCharacterFiles,
             kPagometBanner + lines({"E r r o r -- File \"???.TXT\" not found!"}),
             1,
             {.systems = Systems::linuxOnly}},
        Case{"FourQuestionMarksFindNamesOfFourCharacters",
             {"????.TXT"},
             kCharacterFiles,
             kPagometBanner + counted("caf\xc3\xa9.TXT", 2) +
                 counted("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9ex.TXT") + total(3, 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"SurrogateInANameIsThreeCharacters",
             {"a?z"},
             kCharacterFiles,
             kPagometBanner + lines({"E r r o r -- File \"a?z\" not found!"}),
             1,
             {.systems = Systems::linuxOnly}},
        Case{"SurrogateInANameIsFoundByThreeQuestionMarks",
             {"a???z"},
             kCharacterFiles,
             kPagometBanner + counted("a\xed\xa0\x80z"),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"LeadByteAloneIsOneCharacter",
             {"b?z"},
             kCharacterFiles,
             kPagometBanner + counted("b\xc3z"),
             0,
             {.systems = Systems::linuxOnly}},
        // Every part of a pattern takes whole characters: a star never stops inside one, and a
        // pattern byte of no valid sequence matches only that byte standing alone.
        Case{"StarTakesWholeCharactersBeforeQuestionMarks",
             {"*??X.txt", "a*?b.txt"},
             kWholeCharacterFiles,
             kPagometBanner +
                 counted("a\xe6\x97\xa5"
                         "b.txt") +
                 lines({"E r r o r -- File \"*??X.txt\" not found!"}),
             1,
             {.systems = Systems::linuxOnly}},
        Case{"StarThenOneQuestionMarkFindsACharacterOfAnyLength",
             {"*?X.txt"},
             kWholeCharacterFiles,
             kPagometBanner + counted("\xe6\x97\xa5X.txt") + counted("\xf0\x9f\x98\x80X.txt") +
                 total(2, 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"PartOfASequenceInThePatternFindsNoWholeCharacter",
             {"\xe6\x97*"},
             kWholeCharacterFiles,
             kPagometBanner + lines({"E r r o r -- File \"\xe6\x97*\" not found!"}),
             1,
             {.systems = Systems::linuxOnly}},
        Case{"ContinuationByteInThePatternFindsItAlone",
             {"*\xa9.txt"},
             kWholeCharacterFiles,
             kPagometBanner + counted("x\xa9.txt"),
             0,
             {.systems = Systems::linuxOnly}},
        // A filespec that is, byte for byte, the name of an ordinary file names that file
        // alone, wildcards or not; any other is a pattern as before.
        Case{"NamesAsFindHandsThemOverCountOnce",
             {"a*b.txt", "axxb.txt", "what?.txt", "whatX.txt", "c.txt"},
             kWildcardNameFiles,
             kPagometBanner + counted("c.txt") + counted("whatX.txt") + counted("what?.txt") +
                 counted("axxb.txt") + counted("a*b.txt") + total(5, 5),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"WildcardThatNamesNoFileIsAPattern",
             {"a*.txt", "what?.TXT"},
             kWildcardNameFiles,
             kPagometBanner + counted("what?.txt") + counted("whatX.txt") + counted("A.TXT") +
                 counted("a*b.txt") + counted("a.txt") + counted("axxb.txt") + total(6, 6),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"PlainNameAsWrittenNamesThatFileAlone",
             {"A.TXT", "a.Txt", "NOTES."},
             kWildcardNameFiles,
             kPagometBanner + counted("NOTES.") + counted("A.TXT") + counted("a.txt") +
                 counted("A.TXT") + total(4, 4),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"AFileNamedStarIsAllThatStarFinds",
             {"*"},
             kWildcardNameFiles,
             kPagometBanner + counted("*"),
             0,
             {.systems = Systems::linuxOnly}},
        // Only an ordinary file is named so: a directory of that name leaves the pattern.
        Case{"ADirectoryNamedLikeTheWildcardLeavesAPattern",
             {"x*"},
             kWildcardNameFiles,
             kPagometBanner + counted("x*y"),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"PathOfMoreThan260Characters",
             {kLongDirectory + "*.TXT", kLongDirectory + "notes.txt"},
             {{kLongDirectory + "NOTES.TXT", "n\r\n"}},
             kPagometBanner + counted(kLongDirectory + "NOTES.TXT") +
                 counted(kLongDirectory + "NOTES.TXT") + total(2, 2),
             0},
        Case{"BackslashIsAnOrdinaryCharacter",
             {"SUB\\*.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"SUB\\*.TXT\" not found!"}),
             1,
             {.systems = Systems::linuxOnly}},
        // Absolute paths on Linux: a `/` that another `/` follows before the last character
        // begins a path; every other argument that begins with `/` is a switch.
        Case{"AbsolutePathIsAFilespec",
             {"A.TXT", kWorkDirectory + "/B.TXT"},
             kFiles,
             kPagometBanner + counted(kWorkDirectory + "/B.TXT") + counted("A.TXT") + total(2, 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"AbsoluteWildcardKeepsItsDirectoryPrefix",
             {kWorkDirectory + "/SUB/*.TXT", "/60"},
             kFiles,
             kPagometBanner + counted(kWorkDirectory + "/SUB/C.TXT", 1, 60),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"DoubleSlashNamesAFileInTheRoot",
             {"//NOSUCH.E2E"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"//NOSUCH.E2E\" not found!"}),
             1,
             {.systems = Systems::linuxOnly}},
        Case{"SlashAtTheEndKeepsASwitch",
             {"/S/", "/tmp/", "//", "/A.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- You must specify a filespec!"}),
             1},
        // The system's search in the form that keeps a final dot drops it all the same (Wine's
        // does), and takes `<`, `>` and `"` for wildcards of its own: a plain name's hits are
        // held to its own rule, and those characters find nothing.
        Case{"FinalDotFindsNoNameThatHasADotAlready",
             {"A.TXT."},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"A.TXT.\" not found!"}),
             1,
             {.systems = Systems::windowsOnly}},
        Case{"GreaterThanInANameFindsNothing",
             {"A.TX>"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"A.TX>\" not found!"}),
             1},
        Case{"LessThanInANameFindsNothing",
             {"A.T<"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"A.T<\" not found!"}),
             1},
        Case{"DoubleQuoteInANameFindsNothing",
             {"A\"TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"A\"TXT\" not found!"}),
             1},
        // A relative pattern shorter than the ordinary form's limit, in a folder whose full path
        // passes it: searched by its absolute path, as the plain name beside it is.
        Case{"RelativePatternWhoseFullPathPassesTheShortLimit",
             {kNearLimitDirectory + "n*.TXT", kNearLimitDirectory + "notes.txt"},
             {{kNearLimitDirectory + "NOTES.TXT", "n\r\n"}},
             kPagometBanner + counted(kNearLimitDirectory + "NOTES.TXT") +
                 counted(kNearLimitDirectory + "NOTES.TXT") + total(2, 2),
             0},
        Case{"AbsolutePathIsASwitchOnWindows",
             {"A.TXT", kWorkDirectory + "/B.TXT"},
             kFiles,
             kPagometBanner + counted("A.TXT"),
             0,
             {.systems = Systems::windowsOnly}},
        // --version ends in the system's own line end, so that scripts can compare it.
        Case{"VersionEndsInALineFeed",
             {"--version"},
             {},
             versionText("pagomet", "\n"),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"VersionEndsInCarriageReturnLineFeed",
             {"--version"},
             {},
             versionText("pagomet", "\r\n"),
             0,
             {.systems = Systems::windowsOnly}},
        // Names, folders and patterns with blanks, on both systems.
        Case{"NameWithABlankByName",
             {"my letter.TXT"},
             kBlankFiles,
             kPagometBanner + counted("My Letter.txt"),
             0},
        Case{"NameWithABlankByWildcard",
             {"My *"},
             kBlankFiles,
             kPagometBanner + counted("My Letter.txt"),
             0},
        Case{"FolderWithABlank",
             {"My Docs/*.TXT", "My Letter.txt"},
             kBlankFiles,
             kPagometBanner + counted("My Letter.txt") + counted("My Docs/NOTES.TXT") +
                 counted("My Docs/Plan B.TXT", 2) + total(4, 3),
             0,
             {.anyOrderOnWindows = true}},
        Case{"FolderWithABlankByAnAbsolutePath",
             {kWorkDirectory + "/My Docs/plan*"},
             kBlankFiles,
             kPagometBanner + counted(kWorkDirectory + "/My Docs/Plan B.TXT", 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"EmptyAndBlankArgumentsAreNone",
             {"", "A.TXT", " ", "\t"},
             kFiles,
             kPagometBanner + counted("A.TXT"),
             0},
        // Linux names may hold a double quote.
        Case{"NameWithADoubleQuote",
             {"say \"hi\".txt", "say*"},
             {{"say \"hi\".txt", "s\r\n"}},
             kPagometBanner + counted("say \"hi\".txt") + counted("say \"hi\".txt") + total(2, 2),
             0,
             {.systems = Systems::linuxOnly}},
        // Quoted Windows paths: backslashes stay, the drive's absolute form too.
        Case{"QuotedPathWithBackslashes",
             {"My Docs\\Plan*", "/60"},
             kBlankFiles,
             kPagometBanner + counted("My Docs\\Plan B.TXT", 2, 60),
             0,
             {.systems = Systems::windowsOnly}},
        Case{"QuotedAbsolutePathThroughAFolderWithABlank",
             {"Z:" + kWorkDirectory + "\\My Docs\\*.TXT"},
             kBlankFiles,
             kPagometBanner + counted("Z:" + kWorkDirectory + "\\My Docs\\NOTES.TXT") +
                 counted("Z:" + kWorkDirectory + "\\My Docs\\Plan B.TXT", 2) + total(3, 2),
             0,
             {.systems = Systems::windowsOnly, .anyOrderOnWindows = true}},
        // Names that end in a dot or a blank, which only the `\\?\` form opens on Windows.
        Case{"NamesEndingInADotOrABlank",
             {"*"},
             kOddEndFiles,
             kPagometBanner + counted("x.") + counted("y ", 2) + total(3, 2),
             0,
             {.anyOrderOnWindows = true}},
        Case{"NamesEndingInADotOrABlankInALongPath",
             {kLongDirectory + "*"},
             {{kLongDirectory + "x.", "x\r\n"}, {kLongDirectory + "y ", "y\f\r\ny\r\n"}},
             kPagometBanner + counted(kLongDirectory + "x.") + counted(kLongDirectory + "y ", 2) +
                 total(3, 2),
             0,
             {.anyOrderOnWindows = true}},
        // Quotes and backslashes arrive as given: on Windows through the quoting Wine puts on
        // the command line and the split that takes it off again.
        Case{"QuotesAndBackslashesArriveAsGiven",
             {"a \\\"b\\\\\" c\\"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"a \\\"b\\\\\" c\\\" not found!"}),
             1},
        // The name with its final dot and the one without are found separately, yet handed on
        // in byte order as one set of case variants.
        // (Typed as the name of one of them, it names that file alone.)
        Case{"PlainNameAndItsDotlessVariantInByteOrder",
             {"a."},
             {{"A", "x\r\n"}, {"a.", "y\r\n"}, {"B", "b\r\n"}},
             kPagometBanner + counted("a."),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"PlainNameInAnotherCaseAndItsDotlessVariantInByteOrder",
             {"A."},
             {{"A", "x\r\n"}, {"a.", "y\r\n"}, {"B", "b\r\n"}},
             kPagometBanner + counted("A") + counted("a.") + total(2, 2),
             0,
             {.systems = Systems::linuxOnly}}),
    CaseName());

// A plain name that ends in a dot or a blank is found by the same rules at every path length: as
// written, and for a final dot also without it.
std::vector<Case> oddEndRows() {
  std::vector<Case> rows;
  for (const std::string& at : {std::string(), kLongDirectory}) {
    const std::string where = at.empty() ? "" : "InALongPath";
    const std::vector<Fixture> files = {{at + "x", "x\r\n"},
                                        {at + "x.", "x\f\r\nx\r\n"},
                                        {at + "w.", "w\r\n"},
                                        {at + "y ", "y\r\n"}};
    rows.push_back({"NameEndingInABlankAsWritten" + where,
                    {at + "y "},
                    files,
                    kPagometBanner + counted(at + "y "),
                    0});
    rows.push_back({"NameEndingInADotAsWritten" + where,
                    {at + "W."},
                    files,
                    kPagometBanner + counted(at + "w."),
                    0});
    rows.push_back({"NameEndingInADotAlsoFindsTheNameWithoutIt" + where,
                    {at + "x."},
                    files,
                    kPagometBanner + counted(at + "x") + counted(at + "x.", 2) + total(3, 2),
                    0,
                    {.systems = Systems::windowsOnly, .anyOrderOnWindows = true}});
    // On Linux the name as written names that file alone; in another case it is a pattern.
    rows.push_back({"NameEndingInADotAsWrittenNamesThatFileAlone" + where,
                    {at + "x."},
                    files,
                    kPagometBanner + counted(at + "x.", 2),
                    0,
                    {.systems = Systems::linuxOnly}});
    rows.push_back({"NameEndingInADotInAnotherCaseAlsoFindsTheNameWithoutIt" + where,
                    {at + "X."},
                    files,
                    kPagometBanner + counted(at + "x") + counted(at + "x.", 2) + total(3, 2),
                    0,
                    {.systems = Systems::linuxOnly}});
    rows.push_back({"NameWithoutADotFindsNoNameWithOne" + where,
                    {at + "x"},
                    files,
                    kPagometBanner + counted(at + "x"),
                    0});
    rows.push_back({"NameWithoutTheBlankFindsNoNameWithIt" + where,
                    {at + "y"},
                    files,
                    kPagometBanner + lines({"E r r o r -- File \"" + at + "y\" not found!"}),
                    1});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(OddEnds, PagometFrameTest, testing::ValuesIn(oddEndRows()), CaseName());

class MargineerFrameTest : public testing::TestWithParam<Case> {};

TEST_P(MargineerFrameTest, Runs) {
  expectCase(programPath("margineer"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Frame, MargineerFrameTest,
    testing::Values(
        Case{"NoFilespec",
             {"/W10"},
             kFiles,
             kMargineerBanner + lines({"E r r o r -- You must specify a filespec!"}),
             255},
        Case{"NoMatch",
             {"x*.y"},
             kFiles,
             kMargineerBanner + lines({"E r r o r -- File \"x*.y\" not found!"}),
             255},
        Case{"MissingDirectory",
             {"A.TXT", "NODIR/X"},
             kFiles,
             kMargineerBanner + lines({"E r r o r -- Directory not found!"}),
             255},
        Case{"AbsolutePathIsAFilespec",
             {kWorkDirectory + "/docs/*.TXT", "/V0"},
             kFiles,
             kMargineerBanner + lines({"", kWorkDirectory + "/docs/readme.txt is 1 characters "
                                                            "(0.1 inches) wide."}),
             40,
             {.systems = Systems::linuxOnly}},
        Case{"VersionEndsInALineFeed",
             {"--version"},
             {},
             versionText("margineer", "\n"),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"VersionEndsInCarriageReturnLineFeed",
             {"--version"},
             {},
             versionText("margineer", "\r\n"),
             0,
             {.systems = Systems::windowsOnly}},
        Case{"NameWithABlank",
             {"My Letter.txt", "/V0"},
             kBlankFiles,
             kMargineerBanner + lines({"", "My Letter.txt is 1 characters (0.1 inches) wide."}),
             40},
        Case{"NameEndingInABlank",
             {"y*", "/V0"},
             kOddEndFiles,
             kMargineerBanner + lines({"", "y  is 2 characters (0.2 inches) wide."}),
             39}),
    CaseName());

// A directory deeper than the system's longest path is reached, a part of the path at a time.
TEST(LongPaths, DirectoryDeeperThanPathMax) {
  if (onWindows()) GTEST_SKIP() << "Wine itself opens paths whole";
  const std::string level(250, 'x');
  std::string deep;
  for (int i = 0; i < 20; ++i)
    deep += level + "/";
  ASSERT_GT(deep.size(), 4096U);
  RunOptions options;
  options.prepare = [&level](const std::filesystem::path& work) {
    layDeepFile(work, level, 20, "A.TXT", "abc\r\n");
  };
  const Result pages = run(programPath("pagomet"), {deep + "a.txt", deep + "*.TXT"}, {}, options);
  EXPECT_EQ(pages.output,
            kPagometBanner + counted(deep + "A.TXT") + counted(deep + "A.TXT") + total(2, 2));
  EXPECT_EQ(pages.exitCode, 0);
  const Result width = run(programPath("margineer"), {deep + "A.TXT", "/V0"}, {}, options);
  EXPECT_EQ(width.output,
            kMargineerBanner + lines({"", deep + "A.TXT is 3 characters (0.3 inches) wide."}));
  EXPECT_EQ(width.exitCode, 39);
}

// find hands each name over as one argument, blanks and all, many to one run.
TEST(NamesFromFind, ExecOverNamesWithBlanks) {
  if (onWindows()) GTEST_SKIP() << "a Linux tool's way of handing names over";
  if (emulated()) GTEST_SKIP() << "find, a program of the build machine, would run under qemu-user";
  const Result found =
      run("/usr/bin/find", {".", "-iname", "*.txt", "-exec", programPath("pagomet"), "{}", "+"},
          kBlankFiles);
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_EQ(found.errors, "");
  // find gives the names in the directories' own order.
  const std::string closing = total(5, 4);
  ASSERT_GT(found.output.size(), kPagometBanner.size() + closing.size()) << found.output;
  EXPECT_EQ(found.output.substr(0, kPagometBanner.size()), kPagometBanner);
  EXPECT_EQ(found.output.substr(found.output.size() - closing.size()), closing);
  std::vector<std::string> reported;
  std::string_view rest(found.output);
  rest = rest.substr(kPagometBanner.size(), rest.size() - kPagometBanner.size() - closing.size());
  for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
    reported.emplace_back(rest.substr(0, end + 2));
    rest.remove_prefix(end + 2);
  }
  EXPECT_EQ(rest, "");
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::string>{
                          counted("./My Docs/NOTES.TXT"), counted("./My Docs/Plan B.TXT", 2),
                          counted("./My Letter.txt"), counted("./MyLetter.txt")}));
}

// What a terminal showed, as lines in byte order: the terminal's own CR before each LF and the
// console's control sequences (the cursor hidden and shown) taken out. Plain text passes as it is.
std::vector<std::string> shownLines(std::string_view shown) {
  std::string text;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (shown[at] == '\x1b' && at + 1 < shown.size() && shown[at + 1] == '[') {
      at += 2;
      while (at < shown.size() && !(shown[at] >= '@' && shown[at] <= '~'))
        ++at;
    } else if (shown.substr(at, 3) == "\r\r\n") {
      text += "\r\n";
      at += 2;
    } else {
      text += shown[at];
    }
  }
  std::vector<std::string> out;
  for (std::size_t end; (end = text.find("\r\n")) != std::string::npos;) {
    out.push_back(text.substr(0, end));
    text.erase(0, end + 2);
  }
  if (!text.empty()) out.push_back(text);
  std::sort(out.begin(), out.end());
  return out;
}

// Standard output on a console: the names show as they are, whatever the console's code page.
// Wine makes a console of a terminal, and shows what is written to it in UTF-8.
TEST(WindowsConsole, NamesShowAsTheyAre) {
  if (!onWindows()) GTEST_SKIP() << "a Windows console";
  RunOptions options;
  options.output = OutputTo::terminal;
  const Result shown = run(programPath("pagomet"), {"*.TXT"}, kNameFiles, options);
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.errors, "");
  EXPECT_EQ(shownLines(shown.output),
            shownLines(kPagometBanner + counted("A.TXT") + counted("caf\xc3\xa9.TXT", 2) +
                       counted("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.TXT") + total(4, 3)))
      << shown.output;
}

// More than one buffer of output: a character cut between two writes still shows whole.
TEST(WindowsConsole, ACharacterCutBetweenTwoWritesShowsWhole) {
  if (!onWindows()) GTEST_SKIP() << "a Windows console";
  const std::string kanji = "\xe6\x97\xa5";
  std::vector<Fixture> files;
  std::string expected = kPagometBanner;
  // Names of one length make every report line as long; the padding puts the end of the first
  // 64 KiB of output inside a character.
  const std::size_t lineLength = counted(repeat(kanji, 10) + "000.T").size();
  const std::size_t kanjiAt = counted("").find(" is");
  std::size_t padding = 0;
  for (;; ++padding) {
    ASSERT_LT(padding, 12U) << "no padding cuts a character";
    const std::size_t cut = (65536 - kPagometBanner.size()) % (lineLength + padding);
    const std::size_t intoKanji = cut - kanjiAt - padding;
    if (cut > kanjiAt + padding && intoKanji < kanji.size() * 10 && intoKanji % 3 != 0) break;
  }
  for (int i = 0; i < 1000; ++i) {
    std::string number = std::to_string(1000 + i).substr(1);
    const std::string name = std::string(padding, 'x') + repeat(kanji, 10) + number + ".T";
    files.push_back({name, "x\r\n"});
    expected += counted(name);
  }
  expected += total(1000, 1000);
  RunOptions options;
  options.output = OutputTo::terminal;
  const Result shown = run(programPath("pagomet"), {"*.T"}, files, options);
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shownLines(shown.output), shownLines(expected));
  EXPECT_EQ(shown.output.find("\xef\xbf\xbd"), std::string::npos);  // no U+FFFD
}

TEST(WindowsSearch, SystemFilesNeverMatch) {
  if (!onWindows()) GTEST_SKIP() << "the system attribute is Windows'";
  RunOptions options;
  // Wine keeps a file's DOS attributes in this extended attribute; 0x4 is "system".
  options.prepare = [](const std::filesystem::path& work) {
    ASSERT_EQ(setxattr((work / "SYSTEM.TXT").c_str(), "user.DOSATTRIB", "0x4", 3, 0), 0);
  };
  const std::vector<Fixture> files = {{"SYSTEM.TXT", "s\r\n"}, {"PLAIN.TXT", "p\r\n"}};
  const Result alone = run(programPath("pagomet"), {"SYSTEM.TXT"}, files, options);
  EXPECT_EQ(alone.output, kPagometBanner + lines({"E r r o r -- File \"SYSTEM.TXT\" not found!"}));
  EXPECT_EQ(alone.exitCode, 1);
  const Result all = run(programPath("pagomet"), {"*.TXT"}, files, options);
  EXPECT_EQ(all.output, kPagometBanner + counted("PLAIN.TXT"));
  EXPECT_EQ(all.exitCode, 0);
}

// A name that holds a wildcard is judged as the search judges a match, after its symbolic link:
// a link to an ordinary file names that file alone; a dangling one leaves the pattern.
TEST(NamesAsWritten, ALinkIsJudgedByWhatItLeadsTo) {
  if (onWindows()) GTEST_SKIP() << "symbolic links of Linux";
  RunOptions options;
  options.prepare = [](const std::filesystem::path& work) {
    std::filesystem::create_symlink("lunk", work / "l*nk");
    std::filesystem::create_symlink("nowhere", work / "d*x");
  };
  const std::vector<Fixture> files = {{"lunk", "l\f\r\nl\r\n"}, {"dax", "d\r\n"}};
  const Result result = run(programPath("pagomet"), {"d*x", "l*nk"}, files, options);
  EXPECT_EQ(result.output, kPagometBanner + counted("l*nk", 2) + counted("dax") + total(3, 2));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
}

// A plain name's matches come in the directory's own order, as a wildcard's do: `NOTES.` finds
// NOTES and NOTES. in the order in which `NOTES*` finds them, whichever that is.
TEST(WindowsSearch, APlainNameFindsItsNamesInTheDirectorysOrder) {
  if (!onWindows()) GTEST_SKIP() << "the directory's own order is the Windows search's";
  // Made in both orders, so that one of them is not byte order whatever the directory's is.
  for (const bool dottedFirst : {false, true}) {
    std::vector<Fixture> files = {{"NOTES", "n\r\n"}, {"NOTES.", "d\f\r\nd\r\n"}};
    if (dottedFirst) std::swap(files[0], files[1]);
    const Result result = run(programPath("pagomet"), {"NOTES.", "NOTES*"}, files);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The wildcard's two lines first (the rightmost filespec), then the plain name's two.
    std::vector<std::string> found;
    std::istringstream report(result.output);
    for (std::string line; std::getline(report, line);) {
      if (line.rfind("With 66 lines per page, ", 0) == 0) found.push_back(line + "\n");
    }
    ASSERT_EQ(found.size(), 4U) << result.output;
    EXPECT_EQ(found[2], found[0]) << result.output;
    EXPECT_EQ(found[3], found[1]) << result.output;
    EXPECT_NE(found[0], found[1]) << result.output;
  }
}

// A raw command line as a Windows caller may give it, started by the tests' own launcher: the
// program's name goes by the C runtime's rule for it (quotes anywhere, no escapes), the
// arguments by theirs.
TEST(RawCommandLine, ProgramNameAndArgumentsFollowTheRuntime) {
  if (!onWindows()) GTEST_SKIP() << "a Windows command line";
  const std::filesystem::path pagomet = programPath("pagomet");
  const std::string launcher =
      (pagomet.parent_path().parent_path() / "tests/exact_launch/exact_launch.exe").string();
  std::string windowsPath = "Z:" + pagomet.string();
  std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
  const struct {
    std::string line;
    std::string report;
    int exitCode;
  } rows[] = {
      {"\"C:\\Tools\\pagomet.exe\"x A.TXT", counted("A.TXT"), 0},
      {"C:\\\"Program Files\"\\Tools\\pagomet.exe A.TXT", counted("A.TXT"), 0},
      {"C:\\\"Program Files\"\\\"My Tools\"\\pagomet.exe\tB.TXT A.TXT",
       counted("A.TXT") + counted("B.TXT") + total(2, 2), 0},
      {"\"C:\\Tools\\\" A.TXT", counted("A.TXT"), 0},  // no escape: the quote closes
      // The arguments keep their own rule: a quote in the middle groups, and goes.
      {"pagomet.exe \"B.TXT\"x A.TXT",
       counted("A.TXT") + lines({"E r r o r -- File \"B.TXTx\" not found!"}), 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const Result result = run(launcher, {windowsPath, row.line}, kFiles);
    EXPECT_EQ(result.output, kPagometBanner + row.report);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.errors, "");
  }
}

}  // namespace
}  // namespace e2e
