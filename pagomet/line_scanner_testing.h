// What the tests of the line model share: the model read byte by byte, as plainly as it can be
// said, and the scanner run with every search this processor has, on both of its paths.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "line_scanner.h"

/// The lines of text as atEndOfText and readLine find them, one mark each: 'F' for a line whose
/// first 255 characters hold a form feed, '.' for any other. With lineFeedsEndLines a line feed
/// that follows no carriage return ends a line too.
inline std::string referenceLines(const std::string& text, bool lineFeedsEndLines = false) {
  std::string lines;
  std::size_t at = 0;
  auto atEndOfText = [&] { return at >= text.size() || text[at] == '\x1a'; };
  auto atLineEnd = [&] { return text[at] == '\r' || (lineFeedsEndLines && text[at] == '\n'); };
  while (!atEndOfText()) {
    std::string lineText;  // at most 255 characters are kept
    while (!atEndOfText() && !atLineEnd()) {
      if (lineText.size() < 255) lineText += text[at];
      ++at;
    }
    if (at < text.size() && text[at] == '\r') {
      ++at;
      if (at < text.size() && text[at] == '\n') ++at;
    } else if (at < text.size() && text[at] == '\n') {
      ++at;
    }
    lines += lineText.find('\f') != std::string::npos ? 'F' : '.';
  }
  return lines;
}

/// Records the lines as a text: '.' for a plain line, 'F' for one with a form feed.
struct LineRecorder {
  std::string lines;
  void plainLines(std::uint32_t n) { lines.append(n, '.'); }
  void formFeedLines(std::uint32_t n) { lines.append(n, 'F'); }
};

/// Every search this processor can run.
inline std::vector<MaskKind> availableKinds() {
  std::vector<MaskKind> kinds{MaskKind::plain};
  if (bestMaskKind() != MaskKind::plain) kinds.push_back(MaskKind::sse2);
  if (bestMaskKind() == MaskKind::avx2) kinds.push_back(MaskKind::avx2);
  return kinds;
}

/// How the scanner is run on a text.
struct ScanWay {
  MaskKind kind = MaskKind::plain;
  std::size_t blockSize = 128 * 1024;  // the text is fed in blocks of this size
  bool lineFeedsEndLines = false;
  ScanPath path = ScanPath::fast;
};

/// The lines the scanner finds in text run the given way.
inline std::string scanWith(const ScanWay& way, const std::string& text) {
  LineScanner scanner(way.lineFeedsEndLines);
  LineRecorder recorder;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t at = 0; at < text.size(); at += way.blockSize) {
    const std::size_t size = std::min(way.blockSize, text.size() - at);
    if (!scanner.feedWith(way.kind, bytes + at, size, recorder, way.path)) break;
  }
  scanner.finish(recorder);
  return recorder.lines;
}

/// The lines that every search on both paths finds, or a mark that they disagree.
inline std::string scanLines(const std::string& text, std::size_t blockSize,
                             bool lineFeedsEndLines = false) {
  const std::string first = scanWith({MaskKind::plain, blockSize, lineFeedsEndLines}, text);
  for (const MaskKind kind : availableKinds()) {
    for (const ScanPath path : {ScanPath::fast, ScanPath::exact}) {
      if (scanWith({kind, blockSize, lineFeedsEndLines, path}, text) != first) {
        return "searches disagree";
      }
    }
  }
  return first;
}

/// The mask of value in bytes[0, 64), byte by byte.
inline std::uint64_t referenceMask(const std::uint8_t* bytes, std::uint8_t value) {
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    if (bytes[i] == value) mask |= std::uint64_t{1} << i;
  }
  return mask;
}

namespace line_scanner_testing {

template <MaskKind kKind>
inline std::uint64_t maskOf(const std::uint8_t* bytes, std::uint8_t value) {
  return Block64<kKind>(bytes).mask(value);
}

template <MaskKind kKind>
inline bool holdsAnyOf(const std::uint8_t* bytes, int set) {
  const Block64<kKind> block(bytes);
  switch (set) {
    case 0:
      return block.holdsAny('\f', '\x1a');
    case 1:
      return block.holdsAny('\r', '\x1a');
    default:
      return block.holdsAny('\r', '\n', '\x1a');
  }
}

template <MaskKind kKind>
inline bool holdsEitherOf(const std::uint8_t* bytes, int set) {
  const Block64<kKind> block(bytes);
  return set == 0 ? block.holdsEither('\f', '\x1a') : block.holdsEither('\r', '\x1a');
}

template <MaskKind kKind>
inline std::uint64_t tallyOf(const std::uint8_t* blocks, int count, std::uint8_t value) {
  ByteTally<kKind> tally;
  for (int i = 0; i < count; ++i)
    tally.add(Block64<kKind>(blocks + 64 * i), value);
  return tally.total();
}

// The blocks begin one byte after `blocks`, which is the byte before the first.
template <MaskKind kKind>
inline std::uint64_t tallyUnlessAfterOf(const std::uint8_t* blocks, int count, std::uint8_t value,
                                        std::uint8_t previous) {
  ByteTally<kKind> tally;
  for (int i = 0; i < count; ++i) {
    tally.addUnlessAfter(Block64<kKind>(blocks + 1 + 64 * i), value,
                         Block64<kKind>(blocks + 64 * i), previous);
  }
  return tally.total();
}

#if defined(PAGOMET_X86_MASKS)
__attribute__((target("avx2"))) inline std::uint64_t avx2Mask(const std::uint8_t* bytes,
                                                              std::uint8_t value) {
  return maskOf<MaskKind::avx2>(bytes, value);
}
__attribute__((target("avx2"))) inline bool avx2HoldsAny(const std::uint8_t* bytes, int set) {
  return holdsAnyOf<MaskKind::avx2>(bytes, set);
}
__attribute__((target("avx2"))) inline bool avx2HoldsEither(const std::uint8_t* bytes, int set) {
  return holdsEitherOf<MaskKind::avx2>(bytes, set);
}
__attribute__((target("avx2"))) inline std::uint64_t avx2Tally(const std::uint8_t* blocks,
                                                               int count, std::uint8_t value) {
  return tallyOf<MaskKind::avx2>(blocks, count, value);
}
__attribute__((target("avx2"))) inline std::uint64_t avx2TallyUnlessAfter(
    const std::uint8_t* blocks, int count, std::uint8_t value, std::uint8_t previous) {
  return tallyUnlessAfterOf<MaskKind::avx2>(blocks, count, value, previous);
}
#endif

}  // namespace line_scanner_testing

