/*
 * Decodes UTF-8 one byte at a time and appends UTF-16 to out. The decoding state outlives a call,
 * so a character split between two calls is joined; an unfinished one yields nothing until the
 * next byte arrives.
 */
#include "utf8_to_utf16.h"

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

void append(char32_t code, std::u16string& out) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
    return;
  }
  // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
  code -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code >> 10));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

}  // namespace

void Utf8ToUtf16::convert(std::string_view bytes, std::u16string& out) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (needed_ > 0) {
      if (byte >= lower_ && byte <= upper_) {
        code_ = (code_ << 6) | (byte & 0x3F);
        // Only the first continuation byte can have a narrowed range; later ones take the full 80
        // to BF.
        lower_ = 0x80;
        upper_ = 0xBF;
        if (--needed_ == 0) append(code_, out);
        continue;
      }
      // The sequence so far is replaced; this byte starts afresh.
      needed_ = 0;
      out += kReplacement;
    }
    // The first continuation byte's range rules out overlong forms, surrogates and values
    // above U+10FFFF.
    lower_ = 0x80;
    upper_ = 0xBF;
    if (byte < 0x80) {
      out += static_cast<char16_t>(byte);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      needed_ = 1;
      code_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      needed_ = 2;
      code_ = byte & 0x0F;
      if (byte == 0xE0) lower_ = 0xA0;
      if (byte == 0xED) upper_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      needed_ = 3;
      code_ = byte & 0x07;
      if (byte == 0xF0) lower_ = 0x90;
      if (byte == 0xF4) upper_ = 0x8F;
    } else {
      // Stray continuation bytes, C0, C1 and F5 upward cannot start a sequence.
      out += kReplacement;
    }
  }
}
