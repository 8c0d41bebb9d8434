// The Unicode width scan for one instruction set: findLongestUnicodeLineWith's work.
//
// The text is taken a block of 64 bytes at a time where a block holds only characters whose
// widths its masks tell: printable ASCII, line feeds, CR LF, and well-formed characters whose
// lead byte (for UTF-16, the lead byte each unit would have in UTF-8) says they all print one
// column, or all two; the few others in such a block are looked up in the table. Tabs,
// backspaces and lone carriage returns are steps of the block's lines, their columns counted
// from the masks, and a UTF-16 surrogate pair one character. Any other block (Ctrl-Z, damaged
// bytes, lone surrogates) is taken by the exact loop, one character at a time, to its end; so is
// the text when the record asks for the exact loop alone.
//
// Only unicode_width_units.cpp includes this, compiled once for each set by
// add_instruction_set_units: what it holds has internal linkage.
#pragma once

#include <algorithm>
#include <cstring>

#include "block64.h"
#include "char_width.h"
#include "char_width_classes.h"
#include "column_rules.h"
#include "encoded_text.h"
#include "instruction_set.h"
#include "unicode_blocks.h"
#include "unicode_width.h"

namespace {

constexpr int kNotSeen = 256;  // the flag after the 256 byte values, which nothing reads
constexpr std::size_t kBlockBytes = 64;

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

// The progress dots: one after each byte position taken that is a multiple of the step. Nothing
// else is written while a scan runs, so a block may write its dots once it is taken.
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
    const char_width_classes::GroupWidths g = char_width_classes::groupWidthsOf(code);
    return column + 1 + static_cast<std::uint32_t>(g.wide >> (code & 63) & 1) -
           static_cast<std::uint32_t>(g.zero >> (code & 63) & 1);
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

// Where the scan stands between two characters.
struct LineState {
  std::uint32_t column = 0;
  std::uint32_t width = 0;    // the widest the line has been
  std::uint32_t longest = 0;  // of the lines ended
  bool atLineStart = true;    // a Ctrl-Z here ends the text
  bool afterReturn = false;   // the character before is a carriage return
};

// The byte set is kept as one flag a value while the scan runs: a store for each character,
// where adding to the bit set would make each character wait for the one before.
using SeenFlags = std::uint8_t[257];

// Takes characters from b[at] by their own rules until at reaches `until` (or the end of the
// text, n); false when a Ctrl-Z at the start of a line ends the text. Every block must agree
// with this loop.
template <class Form, bool kCollect>
bool exactUntil(const std::uint8_t* b, std::size_t n, std::size_t& at, std::size_t until,
                LineState& s, SeenFlags& seen) {
  const std::size_t end = std::min(until, n);
  while (at < end) {
    const Taken c = Form::take(b, n, at);
    if (s.atLineStart && c.code == 26) return false;
    s.atLineStart = false;
    at += c.length;
    if (kCollect) {
      seen[c.code == 13 ? kNotSeen : c.seen] = 1;
      if (s.afterReturn && c.code != 10) seen[13] = 1;
    }
    s.column = nextColumn(s.column, c.code);
    s.width = std::max(s.width, s.column);
    s.afterReturn = c.code == 13;
    if (c.code == 10 || c.code == 26) {
      s.longest = std::max(s.longest, s.width);
      s.column = 0;
      s.width = 0;
      s.atLineStart = true;
    }
  }
  return true;
}

// The bits below bit n (n below 64).
inline std::uint64_t bitsBelow(std::size_t n) {
  return (std::uint64_t{1} << n) - 1;
}

// The steps of a block other than line ends, bit i for its i-th character position.
struct ColumnSteps {
  std::uint64_t tabs;
  std::uint64_t backspaces;
  std::uint64_t backward;  // backspaces and carriage returns not before a line feed
};

inline std::uint32_t countOf(std::uint64_t bits) {
  return static_cast<std::uint32_t>(__builtin_popcountll(bits));
}

// The columns of a block taken by its masks (bit i for its i-th character position): `counted`
// prints one column each, `wide` one more, lineFeeds end lines, and tabs, backspaces and lone
// carriage returns move the column by its rules; the positions are those below `taken`, which
// holds no Ctrl-Z and no carriage return last (a carriage return before a line feed is in none
// of the masks). A step's column is the line's so far, counted from the masks below it.
inline void takeLines(LineState& s, std::uint64_t counted, std::uint64_t wide,
                      std::uint64_t lineFeeds, const ColumnSteps& moves, std::size_t taken) {
  std::uint64_t rest = taken < 64 ? bitsBelow(taken) : ~std::uint64_t{0};
  // Most blocks end lines and nothing else.
  for (std::uint64_t ends = (moves.tabs | moves.backward) == 0 ? lineFeeds : 0; ends != 0;
       ends &= ends - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctzll(ends));
    const std::uint64_t line = rest & bitsBelow(p);
    const std::uint32_t column = s.column + countOf(counted & line) + countOf(wide & line);
    s.longest = std::max(s.longest, std::max(s.width, column));
    s.column = 0;
    s.width = 0;
    rest &= ~((std::uint64_t{2} << p) - 1);
  }
  const std::uint64_t all = lineFeeds | moves.tabs | moves.backward;
  for (std::uint64_t steps = (moves.tabs | moves.backward) != 0 ? all : 0; steps != 0;
       steps &= steps - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctzll(steps));
    const std::uint64_t bit = std::uint64_t{1} << p;
    const std::uint64_t line = rest & bitsBelow(p);
    const std::uint32_t column = s.column + countOf(counted & line) + countOf(wide & line);
    rest &= ~((std::uint64_t{2} << p) - 1);
    if ((lineFeeds & bit) != 0) {
      s.longest = std::max(s.longest, std::max(s.width, column));
      s.column = 0;
      s.width = 0;
    } else if ((moves.tabs & bit) != 0) {
      s.column = columnAfterTab(column);
    } else {
      s.width = std::max(s.width, column);
      s.column = (moves.backspaces & bit) != 0 ? columnAfterBackspace(column)
                                               : columnAfterCarriageReturn(column);
    }
  }
  s.column += countOf(counted & rest) + countOf(wide & rest);
  s.width = std::max(s.width, s.column);
  s.atLineStart = ((lineFeeds >> (taken - 1)) & 1) != 0;
  s.afterReturn = false;
}

