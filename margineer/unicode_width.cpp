#include "unicode_width.h"

#include "char_width.h"

namespace {

// Above every code point: a byte of no valid sequence, a lone surrogate, a cut unit.
constexpr std::uint32_t kDamaged = 0x110000;
constexpr int kNotSeen = 256;  // the flag after the 256 byte values, which nothing reads

// One character taken from the text.
struct Taken {
  std::uint32_t code;    // the code point, or kDamaged
  std::uint32_t length;  // in bytes
  int seen;              // the value it enters in the byte set, or kNotSeen
};

Taken seenAsItself(std::uint32_t code, std::uint32_t length) {
  return {code, length, code < 0xA0 ? static_cast<int>(code) : kNotSeen};
}

struct Utf8 {
  static Taken take(const std::uint8_t* b, std::size_t n, std::size_t at) {
    const std::uint32_t lead = b[at];
    if (lead < 0x80) return {lead, 1, static_cast<int>(lead)};
    const Taken damaged{kDamaged, 1, static_cast<int>(lead)};
    if (lead < 0xC2 || lead > 0xF4) return damaged;
    const std::size_t more = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    if (n - at <= more) return damaged;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    std::uint32_t low = 0x80;
    std::uint32_t high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (b[at + 1] < low || b[at + 1] > high) return damaged;
    std::uint32_t code = lead & (0x7F >> (more + 1));
    for (std::size_t i = 1; i <= more; ++i) {
      if ((b[at + i] & 0xC0) != 0x80) return damaged;
      code = code << 6 | (b[at + i] & 0x3F);
    }
    return seenAsItself(code, static_cast<std::uint32_t>(more + 1));
  }
};

template <bool kBigEndian>
struct Utf16 {
  static std::uint32_t unitAt(const std::uint8_t* b, std::size_t at) {
    return kBigEndian ? (std::uint32_t{b[at]} << 8 | b[at + 1])
                      : (std::uint32_t{b[at + 1]} << 8 | b[at]);
  }
  static Taken take(const std::uint8_t* b, std::size_t n, std::size_t at) {
    if (n - at < 2) return {kDamaged, 1, kNotSeen};
    const std::uint32_t unit = unitAt(b, at);
    if (unit < 0xD800 || unit > 0xDFFF) return seenAsItself(unit, 2);
    if (unit < 0xDC00 && n - at >= 4) {
      const std::uint32_t low = unitAt(b, at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        return {0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4, kNotSeen};
      }
    }
    return {kDamaged, 2, kNotSeen};
  }
};

// The progress dots: one after each byte position taken that is a multiple of the step.
class Dots {
 public:
  explicit Dots(ScanProgress* progress)
      : progress_(progress != nullptr && progress->dotStep != 0 ? progress : nullptr),
        next_(progress_ != nullptr ? progress_->dotStep : ~std::size_t{0}) {}

  void takenUpTo(std::size_t taken) {
    while (next_ <= taken) {
      progress_->writeDot(progress_->context);
      ++progress_->dotsWritten;
      next_ += progress_->dotStep;
    }
  }

 private:
  ScanProgress* progress_;
  std::size_t next_;
};

// Characters from U+00A0 up by the table; those below keep the rules of their byte values.
inline std::uint32_t nextColumn(std::uint32_t column, std::uint32_t code) {
  if (code >= 0xA0) {
    if (code == kDamaged) return column + 1;
    return column + static_cast<std::uint32_t>(charWidth(code));
  }
  if (code >= 32) return column + 1;
  switch (code) {
    case 13:
      return 0;
    case 8:
      return column > 0 ? column - 1 : 0;
    case 9:
      return (column / 8 + 1) * 8;
    case 10:  // under /U the line end counts no column
    case 26:
      return column;
    default:
      return column + 1;
  }
}

// The byte set is kept as one flag a value while the scan runs: a store for each character,
// where adding to the bit set would make each character wait for the one before.
template <class Form, bool kCollect>
std::uint32_t scan(const std::uint8_t* b, std::size_t n, std::size_t start, CharSet* seenChars,
                   ScanProgress* progress) {
  if (progress != nullptr) progress->dotsWritten = 0;
  Dots dots(progress);
  std::uint8_t seen[257] = {};
  std::size_t at = start;
  dots.takenUpTo(at);
  std::uint32_t longest = 0;
  while (at < n) {
    Taken c = Form::take(b, n, at);
    if (c.code == 26) break;  // a Ctrl-Z at the start of a line ends the text
    std::uint32_t column = 0;
    std::uint32_t width = 0;
    bool afterReturn = false;
    for (;;) {
      at += c.length;
      dots.takenUpTo(at);
      if (kCollect) {
        seen[c.code == 13 ? kNotSeen : c.seen] = 1;
        if (afterReturn && c.code != 10) seen[13] = 1;
      }
      column = nextColumn(column, c.code);
      if (column > width) width = column;
      afterReturn = c.code == 13;
      if (c.code == 10 || c.code == 26 || at >= n) break;
      c = Form::take(b, n, at);
    }
    if (width > longest) longest = width;
  }
  if (kCollect) {
    seenChars->makeEmpty();
    for (int v = 0; v < 256; ++v) {
      if (seen[v] != 0) seenChars->add(static_cast<std::uint8_t>(v));
    }
  }
  return longest;
}

template <class Form>
std::uint32_t scanOf(const std::uint8_t* b, std::size_t n, std::size_t start, CharSet* seenChars,
                     ScanProgress* progress) {
  if (seenChars != nullptr) return scan<Form, true>(b, n, start, seenChars, progress);
  return scan<Form, false>(b, n, start, seenChars, progress);
}

bool startsWith(const std::uint8_t* b, std::size_t n, std::uint8_t first, std::uint8_t second) {
  return n >= 2 && b[0] == first && b[1] == second;
}

}  // namespace

TextForm textFormOf(const std::uint8_t* bytes, std::size_t size) {
  if (startsWith(bytes, size, 0xFF, 0xFE)) return TextForm::utf16le;
  if (startsWith(bytes, size, 0xFE, 0xFF)) return TextForm::utf16be;
  // Whole blocks at a time, so that ASCII text costs little more than a pass of the memory.
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    std::uint8_t any = 0;
    for (std::size_t j = 0; j < 64; ++j)
      any |= bytes[i + j];
    if (any & 0x80) return TextForm::utf8;
  }
  for (; i < size; ++i) {
    if (bytes[i] & 0x80) return TextForm::utf8;
  }
  return TextForm::bytes;
}

std::uint32_t findLongestUnicodeLine(TextForm form, const std::uint8_t* bytes, std::size_t size,
                                     CharSet* seenChars, ScanProgress* progress) {
  switch (form) {
    case TextForm::utf16le:
      return scanOf<Utf16<false>>(bytes, size, startsWith(bytes, size, 0xFF, 0xFE) ? 2 : 0,
                                  seenChars, progress);
    case TextForm::utf16be:
      return scanOf<Utf16<true>>(bytes, size, startsWith(bytes, size, 0xFE, 0xFF) ? 2 : 0,
                                 seenChars, progress);
    case TextForm::utf8:
    case TextForm::bytes:
      break;
  }
  const bool mark = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
  return scanOf<Utf8>(bytes, size, mark ? 3 : 0, seenChars, progress);
}
