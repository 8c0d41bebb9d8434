/*
 * Forwards to charWidth from a function with a definition of its own.
 */
#include "char_width.h"

int charWidthOutOfLine(char32_t cp) {
  return charWidth(cp);
}
