// What a script writer reads in the README and the manual pages, run as written: the scripting
// examples by the shell, with the built programs first on PATH (names handed over by find and
// xargs with the switches to their right, the exit codes a script sees, the ways to keep going
// past a file that cannot be counted), arguments in the manner of other programs, and the
// example line of accented letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "banners.h"
#include "e2e_harness.h"

namespace {

using e2e::Case;
using e2e::Fixture;
using e2e::kMargineerBanner;
using e2e::kPagometBanner;
using e2e::lines;
using e2e::Result;

// Runs script with sh in a fresh directory holding files, the directories of the built
// programs first on PATH, so the script names them as a user would.
Result runScript(const std::string& script, const std::vector<Fixture>& files) {
  const std::string programs =
      std::filesystem::path(e2e::programPath("pagomet")).parent_path().string() + ":" +
      std::filesystem::path(e2e::programPath("margineer")).parent_path().string();
  return e2e::run("/usr/bin/env", {"PATH=" + programs + ":/usr/bin:/bin", "sh", "-c", script},
                  files);
}

std::string whyNoShell() {
  if (e2e::onWindows()) return "a Linux shell's way of handing names over";
  if (e2e::emulated()) return "the shell and find are programs of the build machine, not qemu's";
  return "";
}

std::string counted(std::string_view path, int pages, int linesPerPage) {
  return "With " + std::to_string(linesPerPage) + " lines per page, " + std::string(path) + " is " +
         std::to_string(pages) + (pages == 1 ? " page" : " pages") + " long.\r\n";
}

std::string total(int pages, int files) {
  return "\r\n" + std::string(70, '-') + "\r\n\r\n*** Total:  " + std::to_string(pages) +
         (pages == 1 ? " page" : " pages") + " for " + std::to_string(files) + " files. ***\r\n";
}

std::string textLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "line\r\n";
  return text;
}

// pagomet's report of a run over names in the directories' own order: the banner, the file
// lines in byte order, then what closes the report.
std::string inByteOrder(const std::string& output, std::string_view closing) {
  if (output.size() < kPagometBanner.size() + closing.size() ||
      output.compare(0, kPagometBanner.size(), kPagometBanner) != 0 ||
      output.compare(output.size() - closing.size(), closing.size(), closing) != 0)
    return output;
  std::string_view body(output);
  body = body.substr(kPagometBanner.size(), body.size() - kPagometBanner.size() - closing.size());
  std::vector<std::string> reported;
  for (std::size_t end; (end = body.find("\r\n")) != std::string_view::npos;) {
    reported.emplace_back(body.substr(0, end + 2));
    body.remove_prefix(end + 2);
  }
  std::sort(reported.begin(), reported.end());
  std::string sorted = kPagometBanner;
  for (const std::string& line : reported)
    sorted += line;
  return sorted + std::string(body) + std::string(closing);
}

const std::vector<Fixture> kChapters = {
    {"long.txt", textLines(61)}, {"notes/short.txt", textLines(3)}, {"LEFT.TXT", textLines(1)}};

// A page length cannot follow {} in find's -exec ... {} +: a shell puts it after the names.
TEST(Scripting, FindHandsNamesToAShellThatPutsThePageLengthAfterThem) {
  if (const std::string why = whyNoShell(); !why.empty()) GTEST_SKIP() << why;
  const Result got =
      runScript("find . -name '*.txt' -exec sh -c 'pagomet \"$@\" /60' sh {} +", kChapters);
  const std::string closing = total(3, 2);
  EXPECT_EQ(inByteOrder(got.output, closing), kPagometBanner + counted("./long.txt", 2, 60) +
                                                  counted("./notes/short.txt", 1, 60) + closing);
  EXPECT_EQ(got.errors, "");
  EXPECT_EQ(got.exitCode, 0);
}

