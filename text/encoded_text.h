// Text in the Unicode forms the programs read: the byte order marks, UTF-8 and UTF-16 decoded
// one character at a time, and what counts as damaged text (a byte of no valid UTF-8 sequence,
// a lone surrogate, a UTF-16 unit cut by the end of the text). The decoders are inline: the scans
// call them once for every character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

/// The encodings of Unicode text.
enum class Encoding { utf8, utf16le, utf16be };

/// Above every code point: what a damaged character decodes to.
inline constexpr std::uint32_t kDamaged = 0x110000;

/// One character read from text.
struct Decoded {
  std::uint32_t code;    // the code point, or kDamaged
  std::uint32_t length;  // in bytes
};

/// The byte order mark of an encoding: the bytes that may begin its text and are no part of it.
struct ByteOrderMark {
  Encoding encoding;
  std::size_t size;
  std::uint8_t bytes[4];
};

/// UTF-8's mark, EF BB BF, passed over at the start but telling no form: UTF-8 is told by its
/// bytes from 128 up.
inline constexpr ByteOrderMark kUtf8Mark = {Encoding::utf8, 3, {0xEF, 0xBB, 0xBF}};

/// The marks that tell the form of the text they begin, one for each form read by code units
/// after its mark.
inline constexpr ByteOrderMark kFormMarks[] = {
    {Encoding::utf16le, 2, {0xFF, 0xFE}},
    {Encoding::utf16be, 2, {0xFE, 0xFF}},
};

/// The longest of marks[0, count) that bytes[0, size) begins with, or nullptr. The longest, not
/// the first listed: one mark can begin another (UTF-32 LE's FF FE 00 00 begins with UTF-16
/// LE's FF FE), and then the longer tells the form.
const ByteOrderMark* longestMarkOf(const std::uint8_t* bytes, std::size_t size,
                                   const ByteOrderMark* marks, std::size_t count);

/// The form whose mark (of kFormMarks) bytes[0, size) begins with, if any.
std::optional<Encoding> markedFormOf(const std::uint8_t* bytes, std::size_t size);

/// The byte order mark of `encoding`.
const ByteOrderMark& byteOrderMarkOf(Encoding encoding);

/// The length of the byte order mark of `encoding` that bytes[0, size) begins with, or 0.
std::size_t byteOrderMarkLength(Encoding encoding, const std::uint8_t* bytes, std::size_t size);

/// Whether bytes[0, size) holds no byte from 128 up.
bool isAscii(const std::uint8_t* bytes, std::size_t size);

/// The character at b[at] of the UTF-8 text b[0, n) (at below n) whose first byte, lead, is 128
/// or more: what decodeUtf8 does past ASCII, for a scan that takes ASCII itself and keeps more of
/// a character than Decoded does. Gives `damaged` for a damaged character, which is one byte
/// long, and valid(code, length) for any other; given as values, not worked out from a Decoded,
/// they leave the scan's loop as tight as one that decodes by itself. The second byte's range
/// rules out overlong forms, surrogates and values past U+10FFFF, and a sequence cut by the end
/// of the text or by a byte that does not continue it is damaged.
template <class Result>
inline Result decodeUtf8Sequence(std::uint32_t lead, const std::uint8_t* b, std::size_t n,
                                 std::size_t at, Result damaged,
                                 Result (*valid)(std::uint32_t code, std::uint32_t length)) {
  if (lead < 0xC2 || lead > 0xF4) return damaged;
  const std::size_t more = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  if (n - at <= more) return damaged;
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
  return valid(code, static_cast<std::uint32_t>(more + 1));
}

/// The character at b[at] of the UTF-8 text b[0, n) (at below n); decodeUtf8Sequence says what is
/// damaged.
inline Decoded decodeUtf8(const std::uint8_t* b, std::size_t n, std::size_t at) {
  const std::uint32_t lead = b[at];
  if (lead < 0x80) return {lead, 1};
  const auto make = [](std::uint32_t code, std::uint32_t length) { return Decoded{code, length}; };
  return decodeUtf8Sequence<Decoded>(lead, b, n, at, {kDamaged, 1}, make);
}

