// The frame's behaviour as the two programs show it: the walk, expansion, errors, exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "banners.h"
#include "e2e_harness.h"

namespace e2e {
namespace {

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
        Case{"QuotesDoNotGroup",
             {"\"A B.TXT\""},
             kFiles,
             kPagometBanner + counted("B.TXT\"") + counted("\"A") + total(2, 2),
             0,
             {.systems = Systems::linuxOnly}},
        Case{"TabSeparates",
             {"A.TXT\tB.TXT"},
             kFiles,
             kPagometBanner + counted("B.TXT") + counted("A.TXT") + total(2, 2),
             0,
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
        Case{"RawCommandLineQuotesDoNotGroup",
             {"B.TXT A.TXT"},
             kFiles,
             kPagometBanner + lines({"E r r o r -- File \"A.TXT\"\" not found!"}),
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
             "pagomet " PROJECT_VERSION "\n",
             0,
             {.systems = Systems::linuxOnly}},
        Case{"VersionEndsInCarriageReturnLineFeed",
             {"--version"},
             {},
             "pagomet " PROJECT_VERSION "\r\n",
             0,
             {.systems = Systems::windowsOnly}},
        // The name with its final dot and the one without are found separately, yet handed on
        // in byte order as one set of case variants.
        Case{"PlainNameAndItsDotlessVariantInByteOrder",
             {"a."},
             {{"A", "x\r\n"}, {"a.", "y\r\n"}, {"B", "b\r\n"}},
             kPagometBanner + counted("A") + counted("a.") + total(2, 2),
             0,
             {.systems = Systems::linuxOnly}}),
    CaseName());

class MargineerFrameTest : public testing::TestWithParam<Case> {};

TEST_P(MargineerFrameTest, Runs) {
  expectCase(programPath("margineer"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Frame, MargineerFrameTest,
    testing::Values(Case{"NoFilespec",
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
                         kMargineerBanner +
                             lines({"", kWorkDirectory + "/docs/readme.txt is 1 characters "
                                                         "(0.1 inches) wide."}),
                         40,
                         {.systems = Systems::linuxOnly}},
                    Case{"VersionEndsInALineFeed",
                         {"--version"},
                         {},
                         "margineer " PROJECT_VERSION "\n",
                         0,
                         {.systems = Systems::linuxOnly}},
                    Case{"VersionEndsInCarriageReturnLineFeed",
                         {"--version"},
                         {},
                         "margineer " PROJECT_VERSION "\r\n",
                         0,
                         {.systems = Systems::windowsOnly}}),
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
    int at = open(work.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(mkdirat(at, level.c_str(), 0755), 0);
      const int next = openat(at, level.c_str(), O_RDONLY | O_DIRECTORY);
      close(at);
      at = next;
      ASSERT_GE(at, 0);
    }
    const int file = openat(at, "A.TXT", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(write(file, "abc\r\n", 5), 5);
    close(file);
    close(at);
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

}  // namespace
}  // namespace e2e