// Of the UTF-8 block b[0, end) (end 1 to 64; bytes from end on are readable), which begins a
// character: how many of its bytes the masks take, 0 when the exact loop must take it. The
// characters a block takes end within it.
template <InstructionSet kSet, bool kCollect>
std::size_t takeUtf8Block(const std::uint8_t* b, std::size_t end, LineState& s, SeenFlags& seen) {
  using namespace char_width_classes;
  const std::uint64_t inEnd = end < 64 ? bitsBelow(end) : ~std::uint64_t{0};
  const ColumnMasks steps = Block64<kSet>(b).columnMasks();
  const Utf8Masks m = utf8MasksOf<kSet>(b);
  const std::uint64_t leads = m.nonAscii & ~m.continuation & inEnd;
  std::size_t taken = end;
  if (leads != 0) {
    // The last character stays for the next block when it runs past this one.
    const auto last = static_cast<std::size_t>(63 - __builtin_clzll(leads));
    const std::size_t length = 2 + ((m.fromE0 >> last) & 1) + ((m.fromF0 >> last) & 1);
    if (last + length > end) taken = last;
  }
  // So does a carriage return last, which the line feed after it may not follow.
  if (taken > 0 && b[taken - 1] == '\r') --taken;
  if (taken == 0) return 0;
  const std::uint64_t in = taken < 64 ? bitsBelow(taken) : ~std::uint64_t{0};
  const std::uint64_t lineFeeds = steps.lineFeeds & in;
  const std::uint64_t returns = steps.carriageReturns & in;
  // The other steps: tabs and backspaces; a Ctrl-Z, which ends a line and may end the text,
  // leaves the block to the exact loop.
  ColumnSteps moves{0, 0, 0};
  for (std::uint64_t rest = steps.others & in; rest != 0; rest &= rest - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctzll(rest));
    if (b[p] == 0x1A) return 0;
    if (b[p] == '\t') moves.tabs |= std::uint64_t{1} << p;
    if (b[p] == '\b') moves.backspaces |= std::uint64_t{1} << p;
  }
  const std::uint64_t loneReturns = returns & ~(lineFeeds >> 1);
  moves.backward = moves.backspaces | loneReturns;
  // Each lead byte below `taken` is followed by as many continuation bytes as it says, all below
  // `taken`, and no other byte is one.
  const std::uint64_t leadsIn = leads & in;
  const std::uint64_t needed = leadsIn << 1 | (m.fromE0 & in) << 2 | (m.fromF0 & in) << 3;
  if (needed != (m.continuation & in)) return 0;
  const LeadClassMasks classes = utf8LeadClassesOf<kSet>(b, leadsIn);
  std::uint64_t wide = classes.wide;
  const std::uint64_t lookUp = classes.lookUp;
  std::uint64_t zero = classes.zero;
  wide &= ~lookUp;
  // The continuation bytes are where they belong: what is left to check is the range of the
  // code point, which the lead byte and the second alone cannot tell for every lead.
  for (std::uint64_t rest = lookUp; rest != 0; rest &= rest - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctzll(rest));
    const std::uint32_t lead = b[p];
    std::uint32_t code = 0;
    if (lead < 0xE0) {
      if (lead < 0xC2) return 0;
      code = (lead & 0x1F) << 6 | (b[p + 1] & 0x3F);
      if (code < 0xA0) {
        if (kCollect) seen[code] = 1;  // a C1 control: one column
        continue;
      }
    } else if (lead < 0xF0) {
      code = (lead & 0x0F) << 12 | (b[p + 1] & 0x3F) << 6 | (b[p + 2] & 0x3F);
      if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    } else {
      code = (lead & 0x07) << 18 | (b[p + 1] & 0x3F) << 12 | (b[p + 2] & 0x3F) << 6 |
             (b[p + 3] & 0x3F);
      if (lead > 0xF4 || code < 0x10000 || code > 0x10FFFF) return 0;
    }
    const GroupWidths g = groupWidthsOf(code);
    zero |= (g.zero >> (code & 63) & 1) << p;
    wide |= (g.wide >> (code & 63) & 1) << p;
  }
  if (kCollect) {
    // A carriage return in the block is followed within it, by a line feed or not.
    if ((s.afterReturn && b[0] != '\n') || loneReturns != 0) seen[13] = 1;
    for (std::uint64_t rest = ~m.nonAscii & ~returns & in; rest != 0; rest &= rest - 1)
      seen[b[__builtin_ctzll(rest)]] = 1;
  }
  const std::uint64_t counted =
      ~m.continuation & ~lineFeeds & ~returns & ~moves.tabs & ~moves.backspaces & ~zero & in;
  takeLines(s, counted, wide, lineFeeds, moves, taken);
  return taken;
}

