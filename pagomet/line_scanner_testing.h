// What the tests of the line model share: the model read byte by byte, as plainly as it can be
// said, and the scanner run with every search this processor has.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "line_scanner.h"

/// The lines of text as atEndOfText and readLine find them, one mark each: 'F' for a line whose
/// first 255 characters hold a form feed, '.' for any other.
inline std::string referenceLines(const std::string& text) {
  std::string lines;
  std::size_t at = 0;
  auto atEndOfText = [&] { return at >= text.size() || text[at] == '\x1a'; };
  while (!atEndOfText()) {
    std::string lineText;  // at most 255 characters are kept
    while (!atEndOfText() && text[at] != '\r') {
      if (lineText.size() < 255) lineText += text[at];
      ++at;
    }
    if (at < text.size() && text[at] == '\r') {
      ++at;
      if (at < text.size() && text[at] == '\n') ++at;
    }
    lines += lineText.find('\f') != std::string::npos ? 'F' : '.';
  }
  return lines;
}

/// Records the lines as a text: '.' for a plain line, 'F' for one with a form feed.
struct LineRecorder {
  std::string lines;
  void plainLines(std::uint32_t n) { lines.append(n, '.'); }
  void formFeedLine() { lines += 'F'; }
};

/// Every search this processor can run.
inline std::vector<MaskKind> availableKinds() {
  std::vector<MaskKind> kinds{MaskKind::plain};
  if (bestMaskKind() != MaskKind::plain) kinds.push_back(MaskKind::sse2);
  if (bestMaskKind() == MaskKind::avx2) kinds.push_back(MaskKind::avx2);
  return kinds;
}

/// The lines the scanner finds in text fed in blocks of blockSize, searching with kind.
inline std::string scanWith(MaskKind kind, const std::string& text, std::size_t blockSize) {
  LineScanner scanner;
  LineRecorder recorder;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t at = 0; at < text.size(); at += blockSize) {
    const std::size_t size = std::min(blockSize, text.size() - at);
    if (!scanner.feedWith(kind, bytes + at, size, recorder)) break;
  }
  scanner.finish(recorder);
  return recorder.lines;
}

/// The lines every search finds, or a mark that they disagree.
inline std::string scanLines(const std::string& text, std::size_t blockSize) {
  const std::string first = scanWith(MaskKind::plain, text, blockSize);
  for (const MaskKind kind : availableKinds()) {
    if (scanWith(kind, text, blockSize) != first) return "searches disagree";
  }
  return first;
}
