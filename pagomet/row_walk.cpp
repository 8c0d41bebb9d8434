#include "row_walk.h"

#include "char_width.h"
#include "column_rules.h"
#include "encoded_text.h"
#include "utf16_text.h"

namespace {

std::uint64_t countOf(std::uint64_t mask) {
  return static_cast<std::uint64_t>(__builtin_popcountll(mask));
}

// Bits below bit `to` (0 to 64).
std::uint64_t belowBit(int to) {
  return to >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
}

// Whether the UTF-8 character whose lead stands at b[at] is cut by the end of b[0, n): a lead
// of a longer character with every byte that follows it in its place, but too few of them.
bool cutByTheEnd(const std::uint8_t* b, std::size_t n, std::size_t at) {
  const std::uint8_t lead = b[at];
  if (lead < 0xC2 || lead > 0xF4) return false;
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length <= n) return false;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (at + 1 < n && (b[at + 1] < low || b[at + 1] > high)) return false;
  if (at + 2 < n && (b[at + 2] < 0x80 || b[at + 2] > 0xBF)) return false;
  return true;
}

}  // namespace

void RowWalk::tellRows(std::uint64_t rows) const {
  for (; rows > UINT32_MAX; rows -= UINT32_MAX)
    sink.plainLines(sink.target, UINT32_MAX);
  if (rows > 0) sink.plainLines(sink.target, static_cast<std::uint32_t>(rows));
}

void RowWalk::endLine() {
  if (s.lineHasFormFeed) {
    tellRows(pendingRows + static_cast<std::uint64_t>(s.rows - 1));
    pendingRows = 0;
    sink.formFeedLines(sink.target, 1);
  } else {
    pendingRows += static_cast<std::uint64_t>(s.rows);
  }
  s.column = 0;
  s.rows = 1;
  s.characters = 0;
  s.lineHasFormFeed = false;
}

// n ordinary columns: a character that would print past the width starts the next row.
void RowWalk::columns(std::int64_t n) {
  const std::int64_t to = s.column + n;
  if (to > width) {
    const std::int64_t wraps = (to - 1) / width;
    s.rows += wraps;
    s.column = to - wraps * width;
  } else {
    s.column = to;
  }
}

void RowWalk::characters(std::int64_t n) {
  if (n == 0) return;
  s.characters += n;
  columns(n);
}

// A character of two columns does not split across rows.
void RowWalk::wideCharacter(int n) {
  if (n == 2 && width >= 2) {
    if (s.column + 2 > width) {
      ++s.rows;
      s.column = 0;
    }
    s.column += 2;
  } else {
    columns(n);
  }
}

bool RowWalk::events(std::int64_t at, const std::uint8_t* bytes, int count, std::uint64_t events,
                     std::uint64_t taken) {
  int from = 0;  // the first byte of the block not dealt with
  if (skipTo > at) from = static_cast<int>(skipTo - at < count ? skipTo - at : count);
  for (; events != 0; events &= events - 1) {
    const int bit = __builtin_ctzll(events);
    if (bit < from) continue;  // a byte of a character already read
    characters(bit - from - static_cast<int>(countOf(taken & belowBit(bit) & ~belowBit(from))));
    from = bit + 1;
    const std::uint8_t b = bytes[bit];
    if (b == '\r' || b == '\n') {
      endLine();
    } else if (b == kTab) {
      ++s.characters;
      s.column = columnAfterTab(s.column);
      if (s.column >= width) {
        ++s.rows;
        s.column = 0;
      }
    } else if (b == kBackspace) {
      ++s.characters;
      s.column = columnAfterBackspace(s.column);
    } else if (b == '\f') {
      if (s.characters < LineScanner::kCharactersLookedAt) s.lineHasFormFeed = true;
      characters(1);
    } else if (b == '\x1a') {
      if (s.characters > 0) endLine();
      return false;
    } else if (unitColumns) {  // a UTF-16 unit of no column or of two
      ++s.characters;
      wideCharacter(b == CodeUnits::kTwoColumns ? 2 : 0);
    } else {  // with character widths, a byte from 128 up
      const auto start = static_cast<std::size_t>(at + bit);
      const auto n = static_cast<std::size_t>(size);
      if (!last && cutByTheEnd(data, n, start)) {
        s.cutLength = static_cast<std::uint8_t>(n - start);
        for (std::size_t i = 0; i < s.cutLength; ++i)
          s.cut[i] = data[start + i];
        skipTo = size;
        return true;
      }
      const Decoded c = decodeUtf8(data, n, start);
      s.characters += c.length;
      wideCharacter(c.code == kDamaged ? 1 : charWidthOutOfLine(c.code));
      skipTo = at + bit + c.length;
      if (skipTo - at > from) from = static_cast<int>(skipTo - at < count ? skipTo - at : count);
    }
  }
  characters(count - from - static_cast<int>(countOf(taken & ~belowBit(from))));
  return true;
}
