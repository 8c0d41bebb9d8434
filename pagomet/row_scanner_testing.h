// What the tests of the row model share: the model read byte by byte, a line at a time, as
// plainly as it can be said, and the row scanner run with every instruction set this processor
// has.
#pragma once

#include <algorithm>
#include <string>

#include "char_width.h"
#include "line_scanner_testing.h"
#include "row_scanner.h"

/// How a text is measured.
struct RowWay {
  long width = 80;
  bool lineFeedsEndLines = false;
  bool characterWidths = false;  // UTF-8 characters by their widths
};

/// The length of the UTF-8 character at text[at] and its code point, or 1 and -1 for a byte
/// of no valid character: the shortest form only, no surrogate, nothing past U+10FFFF.
inline std::pair<std::size_t, long> referenceCharacter(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  std::size_t length = 0;
  long code = 0;
  if (lead >= 0xC0 && lead < 0xE0) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    code = lead & 0x07;
  } else {
    return {1, -1};
  }
  if (at + length > text.size()) return {1, -1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {1, -1};
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  const long least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {1, -1};
  }
  return {length, code};
}

/// The rows of one line of text, as the print system's filter prints it: columns count from the
/// start of each row.
inline long referenceRowsOf(const std::string& line, const RowWay& way) {
  long column = 0;
  long rows = 1;
  const auto oneColumn = [&] {
    if (column == way.width) {
      ++rows;
      column = 0;
    }
    ++column;
  };
  for (std::size_t at = 0; at < line.size();) {
    const char c = line[at];
    if (c == '\t') {
      column = (column / 8 + 1) * 8;
      if (column >= way.width) {
        ++rows;
        column = 0;
      }
      ++at;
    } else if (c == '\b') {
      if (column > 0) --column;
      ++at;
    } else if (way.characterWidths && static_cast<unsigned char>(c) >= 0x80) {
      const auto [length, code] = referenceCharacter(line, at);
      const int width = code < 0 ? 1 : charWidth(static_cast<char32_t>(code));
      if (width == 2 && way.width >= 2) {
        if (column + 2 > way.width) {
          ++rows;
          column = 0;
        }
        column += 2;
      } else {
        for (int i = 0; i < width; ++i)
          oneColumn();
      }
      at += length;
    } else {
      oneColumn();
      ++at;
    }
  }
  return rows;
}

/// The rows of text as the line model splits it into lines, one mark a row: '.' for a row of a
/// line without a form feed among its first 255 characters, and for a line with one its rows but
/// the last as '.' and its last as 'F'.
inline std::string referenceRows(const std::string& text, const RowWay& way) {
  std::string rows;
  std::size_t at = 0;
  auto atEndOfText = [&] { return at >= text.size() || text[at] == '\x1a'; };
  auto atLineEnd = [&] { return text[at] == '\r' || (way.lineFeedsEndLines && text[at] == '\n'); };
  while (!atEndOfText()) {
    std::string line;
    while (!atEndOfText() && !atLineEnd())
      line += text[at++];
    if (at < text.size() && text[at] == '\r') {
      ++at;
      if (at < text.size() && text[at] == '\n') ++at;
    } else if (at < text.size() && text[at] == '\n') {
      ++at;
    }
    const long n = referenceRowsOf(line, way);
    const bool formFeed = line.substr(0, 255).find('\f') != std::string::npos;
    rows.append(static_cast<std::size_t>(formFeed ? n - 1 : n), '.');
    if (formFeed) rows += 'F';
  }
  return rows;
}

/// The rows the row scanner finds in text, fed in blocks of blockSize, with the instructions of
/// set.
inline std::string scanRowsWith(InstructionSet set, const std::string& text, std::size_t blockSize,
                                const RowWay& way) {
  RowScanner scanner(way.width, way.lineFeedsEndLines, way.characterWidths);
  LineRecorder recorder;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t at = 0; at < text.size(); at += blockSize) {
    const std::size_t size = std::min(blockSize, text.size() - at);
    if (!scanner.feedWith(set, bytes + at, size, recorder)) break;
  }
  scanner.finishWith(set, recorder);
  return recorder.lines;
}

/// The rows that every instruction set finds, or a mark that they disagree.
inline std::string scanRows(const std::string& text, std::size_t blockSize, const RowWay& way) {
  const std::string first = scanRowsWith(InstructionSet::plain, text, blockSize, way);
  for (const InstructionSet set : availableInstructionSets()) {
    if (scanRowsWith(set, text, blockSize, way) != first) return "searches disagree";
  }
  return first;
}
