// The line scan and page count of one full read buffer of each kind of text.
#include <benchmark/benchmark.h>

#include <string>

#include "line_scanner.h"
#include "page_count.h"
#include "page_count_testing.h"

namespace {

const std::string kLine = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed.\r\n";

std::string fill(const std::string& unit) {
  std::string text;
  while (text.size() < PageRun::kBlockSize)
    text += unit;
  text.resize(PageRun::kBlockSize);
  return text;
}

// kLine with its first byte, or its line end, replaced.
std::string lineStartingWith(char first) {
  std::string line = kLine;
  line[0] = first;
  return line;
}

std::string lineEndingWith(const char* end) {
  std::string line = kLine;
  line.resize(line.size() - 2);
  line += end;
  return line;
}

std::string shape(int kind) {
  switch (kind) {
    case 0: {  // lines of about 60 characters, a form feed every 60 lines
      std::string page;
      for (int i = 0; i < 59; ++i)
        page += kLine;
      page += '\f';
      page += kLine;
      return fill(page);
    }
    case 1:
      return fill("\r\n");  // 2-byte lines
    case 2:
      return fill(lineEndingWith("\r"));  // carriage returns alone
    case 3:
      return fill(lineStartingWith('\f'));  // a form feed on every line
    case 4:
      return fill("\f");  // nothing but form feeds
    case 5: {             // lines of 100 KB
      std::string line(100000, 'x');
      line += "\r\n";
      return fill(line);
    }
    default:  // Linux lines, with line feeds as line ends
      return fill(lineEndingWith("\n"));
  }
}

// Argument: the kind of text (see shape); kinds 0 and 6 are also counted with line feeds as
// line ends (argument + 10).
void BM_CountPages(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0) % 10);
  const bool lineFeedsEndLines = state.range(0) >= 10;
  const std::string text = shape(kind);
  static PageRun run;
  for (auto _ : state) {
    countPagesOf(run, text, lineFeedsEndLines);
    benchmark::DoNotOptimize(run.filePages);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountPages)->DenseRange(0, 6)->Arg(10)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
