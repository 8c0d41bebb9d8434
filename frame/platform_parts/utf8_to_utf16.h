// UTF-8 text, handed over in pieces, turned into UTF-16 for the Windows console.
#pragma once

// The frame library and its tests define this; a program that reaches for the header by its
// folder fails to build all the same.
#if !defined(FRAME_PLATFORM_PARTS)
#error "the platform parts serve the frame's own files alone"
#endif

#include <string>
#include <string_view>

/// Converts UTF-8 to UTF-16 a piece at a time: a sequence cut by the end of one piece is
/// completed by the next. Each maximal part of a sequence that cannot be completed (a stray
/// continuation byte, an overlong form, a surrogate, a value above U+10FFFF) gives one U+FFFD.
class Utf8ToUtf16 {
 public:
  /// Appends the UTF-16 form of bytes to out, keeping a sequence cut at the end for the next call.
  void convert(std::string_view bytes, std::u16string& out);

 private:
  friend struct Utf8ToUtf16Testing;  // utf8_to_utf16_testing.h

  int needed_ = 0;           // continuation bytes still to come
  char32_t code_ = 0;        // the bits gathered so far
  unsigned char lower_ = 0;  // the range the next continuation byte must fall in
  unsigned char upper_ = 0;
};
