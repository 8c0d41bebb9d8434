// Fuzz target: fixedText of any real, and of the quotients a report prints, against the rule
// applied to the C library's exact digits; the 64-bit shortcut against the exact digits it
// replaces.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixed_text.h"

namespace {

// The rule, applied to the decimal expansion that printf gives of the exact value.
std::string reference(const DecimalReal& x, int decimals, int width) {
  const long double magnitude =
      std::ldexp(static_cast<long double>(x.significand()), x.binaryExponent());
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.200Lf", magnitude);  // exact: 200 places suffice
  std::string all = buffer;
  const std::size_t point = all.find('.');
  std::string integer = all.substr(0, point);
  std::string fraction = all.substr(point + 1);
  std::string digits = integer + fraction;  // the point stands after integer.size() digits
  std::size_t integerDigits = integer.size();
  auto zeroAfter = [](std::string& d, std::size_t keep) {
    const std::size_t first = d.find_first_not_of('0');
    if (first == std::string::npos) return;
    for (std::size_t i = first + keep; i < d.size(); ++i)
      d[i] = '0';
  };
  zeroAfter(digits, 12);
  const std::size_t last = integerDigits + static_cast<std::size_t>(decimals);
  const bool up = digits[last] >= '5';
  digits.resize(last);
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
      digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++integerDigits;
    } else {
      ++digits[i - 1];
    }
  }
  zeroAfter(digits, 11);
  std::string whole = digits.substr(0, integerDigits);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string text = (x.isNegative() ? "-" : "") + whole + "." + digits.substr(integerDigits);
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  DecimalReal::Bytes bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = data[i];
  DecimalReal x = DecimalReal::fromBytes(bytes);
  if ((data[6] & 0x20) != 0 && !x.isZero()) {
    // A width as a report prints it: columns (the next two bytes) over a pitch or page width.
    const int columns = size >= 9 ? data[7] | data[8] << 8 : 0;
    const auto quotient = divide(DecimalReal::fromInteger(columns), x);
    if (!quotient) return 0;
    x = *quotient;
  }
  const int decimals = 1 + (data[6] & 1);
  const int width = (data[6] >> 1) & 15;
  const std::string want = reference(x, decimals, width);
  if (exactFixedText(x, decimals, width) != want) std::abort();
  if (fixedText(x, decimals, width) != want) std::abort();
  return 0;
}