/// The mask of value in bytes[0, 64), searched with kind.
inline std::uint64_t blockMask(MaskKind kind, const std::uint8_t* bytes, std::uint8_t value) {
  using namespace line_scanner_testing;
#if defined(PAGOMET_X86_MASKS)
  if (kind == MaskKind::avx2) return avx2Mask(bytes, value);
  if (kind == MaskKind::sse2) return maskOf<MaskKind::sse2>(bytes, value);
#endif
  return maskOf<MaskKind::plain>(bytes, value);
}

/// The byte sets the scanner asks a block about: whether any of them stands in bytes[0, 64),
/// searched with kind. Set 0: form feed and Ctrl-Z; 1: carriage return and Ctrl-Z; 2: carriage
/// return, line feed and Ctrl-Z.
inline bool blockHoldsAny(MaskKind kind, const std::uint8_t* bytes, int set) {
  using namespace line_scanner_testing;
#if defined(PAGOMET_X86_MASKS)
  if (kind == MaskKind::avx2) return avx2HoldsAny(bytes, set);
  if (kind == MaskKind::sse2) return holdsAnyOf<MaskKind::sse2>(bytes, set);
#endif
  return holdsAnyOf<MaskKind::plain>(bytes, set);
}

/// The first two sets of blockHoldsAny (0 or 1), asked with holdsEither.
inline bool blockHoldsEither(MaskKind kind, const std::uint8_t* bytes, int set) {
  using namespace line_scanner_testing;
#if defined(PAGOMET_X86_MASKS)
  if (kind == MaskKind::avx2) return avx2HoldsEither(bytes, set);
  if (kind == MaskKind::sse2) return holdsEitherOf<MaskKind::sse2>(bytes, set);
#endif
  return holdsEitherOf<MaskKind::plain>(bytes, set);
}

/// How often value stands in the count blocks of 64 bytes from blocks on (count at most the
/// tally's kMaxBlocks), tallied with kind.
inline std::uint64_t blockTally(MaskKind kind, const std::uint8_t* blocks, int count,
                                std::uint8_t value) {
  using namespace line_scanner_testing;
#if defined(PAGOMET_X86_MASKS)
  if (kind == MaskKind::avx2) return avx2Tally(blocks, count, value);
  if (kind == MaskKind::sse2) return tallyOf<MaskKind::sse2>(blocks, count, value);
#endif
  return tallyOf<MaskKind::plain>(blocks, count, value);
}

/// How often value stands, with no previous right before it, in the count blocks of 64 bytes
/// that begin at blocks + 1 (blocks[0] is the byte before them), tallied with kind.
inline std::uint64_t blockTallyUnlessAfter(MaskKind kind, const std::uint8_t* blocks, int count,
                                           std::uint8_t value, std::uint8_t previous) {
  using namespace line_scanner_testing;
#if defined(PAGOMET_X86_MASKS)
  if (kind == MaskKind::avx2) return avx2TallyUnlessAfter(blocks, count, value, previous);
  if (kind == MaskKind::sse2) {
    return tallyUnlessAfterOf<MaskKind::sse2>(blocks, count, value, previous);
  }
#endif
  return tallyUnlessAfterOf<MaskKind::plain>(blocks, count, value, previous);
}

/// The most blocks a tally of kind takes between two totals.
inline int tallyBlocks(MaskKind kind) {
#if defined(PAGOMET_X86_MASKS)
  if (kind == MaskKind::avx2) return ByteTally<MaskKind::avx2>::kMaxBlocks;
  if (kind == MaskKind::sse2) return ByteTally<MaskKind::sse2>::kMaxBlocks;
#endif
  return ByteTally<MaskKind::plain>::kMaxBlocks;
}

/// The byte values of each set of blockHoldsAny.
inline std::vector<std::uint8_t> holdsAnySet(int set) {
  switch (set) {
    case 0:
      return {'\f', 0x1a};
    case 1:
      return {'\r', 0x1a};
    default:
      return {'\r', '\n', 0x1a};
  }
}
