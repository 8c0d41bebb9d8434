// Fuzz target: a real that parseReal accepts, written out with 16 significant digits and read
// again, is the same value; zero is never negative.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "big_unsigned.h"
#include "parse_real.h"

namespace {

// |x| as "d.ddddddddddddddd" + "E" + exponent: its first 16 significant digits, cut, not rounded.
// The cut is far below half a 40-bit step, so the nearest real to the text is x itself.
std::string sixteenDigits(const DecimalReal& x) {
  BigUnsigned exact(x.significand());
  int pointFromRight = 0;
  if (x.binaryExponent() >= 0) {
    exact.shiftLeft(x.binaryExponent());
  } else {
    for (int i = 0; i < -x.binaryExponent(); ++i)
      exact.multiplyBy(5);
    pointFromRight = -x.binaryExponent();
  }
  const std::string digits = exact.decimal();
  const int exponent = static_cast<int>(digits.size()) - 1 - pointFromRight;
  std::string text = x.isNegative() ? "-" : "";
  text += digits.substr(0, 1) + "." + (digits.substr(1) + std::string(15, '0')).substr(0, 15);
  return text + "E" + std::to_string(exponent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = parseReal(text);
  if (!value) return 0;
  if (value->isZero()) {
    if (value->isNegative()) std::abort();
    return 0;
  }
  const auto again = parseReal(sixteenDigits(*value));
  if (!again || !(*again == *value)) std::abort();
  if (value->isNegative() && text.find('-') == std::string_view::npos) std::abort();
  return 0;
}