// Of the UTF-16 block b[0, 2 * end) (end 1 to 32 units; bytes from there on are readable),
// which begins a unit: how many of its bytes the masks take, 0 when the exact loop must take it.
template <InstructionSet kSet, Encoding kEncoding, bool kCollect>
std::size_t takeUtf16Block(const std::uint8_t* b, std::size_t end, LineState& s, SeenFlags& seen) {
  using namespace char_width_classes;
  const Utf16Masks m = utf16MasksOf<kSet, kEncoding>(b);
  auto unitAt = [b](std::size_t i) { return utf16Unit<kEncoding>(b[2 * i], b[2 * i + 1]); };
  std::size_t taken = end;
  // A carriage return last waits for what follows it; so does a high surrogate, for its low one.
  const std::uint32_t last = unitAt(taken - 1);
  if (last == '\r' || (last >= 0xD800 && last < 0xDC00)) --taken;
  if (taken == 0) return 0;
  const std::uint32_t in = taken < 32 ? (std::uint32_t{1} << taken) - 1 : ~std::uint32_t{0};
  const std::uint32_t lineFeeds = m.lineFeeds & in;
  const std::uint32_t returns = m.carriageReturns & in;
  ColumnSteps moves{0, 0, 0};
  for (std::uint32_t rest = m.others & in; rest != 0; rest &= rest - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctz(rest));
    const std::uint32_t unit = unitAt(p);
    if (unit == 0x1A) return 0;
    if (unit == '\t') moves.tabs |= std::uint64_t{1} << p;
    if (unit == '\b') moves.backspaces |= std::uint64_t{1} << p;
  }
  const std::uint32_t loneReturns = returns & ~(lineFeeds >> 1);
  moves.backward = moves.backspaces | loneReturns;
  // Each high surrogate followed by a low one, each low one after a high one: the pair is one
  // character, at the high one's place.
  const std::uint32_t surrogates = m.surrogates & in;
  const std::uint32_t highs = m.highSurrogates & in;
  const std::uint32_t lows = surrogates & ~highs;
  if (highs << 1 != lows) return 0;
  const LeadClassMasks classes =
      utf16LeadClassesOf<kSet, kEncoding>(b, ~m.below & ~surrogates & in);
  auto wide = static_cast<std::uint32_t>(classes.wide);
  const auto lookUp = static_cast<std::uint32_t>(classes.lookUp);
  auto zero = static_cast<std::uint32_t>(classes.zero);
  wide &= ~lookUp;
  for (std::uint32_t rest = lookUp; rest != 0; rest &= rest - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctz(rest));
    const std::uint32_t code = unitAt(p);
    const GroupWidths g = groupWidthsOf(code);
    zero |= static_cast<std::uint32_t>(g.zero >> (code & 63) & 1) << p;
    wide |= static_cast<std::uint32_t>(g.wide >> (code & 63) & 1) << p;
  }
  for (std::uint32_t rest = highs; rest != 0; rest &= rest - 1) {
    const auto p = static_cast<unsigned>(__builtin_ctz(rest));
    const std::uint32_t code = 0x10000 + ((unitAt(p) - 0xD800) << 10) + (unitAt(p + 1) - 0xDC00);
    const GroupWidths g = groupWidthsOf(code);
    zero |= static_cast<std::uint32_t>(g.zero >> (code & 63) & 1) << p;
    wide |= static_cast<std::uint32_t>(g.wide >> (code & 63) & 1) << p;
  }
  if (kCollect) {
    if ((s.afterReturn && unitAt(0) != '\n') || loneReturns != 0) seen[13] = 1;
    for (std::uint32_t rest = m.below & ~returns & in; rest != 0; rest &= rest - 1)
      seen[unitAt(static_cast<std::size_t>(__builtin_ctz(rest)))] = 1;
  }
  const auto counted = static_cast<std::uint32_t>(~lineFeeds & ~returns & ~moves.tabs &
                                                  ~moves.backspaces & ~lows & ~zero & in);
  takeLines(s, counted, wide, lineFeeds, moves, taken);
  return 2 * taken;
}

