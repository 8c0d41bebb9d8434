// The programs under load: a wildcard over 50,000 files, 50,000 long names, a 4 GiB file, lines
// past 4 GiB, a 10 MB line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "banners.h"
#include "e2e_harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The bound of the rows of one big file: their peaks were 908 to 1,116 KiB over 30 runs of each
// (the 4 GiB sparse file, the lines past 4 GiB by both programs, the 10 MB line by both) with the
// whole suite beside them at ctest -j4, which leaves 3 MiB above that spread.
constexpr long kMemoryLimitKiB = 4 * 1024;

// Sanitizers hold shadow memory of their own, and an emulator holds the program's translation,
// so the memory limit is checked without them, and for the shipped (GCC) build only.
bool measuresMemory() {
#if defined(E2E_SANITIZED) || defined(E2E_OTHER_COMPILER)
  return false;
#else
  return !emulated();
#endif
}

// A run of one program stayed under the memory limit.
void expectLittleMemory(const Result& result) {
  if (!measuresMemory()) return;
  EXPECT_GT(result.peakMemoryKiB, 0);
  EXPECT_LT(result.peakMemoryKiB, kMemoryLimitKiB);
}

std::string lastLine(const std::string& output) {
  const std::size_t end = output.rfind("\r\n");
  const std::size_t start = output.rfind("\r\n", end - 1);
  return output.substr(start + 2, end - start - 2);
}

TEST(Load, FiftyThousandFilesByOneWildcard) {
  RunOptions options;
  options.prepare = [](const fs::path& work) {
    char name[32];
    for (int i = 0; i < 50000; ++i) {
      std::snprintf(name, sizeof name, "F%05d.TXT", i);
      const int fd = open((work / name).c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, i % 2 == 0 ? "line\r\n" : "\f\r\nmore\r\n", i % 2 == 0 ? 6 : 9),
                i % 2 == 0 ? 6 : 9);
      close(fd);
    }
  };
  const Result pages = run(programPath("pagomet"), {"*.TXT"}, {}, options);
  EXPECT_EQ(pages.exitCode, 0);
  EXPECT_EQ(lastLine(pages.output), "*** Total:  75000 pages for 50000 files. ***");
  EXPECT_NE(pages.output.find("F49999.TXT is 2 pages long."), std::string::npos);
  EXPECT_EQ(pages.errors, "");

  const Result width = run(programPath("margineer"), {"F*.TXT", "/V0"}, {}, options);
  EXPECT_EQ(width.exitCode, 38);  // the last file reported, F49999.TXT: 4 columns wide
  EXPECT_EQ(lastLine(width.output), "F49999.TXT is 4 characters (0.4 inches) wide.");
  std::size_t reports = 0;
  for (std::size_t at = 0; (at = width.output.find(" wide.\r\n", at)) != std::string::npos; ++at) {
    ++reports;
  }
  EXPECT_EQ(reports, 50000U);
  EXPECT_EQ(width.errors, "");
}

// The peak memory of each program over many long names by one wildcard, after its report.
struct LongNamePeaks {
  long pagometKiB;
  long margineerKiB;
};

// count names of 62 characters, their first five digits in name order, each a file of one line.
LongNamePeaks longNamesByOneWildcard(int count) {
  RunOptions options;
  options.measureMemory = true;
  options.prepare = [count](const fs::path& work) {
    std::uint32_t state = 1;
    for (int i = 0; i < count; ++i) {
      std::string name = std::to_string(100000 + i).substr(1) + "_";
      while (name.size() < 58) {
        state = state * 1664525 + 1013904223;
        name += static_cast<char>('a' + (state >> 24) % 26);
      }
      name += ".TXT";
      ASSERT_EQ(name.size(), 62U);
      const int fd = open((work / name).c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, "line\r\n", 6), 6);
      close(fd);
    }
  };
  const std::string files = std::to_string(count);
  const Result pages = run(programPath("pagomet"), {"*"}, {}, options);
  EXPECT_EQ(pages.exitCode, 0);
  EXPECT_EQ(lastLine(pages.output), "*** Total:  " + files + " pages for " + files + " files. ***");
  EXPECT_EQ(pages.output.find("With 66 lines per page, 00000_"), kPagometBanner.size());
  const Result width = run(programPath("margineer"), {"*", "/V0"}, {}, options);
  EXPECT_EQ(width.exitCode, 38);
  EXPECT_EQ(lastLine(width.output).substr(0, 6),
            std::to_string(100000 + count - 1).substr(1) + "_");
  return {pages.peakMemoryKiB, width.peakMemoryKiB};
}

// The names a wildcard matches are kept compactly: each name of 62 characters costs at most
// kBytesPerLongName, beyond a fixed part of at most kFixedPartKiB, whatever the count. Both are
// found from two runs, of 25,000 and 50,000 names: the growth between them is the cost of 25,000
// names, and the first run less that cost is the fixed part. Measured over 30 runs of each count
// and each program with the whole suite beside them (ctest -j4 on 15 cores, and again with all
// of it on 2 cores under taskset): 57 to 69 bytes a name, a fixed part of 640 to 1,224 KiB (the
// program, its buffers and the C library's); the peaks themselves 2,320 to 2,616 KiB at 25,000
// names and 3,856 to 4,148 KiB at 50,000, where a bound of 4 MiB on the peak failed at random.
// The bounds leave 19 bytes a name and 800 KiB of fixed part above that spread; blocks of names
// kept a third empty and written whole (90 bytes a name) fail, as would a string for each name.
constexpr long kBytesPerLongName = 88;
constexpr long kFixedPartKiB = 2048;

