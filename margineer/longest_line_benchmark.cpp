// The scan of one full 64000-byte buffer, with each instruction set and each way through a block.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "longest_line.h"

namespace {

// Argument 0: the text. 0: lines of words with CR LF, a fifth of them after a tab; 1: the same
// with line feeds only; 2: one sentence over and over, each line after a tab.
std::string sampleText(int kind) {
  std::string text;
  if (kind == 2) {
    const std::string line = "\tThe quick brown fox jumps over the lazy dog, again and again.\r\n";
    while (text.size() < 64000)
      text += line;
  } else {
    std::mt19937 random(1);
    const char* words[] = {"the",  "quick", "brown", "fox",     "jumps", "over",    "a",
                           "lazy", "dog",   "while", "margins", "and",   "pitches", "wait"};
    while (text.size() < 64000) {
      if (random() % 5 == 0) text += '\t';
      const unsigned count = 3 + random() % 10;
      for (unsigned i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += words[random() % 14];
      }
      text += kind == 0 ? "\r\n" : "\n";
    }
  }
  text.resize(64000);
  return text;
}

// Argument 1: the instruction set (InstructionSet); 2: the ways through a block (BlockPaths); 3:
// the byte values met are collected too (verbosity 2 and above).
void BM_FindLongestLine(benchmark::State& state) {
  const std::string text = sampleText(static_cast<int>(state.range(0)));
  const auto set = static_cast<InstructionSet>(state.range(1));
  const auto paths = static_cast<BlockPaths>(state.range(2));
  if (!runs(offeredCapabilities(), set)) {
    state.SkipWithError("this processor lacks the instruction set");
    return;
  }
  CharSet seen;
  CharSet* collect = state.range(3) != 0 ? &seen : nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        findLongestLineWith(set, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                  collect, LineFeedWidth::oneColumn, nullptr, paths}));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FindLongestLine)
    ->ArgNames({"text", "set", "paths", "collect"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0}})
    ->ArgsProduct({{0}, {2}, {0, 2}, {1}});

}  // namespace

BENCHMARK_MAIN();
