// What the tests ask of a Utf8ToUtf16 beyond what the frame uses.
#pragma once

#include "utf8_to_utf16.h"

struct Utf8ToUtf16Testing {
  /// True while a sequence cut by the end of the last piece waits for its remaining bytes.
  static bool holdsACutSequence(const Utf8ToUtf16& converter) { return converter.needed_ > 0; }
};