template <InstructionSet kSet, TextForm kForm, bool kCollect>
std::size_t takeBlock(const std::uint8_t* b, std::size_t bytes, LineState& s, SeenFlags& seen) {
  if constexpr (kForm == TextForm::utf16le) {
    return takeUtf16Block<kSet, Encoding::utf16le, kCollect>(b, bytes / 2, s, seen);
  } else if constexpr (kForm == TextForm::utf16be) {
    return takeUtf16Block<kSet, Encoding::utf16be, kCollect>(b, bytes / 2, s, seen);
  } else {
    return takeUtf8Block<kSet, kCollect>(b, bytes, s, seen);
  }
}

template <InstructionSet kSet, TextForm kForm, class Form, bool kCollect>
std::uint32_t scan(const UnicodeWidthScan& record, std::size_t start) {
  const std::uint8_t* const b = record.bytes;
  const std::size_t n = record.size;
  ScanProgress* const progress = record.progress;
  if (progress != nullptr) progress->dotsWritten = 0;
  Dots dots(progress);
  SeenFlags seen = {};
  LineState s;
  std::size_t at = start;
  dots.takenUpTo(at);
  if (record.paths == UnicodePaths::exactLoopOnly) {
    exactUntil<Form, kCollect>(b, n, at, n, s, seen);
    dots.takenUpTo(at);
  } else {
    // The last, shorter block in a copy, so that the masks read no byte past the text.
    std::uint8_t copy[kBlockBytes];
    while (at < n) {
      const std::uint8_t* block = b + at;
      std::size_t count = kBlockBytes;
      if (n - at < kBlockBytes) {
        count = n - at;
        std::memset(copy, 0, kBlockBytes);
        std::memcpy(copy, block, count);
        block = copy;
      }
      const std::size_t taken = count >= (kForm == TextForm::utf8 ? 1 : 2)
                                    ? takeBlock<kSet, kForm, kCollect>(block, count, s, seen)
                                    : 0;
      if (taken > 0) {
        at += taken;
        dots.takenUpTo(at);
        continue;
      }
      const std::size_t blockEnd = at + count;
      const bool more = exactUntil<Form, kCollect>(b, n, at, blockEnd, s, seen);
      dots.takenUpTo(at);
      if (!more) break;
    }
  }
  if (kCollect) {
    record.seenChars->makeEmpty();
    for (int v = 0; v < 256; ++v) {
      if (seen[v] != 0) record.seenChars->add(static_cast<std::uint8_t>(v));
    }
  }
  return std::max(s.longest, s.width);
}

template <InstructionSet kSet, TextForm kForm, class Form>
std::uint32_t scanOf(const UnicodeWidthScan& record, std::size_t start) {
  if (record.seenChars != nullptr) return scan<kSet, kForm, Form, true>(record, start);
  return scan<kSet, kForm, Form, false>(record, start);
}

// The kernel's entry (kernelFor): the form and whether the byte set is wanted made template
// arguments.
template <InstructionSet kSet>
std::uint32_t kernelBody(const UnicodeWidthScan& record) {
  const std::uint8_t* const b = record.bytes;
  const std::size_t n = record.size;
  switch (record.form) {
    case TextForm::utf16le:
      return scanOf<kSet, TextForm::utf16le, Utf16<Encoding::utf16le>>(
          record, byteOrderMarkLength(Encoding::utf16le, b, n));
    case TextForm::utf16be:
      return scanOf<kSet, TextForm::utf16be, Utf16<Encoding::utf16be>>(
          record, byteOrderMarkLength(Encoding::utf16be, b, n));
    case TextForm::utf8:
    case TextForm::bytes:
      break;
  }
  return scanOf<kSet, TextForm::utf8, Utf8>(record, byteOrderMarkLength(Encoding::utf8, b, n));
}

}  // namespace
