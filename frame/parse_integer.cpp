/*
 * Reads a number in one pass from left to right; `at` marks how far it got, and failAt turns that
 * index into the reported position.
 */
#include "parse_integer.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

IntegerResult failAt(std::size_t index) {
  return {false, 0, static_cast<int>(index) + 1};
}

}  // namespace

IntegerResult parseInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ')
    ++at;
  if (at == text.size()) return failAt(at);
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    ++at;
    if (at == text.size()) return failAt(at);
  }
  std::uint32_t value = 0;
  std::size_t digitsStart;
  if (text[at] == '$') {
    ++at;
    digitsStart = at;
    for (; at < text.size(); ++at) {
      const int digit = hexDigit(text[at]);
      if (digit < 0) break;
      // Any of the top four bits set leaves no room for another digit; leading zeros cost nothing.
      if ((value >> 28) != 0) return failAt(at);
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
  } else {
    digitsStart = at;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if (c < '0' || c > '9') break;
      const std::uint32_t next = value * 10 + static_cast<std::uint32_t>(c - '0');
      // After 214748364 the next digit may be at most 7; the first test also catches products that
      // wrapped.
      if (value > 214748364 || next > 2147483647U) return failAt(at);
      value = next;
    }
  }
  if (at == digitsStart || at < text.size()) return failAt(at);
  // Unsigned, so it cannot overflow: $FFFFFFFF reads as -1 and -$FFFFFFFF as 1.
  if (negative) value = 0U - value;
  return {true, static_cast<std::int32_t>(value), 0};
}
