#include "unicode_width.h"

#include "char_width.h"
#include "column_rules.h"
#include "encoded_text.h"

namespace {

constexpr int kNotSeen = 256;  // the flag after the 256 byte values, which nothing reads

// One character taken from the text.
struct Taken {
  std::uint32_t code;    // the code point, or kDamaged
  std::uint32_t length;  // in bytes
  int seen;              // the value it enters in the byte set, or kNotSeen
};

// The codes below U+00A0 enter the byte set as themselves.
int seenAsItself(std::uint32_t code) {
  return code < 0xA0 ? static_cast<int>(code) : kNotSeen;
}

struct Utf8 {
  static Taken take(const std::uint8_t* b, std::size_t n, std::size_t at) {
    const std::uint32_t lead = b[at];
    if (lead < 0x80) return {lead, 1, static_cast<int>(lead)};
    // A byte of no valid sequence enters the set as itself.
    return decodeUtf8Sequence<Taken>(lead, b, n, at, {kDamaged, 1, static_cast<int>(lead)},
                                     [](std::uint32_t code, std::uint32_t length) {
                                       return Taken{code, length, seenAsItself(code)};
                                     });
  }
};

template <Encoding kEncoding>
struct Utf16 {
  static Taken take(const std::uint8_t* b, std::size_t n, std::size_t at) {
    // A damaged unit, above every code point, is not seen either.
    return decodeUtf16<kEncoding, Taken>(b, n, at, [](std::uint32_t code, std::uint32_t length) {
      return Taken{code, length, seenAsItself(code)};
    });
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
    case kCarriageReturn:
      return columnAfterCarriageReturn(column);
    case kBackspace:
      return columnAfterBackspace(column);
    case kTab:
      return columnAfterTab(column);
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

}  // namespace

TextForm textFormOf(const std::uint8_t* bytes, std::size_t size) {
  if (const std::optional<Encoding> mark = utf16MarkOf(bytes, size)) {
    return *mark == Encoding::utf16le ? TextForm::utf16le : TextForm::utf16be;
  }
  return isAscii(bytes, size) ? TextForm::bytes : TextForm::utf8;
}

std::uint32_t findLongestUnicodeLine(TextForm form, const std::uint8_t* bytes, std::size_t size,
                                     CharSet* seenChars, ScanProgress* progress) {
  switch (form) {
    case TextForm::utf16le:
      return scanOf<Utf16<Encoding::utf16le>>(
          bytes, size, byteOrderMarkLength(Encoding::utf16le, bytes, size), seenChars, progress);
    case TextForm::utf16be:
      return scanOf<Utf16<Encoding::utf16be>>(
          bytes, size, byteOrderMarkLength(Encoding::utf16be, bytes, size), seenChars, progress);
    case TextForm::utf8:
    case TextForm::bytes:
      break;
  }
  return scanOf<Utf8>(bytes, size, byteOrderMarkLength(Encoding::utf8, bytes, size), seenChars,
                      progress);
}