// xargs the same way, names with blanks kept whole by -0; margineer's margin, its exit code,
// would make xargs say 123, so the shell ends with 0 and the margins are read from the report.
TEST(Scripting, XargsHandsNamesToAShellThatPutsTheWidthAfterThem) {
  if (const std::string why = whyNoShell(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<Fixture> files = {{"A.TXT", "abc\r\n"}, {"My Letter.TXT", "hello\r\n"}};
  const std::string script = "sh -c 'margineer \"$@\" /W14 /V0 || true' sh";
  const Result kept = runScript("printf '%s\\0' *.TXT | xargs -0 " + script, files);
  EXPECT_EQ(kept.output,
            kMargineerBanner + lines({"", "My Letter.TXT is 5 characters (0.5 inches) wide.",
                                      "A.TXT is 3 characters (0.3 inches) wide."}));
  EXPECT_EQ(kept.errors, "");
  EXPECT_EQ(kept.exitCode, 0);
  // Without "|| true" the margin of the file reported last reaches xargs.
  const Result bare =
      runScript("printf '%s\\0' *.TXT | xargs -0 sh -c 'margineer \"$@\" /W14 /V0' sh", files);
  EXPECT_EQ(bare.output, kept.output);
  EXPECT_EQ(bare.exitCode, 123);
}

const std::vector<Fixture> kOneGone = {{"A.TXT", textLines(2)}, {"C.TXT", textLines(3)}};

// The first file that cannot be counted, taking them from the right, ends the run: no total, and
// the files on its left are never read.
TEST(Scripting, TheFirstMissingFileEndsTheRun) {
  if (const std::string why = whyNoShell(); !why.empty()) GTEST_SKIP() << why;
  const Result got = runScript("pagomet A.TXT GONE.TXT C.TXT; echo \"exit $?\"", kOneGone);
  EXPECT_EQ(got.output, kPagometBanner + counted("C.TXT", 1, 66) +
                            lines({"E r r o r -- File \"GONE.TXT\" not found!"}) + "exit 1\n");
  EXPECT_EQ(got.errors, "");
  EXPECT_EQ(got.exitCode, 0);
}

// One run per file keeps going past it, each run with its own exit code.
TEST(Scripting, OneRunPerFileKeepsGoing) {
  if (const std::string why = whyNoShell(); !why.empty()) GTEST_SKIP() << why;
  const Result got = runScript(
      "for f in A.TXT GONE.TXT C.TXT; do pagomet \"$f\" || echo \"not counted: $f\"; done",
      kOneGone);
  EXPECT_EQ(got.output, kPagometBanner + counted("A.TXT", 1, 66) + kPagometBanner +
                            lines({"E r r o r -- File \"GONE.TXT\" not found!"}) +
                            "not counted: GONE.TXT\n" + kPagometBanner + counted("C.TXT", 1, 66));
  EXPECT_EQ(got.errors, "");
  EXPECT_EQ(got.exitCode, 0);
}

// find -type f hands over only files: a directory whose name matches would end the run.
TEST(Scripting, FindTypeFLeavesOutWhatIsNoFile) {
  if (const std::string why = whyNoShell(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<Fixture> files = {
      {"A.TXT", textLines(2)}, {"B.TXT", textLines(70)}, {"OLD.TXT/", ""}};
  const Result only = runScript("find . -type f -name '*.TXT' -exec pagomet {} +", files);
  const std::string closing = total(3, 2);
  EXPECT_EQ(inByteOrder(only.output, closing),
            kPagometBanner + counted("./A.TXT", 1, 66) + counted("./B.TXT", 2, 66) + closing);
  EXPECT_EQ(only.errors, "");
  EXPECT_EQ(only.exitCode, 0);
  const Result all = runScript("find . -name '*.TXT' -exec pagomet {} +", files);
  EXPECT_NE(all.output.find("E r r o r -- File \"./OLD.TXT\" not found!\r\n"), std::string::npos)
      << all.output;
  EXPECT_EQ(all.exitCode, 1);
}

// No option in the manner of other programs: -- and -h are filespecs like any other name, and
// the first to be missing ends the run.
TEST(UnixOptions, AreFilespecs) {
  const std::vector<Fixture> files = {{"A.TXT", "abc\r\n"}};
  const std::string pagomet = e2e::programPath("pagomet");
  const std::string margineer = e2e::programPath("margineer");
  e2e::expectCase(pagomet, Case{"DoubleDashLast",
                                {"A.TXT", "--"},
                                files,
                                kPagometBanner + lines({"E r r o r -- File \"--\" not found!"}),
                                1});
  e2e::expectCase(pagomet, Case{"DoubleDashFirst",
                                {"--", "A.TXT"},
                                files,
                                kPagometBanner + counted("A.TXT", 1, 66) +
                                    lines({"E r r o r -- File \"--\" not found!"}),
                                1});
  e2e::expectCase(margineer, Case{"HelpLetter",
                                  {"A.TXT", "-h"},
                                  files,
                                  kMargineerBanner + lines({"E r r o r -- File \"-h\" not found!"}),
                                  255});
  e2e::expectCase(margineer,
                  Case{"DoubleDashFirst",
                       {"--", "A.TXT", "/V0"},
                       files,
                       kMargineerBanner + lines({"", "A.TXT is 3 characters (0.3 inches) wide.",
                                                 "E r r o r -- File \"--\" not found!"}),
                       255});
  // A file of that name is counted as any other.
  e2e::expectCase(pagomet, Case{"FileNamedDoubleDash",
                                {"--"},
                                {{"--", "abc\r\n"}},
                                kPagometBanner + counted("--", 1, 66),
                                0});
}

// The README's example line of accented letters and a dash, with either line end.
TEST(ReadmeExample, AccentedLineWithEitherLineEnd) {
  const std::string line = "caf\xc3\xa9 na\xc3\xafve \xe2\x80\x94 r\xc3\xa9sum\xc3\xa9";
  const std::vector<Fixture> files = {{"CRLF.TXT", line + "\r\n"}, {"LF.TXT", line + "\n"}};
  const std::string margineer = e2e::programPath("margineer");
  e2e::expectCase(margineer,
                  Case{"Bytes",
                       {"CRLF.TXT", "LF.TXT", "/V0"},
                       files,
                       kMargineerBanner + lines({"", "LF.TXT is 26 characters (2.6 inches) wide.",
                                                 "CRLF.TXT is 25 characters (2.5 inches) wide."}),
                       28});
  e2e::expectCase(margineer,
                  Case{"Characters",
                       {"CRLF.TXT", "LF.TXT", "/V0", "/U"},
                       files,
                       kMargineerBanner + lines({"", "LF.TXT is 19 characters (1.9 inches) wide.",
                                                 "CRLF.TXT is 19 characters (1.9 inches) wide."}),
                       31});
}

}  // namespace
