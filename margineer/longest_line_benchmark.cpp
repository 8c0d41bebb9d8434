// The scan of one full 64000-byte buffer of ordinary text.
#include <benchmark/benchmark.h>

#include <string>

#include "longest_line.h"

namespace {

std::string sampleText() {
  const std::string line = "\tThe quick brown fox jumps over the lazy dog, again and again.\r\n";
  std::string text;
  while (text.size() < 64000)
    text += line;
  text.resize(64000);
  return text;
}

// Argument 1: the byte values met are collected too (verbosity 2 and above).
void BM_FindLongestLine(benchmark::State& state) {
  const std::string text = sampleText();
  CharSet seen;
  CharSet* collect = state.range(0) != 0 ? &seen : nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        findLongestLine(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), collect));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FindLongestLine)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