/// The UTF-16 code unit of the two bytes first, second in the byte order of `encoding`.
template <Encoding kEncoding>
constexpr std::uint32_t utf16Unit(std::uint8_t first, std::uint8_t second) {
  static_assert(kEncoding != Encoding::utf8);
  return kEncoding == Encoding::utf16be ? std::uint32_t{first} << 8 | second
                                        : std::uint32_t{second} << 8 | first;
}

/// The character at b[at] of the UTF-16 text b[0, n) (at below n), as make(code, length) gives
/// it: a unit, or a surrogate pair as one code point. A lone surrogate is a damaged unit (2
/// bytes); a last byte that no second byte completes is a damaged byte. make is called where the
/// character is known, so that a scan keeping more of it than Decoded does stays as tight as one
/// that decodes by itself.
template <Encoding kEncoding, class Result>
inline Result decodeUtf16(const std::uint8_t* b, std::size_t n, std::size_t at,
                          Result (*make)(std::uint32_t code, std::uint32_t length)) {
  if (n - at < 2) return make(kDamaged, 1);
  const std::uint32_t unit = utf16Unit<kEncoding>(b[at], b[at + 1]);
  if (unit < 0xD800 || unit > 0xDFFF) return make(unit, 2);
  if (unit < 0xDC00 && n - at >= 4) {
    const std::uint32_t low = utf16Unit<kEncoding>(b[at + 2], b[at + 3]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      return make(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4);
    }
  }
  return make(kDamaged, 2);
}

/// decodeUtf16 as a Decoded.
template <Encoding kEncoding>
inline Decoded decodeUtf16(const std::uint8_t* b, std::size_t n, std::size_t at) {
  const auto make = [](std::uint32_t code, std::uint32_t length) { return Decoded{code, length}; };
  return decodeUtf16<kEncoding, Decoded>(b, n, at, make);
}

/// Text of a form that its mark tells (kFormMarks) read a buffer at a time, by code units: the
/// mark at the start of the file taken, a unit that the end of a buffer cuts joined with the
/// first byte of the next.
class TextFormStream {
 public:
  /// At the start of a file: whether its first bytes are the mark of a form; if so, the form is
  /// taken from it and the mark is left out of the units.
  bool beginsWithMark(const std::uint8_t* bytes, std::size_t size);

  /// Calls each(unit) for every code unit that bytes[0, size), the next bytes of the file,
  /// complete, in order; a unit's first byte at the end waits for the next call. The k-th unit
  /// of a call is read whole before it is handed on and begins at bytes[k] or later, so that each
  /// may write its k-th result over bytes[k].
  template <class Each>
  void units(const std::uint8_t* bytes, std::size_t size, Each&& each) {
    if (bigEndian_) {
      unitsIn<Encoding::utf16be>(bytes, size, each);
    } else {
      unitsIn<Encoding::utf16le>(bytes, size, each);
    }
  }

  /// At the end of the file: whether a unit was cut by it, its one byte then a damaged
  /// character.
  bool endsInCutUnit() {
    const bool cut = carrying_;
    carrying_ = false;
    return cut;
  }

 private:
  template <Encoding kEncoding, class Each>
  void unitsIn(const std::uint8_t* bytes, std::size_t size, Each& each) {
    std::size_t in = markLeft_ < size ? markLeft_ : size;
    markLeft_ -= in;
    if (carrying_ && in < size) {
      carrying_ = false;
      each(utf16Unit<kEncoding>(carried_, bytes[in++]));
    }
    for (; in + 1 < size; in += 2)
      each(utf16Unit<kEncoding>(bytes[in], bytes[in + 1]));
    if (in < size) {
      carried_ = bytes[in];
      carrying_ = true;
    }
  }

  bool bigEndian_ = false;
  std::size_t markLeft_ = 0;  // bytes of the mark still to leave out
  bool carrying_ = false;
  std::uint8_t carried_ = 0;
};