TEST(Load, FiftyThousandLongNamesByOneWildcardInLittleMemory) {
  const LongNamePeaks few = longNamesByOneWildcard(25000);
  const LongNamePeaks many = longNamesByOneWildcard(50000);
  if (!measuresMemory()) return;
  const struct {
    const char* program;
    long fewKiB;
    long manyKiB;
  } peaks[] = {{"pagomet", few.pagometKiB, many.pagometKiB},
               {"margineer", few.margineerKiB, many.margineerKiB}};
  for (const auto& peak : peaks) {
    SCOPED_TRACE(std::string(peak.program) + ": " + std::to_string(peak.fewKiB) +
                 " KiB at 25,000 names, " + std::to_string(peak.manyKiB) + " KiB at 50,000");
    ASSERT_GT(peak.fewKiB, 0);
    const long growthKiB = peak.manyKiB - peak.fewKiB;
    EXPECT_LE(growthKiB * 1024, 25000 * kBytesPerLongName)
        << growthKiB * 1024 / 25000 << " bytes a name";
    EXPECT_LE(peak.fewKiB - growthKiB, kFixedPartKiB);
  }
}

TEST(Load, FourGibibyteSparseFileReadWholeInLittleMemory) {
  RunOptions options;
  options.measureMemory = true;
  options.prepare = [](const fs::path& work) {
    // Holes, with a form-feed line after each of the first three gibibytes: one page each.
    const int fd = open((work / "SPARSE.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 4LL << 30), 0);
    for (long long gib = 1; gib <= 3; ++gib) {
      ASSERT_EQ(pwrite(fd, "\r\n\f\r\n", 5, gib << 30), 5);
    }
    close(fd);
  };
  const Result result = run(programPath("pagomet"), {"SPARSE.DAT"}, {}, options);
  EXPECT_EQ(result.output,
            kPagometBanner + lines({"With 66 lines per page, SPARSE.DAT is 4 pages long."}));
  EXPECT_EQ(result.exitCode, 0);
  expectLittleMemory(result);
}

// Past 4 GiB, where a 32-bit file offset ends: margineer opens such a file and reads its first
// 64000 bytes, pagomet reads it whole and finds the lines beyond 4 GiB.
TEST(Load, LinesPastFourGibibytesOfASparseFile) {
  RunOptions options;
  options.measureMemory = true;
  options.prepare = [](const fs::path& work) {
    // 1000 lines of 62 columns fill the first 64000 bytes; holes follow, then a form-feed line
    // 1 KiB and another 512 KiB past 4 GiB, and holes again up to 4 GiB and 1 MiB.
    constexpr long long kFourGiB = 4LL << 30;
    const int fd = open((work / "BEYOND.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, kFourGiB + (1 << 20)), 0);
    const std::string text = repeat(std::string(62, 'x') + "\r\n", 1000);
    ASSERT_EQ(pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    for (const long long at : {kFourGiB + 1024, kFourGiB + (512 << 10)}) {
      ASSERT_EQ(pwrite(fd, "\r\n\f\r\n", 5, at), 5);
    }
    close(fd);
  };
  // 1001 lines before the first form feed (the holes the last of them): 16 pages; then a page
  // from each form feed.
  const Result pages = run(programPath("pagomet"), {"BEYOND.DAT"}, {}, options);
  EXPECT_EQ(pages.output,
            kPagometBanner + lines({"With 66 lines per page, BEYOND.DAT is 18 pages long."}));
  EXPECT_EQ(pages.exitCode, 0);
  EXPECT_EQ(pages.errors, "");
  expectLittleMemory(pages);
  const Result width = run(programPath("margineer"), {"BEYOND.DAT", "/V0"}, {}, options);
  EXPECT_EQ(width.output,
            kMargineerBanner + lines({"", "BEYOND.DAT is 62 characters (6.2 inches) wide."}));
  EXPECT_EQ(width.exitCode, 9);  // (80 - 62) / 2 on the 8-inch carriage at 10 per inch
  EXPECT_EQ(width.errors, "");
  expectLittleMemory(width);
}

TEST(Load, TenMegabyteLineWithoutCarriageReturn) {
  const std::vector<Fixture> files = {{"LONG.TXT", std::string(10'000'000, 'x') + "\n"}};
  RunOptions options;
  options.measureMemory = true;
  const Result pages = run(programPath("pagomet"), {"LONG.TXT"}, files, options);
  EXPECT_EQ(pages.output,
            kPagometBanner + lines({"With 66 lines per page, LONG.TXT is 1 page long."}));
  EXPECT_EQ(pages.exitCode, 0);
  expectLittleMemory(pages);
  const Result width = run(programPath("margineer"), {"LONG.TXT", "/V0"}, files, options);
  EXPECT_EQ(width.output,
            kMargineerBanner + lines({"", "LONG.TXT is 64000 characters (6400.0 inches) wide."}));
  EXPECT_EQ(width.exitCode, 255);
  expectLittleMemory(width);
}

}  // namespace
}  // namespace e2e
