// What the tests of the Unicode scan share: the text decoded first into characters, by a reading
// of its own (each character's bits gathered, then checked for overlong forms, surrogates and
// values past U+10FFFF), then measured by the steps of the byte scan, one character at a time.
#pragma once

#include <string>
#include <vector>

#include "char_width.h"
#include "longest_line_testing.h"
#include "unicode_width.h"

/// One character of a text as the model reads it.
struct ModelChar {
  std::size_t bytes = 1;
  bool damaged = false;  // no valid character: one column
  std::uint32_t code = 0;
  int seen = -1;  // the value entered in the byte set, if any
};

/// The characters of b[0, n) read as UTF-8, a leading byte order mark left out.
inline std::vector<ModelChar> modelUtf8(const std::uint8_t* b, std::size_t n) {
  std::vector<ModelChar> chars;
  std::size_t i = (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ? 3 : 0;
  while (i < n) {
    const std::uint8_t lead = b[i];
    std::size_t length = 0;
    if (lead < 0x80) {
      length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
    }
    bool ok = length != 0 && i + length <= n;
    std::uint32_t code = 0;
    if (ok) {
      code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
      for (std::size_t k = 1; k < length; ++k) {
        ok = ok && (b[i + k] >> 6) == 2;
        code = code << 6 | (b[i + k] & 0x3Fu);
      }
      const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
      ok = ok && code >= least[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    }
    ModelChar c;
    if (ok) {
      c.bytes = length;
      c.code = code;
      c.seen = code < 160 ? static_cast<int>(code) : -1;
    } else {
      c.damaged = true;
      c.seen = lead;
    }
    chars.push_back(c);
    i += c.bytes;
  }
  return chars;
}

/// The characters of b[0, n) read as UTF-16 (the byte order mark, if any, left out).
inline std::vector<ModelChar> modelUtf16(const std::uint8_t* b, std::size_t n, bool bigEndian) {
  std::vector<std::uint32_t> units;
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    units.push_back(bigEndian ? b[i] * 256u + b[i + 1] : b[i + 1] * 256u + b[i]);
  }
  std::size_t u = 0;
  if (!units.empty() && units[0] == 0xFEFF) u = 1;
  std::vector<ModelChar> chars;
  for (; u < units.size(); ++u) {
    ModelChar c;
    c.bytes = 2;
    const std::uint32_t unit = units[u];
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    const bool low = unit >= 0xDC00 && unit < 0xE000;
    if (high && u + 1 < units.size() && units[u + 1] >= 0xDC00 && units[u + 1] < 0xE000) {
      c.bytes = 4;
      c.code = 0x10000 + (unit - 0xD800) * 0x400 + (units[u + 1] - 0xDC00);
      ++u;
    } else if (high || low) {
      c.damaged = true;
    } else {
      c.code = unit;
      c.seen = unit < 160 ? static_cast<int>(unit) : -1;
    }
    chars.push_back(c);
  }
  if (n % 2 == 1) {
    ModelChar cut;
    cut.damaged = true;
    chars.push_back(cut);
  }
  return chars;
}

/// The byte scan's steps over characters: positions are bytes, the line feed counts no column.
inline ScanResult referenceUnicodeScan(TextForm form, const std::uint8_t* b, std::size_t n,
                                       std::size_t step) {
  const std::vector<ModelChar> chars = form == TextForm::utf16le   ? modelUtf16(b, n, false)
                                       : form == TextForm::utf16be ? modelUtf16(b, n, true)
                                                                   : modelUtf8(b, n);
  std::size_t skipped = n;
  for (const ModelChar& c : chars)
    skipped -= c.bytes;
  ScanResult r;
  std::size_t pos = 0;  // bytes taken
  auto take = [&](std::size_t bytes) {
    for (std::size_t k = 0; k < bytes; ++k) {
      ++pos;
      if (step != 0 && pos % step == 0) ++r.dots;
    }
  };
  take(skipped);
  auto is = [](const ModelChar& c, std::uint32_t code) { return !c.damaged && c.code == code; };
  std::size_t i = 0;
  while (i < chars.size() && !is(chars[i], 26)) {
    std::uint32_t column = 0;
    std::uint32_t width = 0;
    const ModelChar* previous = nullptr;
    const ModelChar* current;
    do {
      current = &chars[i++];
      take(current->bytes);
      if (!is(*current, 13) && current->seen >= 0) {
        r.seen.add(static_cast<std::uint8_t>(current->seen));
      }
      if (current->damaged) {
        ++column;
      } else if (current->code == 13) {
        column = 0;
      } else if (current->code == 8) {
        column = column > 0 ? column - 1 : 0;
      } else if (current->code == 9) {
        column = (column / 8 + 1) * 8;
      } else if (current->code == 10 || current->code == 26) {
      } else if (current->code < 160) {
        ++column;
      } else {
        column += static_cast<std::uint32_t>(charWidth(current->code));
      }
      if (column > width) width = column;
      if (previous != nullptr && is(*previous, 13) && !is(*current, 10)) r.seen.add(13);
      previous = current;
    } while (!is(*current, 10) && !is(*current, 26) && i < chars.size());
    if (width > r.longest) r.longest = width;
  }
  return r;
}

/// One Unicode scan; the byte set only when collect is true, dots only when step is not 0
/// (counted by the calls, and set to all ones when the scan's own count disagrees).
inline ScanResult unicodeScanWith(TextForm form, const std::uint8_t* b, std::size_t n, bool collect,
                                  std::size_t step) {
  ScanResult r;
  std::size_t called = 0;
  ScanProgress progress{step, countScanDot, &called};
  r.longest = findLongestUnicodeLine(form, b, n, collect ? &r.seen : nullptr,
                                     step != 0 ? &progress : nullptr);
  r.dots = called;
  if (progress.dotsWritten != called) r.dots = ~std::size_t{0};
  return r;
}

/// The same with the instructions of `set` and the ways through of `paths`.
inline ScanResult unicodeScanWith(InstructionSet set, UnicodePaths paths, TextForm form,
                                  const std::uint8_t* b, std::size_t n, bool collect,
                                  std::size_t step) {
  ScanResult r;
  std::size_t called = 0;
  ScanProgress progress{step, countScanDot, &called};
  r.longest = findLongestUnicodeLineWith(
      set, {form, b, n, collect ? &r.seen : nullptr, step != 0 ? &progress : nullptr, paths});
  r.dots = called;
  if (progress.dotsWritten != called) r.dots = ~std::size_t{0};
  return r;
}

/// text in UTF-16 with its byte order mark, from text in UTF-8 (which must be valid).
inline std::string utf16Of(const std::string& utf8, bool bigEndian) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(utf8.data());
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  auto unit = [&](std::uint32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  for (const ModelChar& c : modelUtf8(b, utf8.size())) {
    if (c.code >= 0x10000) {
      unit(0xD800 + ((c.code - 0x10000) >> 10));
      unit(0xDC00 + ((c.code - 0x10000) & 0x3FF));
    } else {
      unit(c.code);
    }
  }
  return out;
}
