// What the tests of the line model share: the model read byte by byte, as plainly as it can be
// said, and the scanner run with every instruction set this processor has, on both of its paths;
// the block searches of each set are in block_probe.h.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "block_probe.h"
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

/// How the scanner is run on a text.
struct ScanWay {
  InstructionSet set = InstructionSet::plain;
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
    if (!scanner.feedWith(way.set, bytes + at, size, recorder, way.path)) break;
  }
  scanner.finish(recorder);
  return recorder.lines;
}

/// The lines that every search on both paths finds, or a mark that they disagree.
inline std::string scanLines(const std::string& text, std::size_t blockSize,
                             bool lineFeedsEndLines = false) {
  const std::string first = scanWith({InstructionSet::plain, blockSize, lineFeedsEndLines}, text);
  for (const InstructionSet set : availableInstructionSets()) {
    for (const ScanPath path : {ScanPath::fast, ScanPath::exact}) {
      if (scanWith({set, blockSize, lineFeedsEndLines, path}, text) != first) {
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
