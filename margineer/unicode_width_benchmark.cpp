// The Unicode scan of one full 64000-byte buffer: UTF-8 of mostly two- and three-byte
// characters, the same text in UTF-16, and ASCII read as UTF-8.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "unicode_width_testing.h"

namespace {

// Argument 0: 0 Greek, Cyrillic and Japanese words in UTF-8; 1 the same in UTF-16 (little
// endian); 2 ASCII words.
std::string sampleText(int kind) {
  const char* unicodeWords[] = {"καλημέρα", "κόσμε",    "γράμμα", "σελίδα", "привет", "мир",
                                "строка",   "страница", "поле",   "日本語", "文字",   "幅",
                                "余白",     "印刷",     "頁",     "行",     "and",    "of"};
  const char* asciiWords[] = {"the",  "quick", "brown", "fox",     "jumps", "over",    "a",
                              "lazy", "dog",   "while", "margins", "and",   "pitches", "wait"};
  std::mt19937 random(2);
  std::string text;
  while (text.size() < 64000) {
    const unsigned count = 3 + random() % 8;
    for (unsigned i = 0; i < count; ++i) {
      if (i > 0) text += ' ';
      text += kind == 2 ? asciiWords[random() % 14] : unicodeWords[random() % 18];
    }
    text += "\r\n";
  }
  if (kind == 1) text = utf16Of(text, false);
  // Cut at a character boundary below 64000 bytes.
  std::size_t end = 64000;
  if (kind == 1) {
    end -= end % 2;
  } else {
    while ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
  }
  text.resize(end);
  return text;
}

// Argument 1: the byte values met are collected too (verbosity 2 and above).
void BM_FindLongestUnicodeLine(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const std::string text = sampleText(kind);
  const TextForm form = kind == 1 ? TextForm::utf16le : TextForm::utf8;
  CharSet seen;
  CharSet* collect = state.range(1) != 0 ? &seen : nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(findLongestUnicodeLine(
        form, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), collect));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FindLongestUnicodeLine)
    ->ArgNames({"text", "collect"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
