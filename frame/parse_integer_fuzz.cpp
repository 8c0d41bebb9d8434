// Fuzz target: parseInteger against a plain reference that reads the digits into 64 bits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "parse_integer.h"

namespace {

struct Expected {
  bool ok;
  std::int64_t value;
  std::size_t failPosition;
};

// Failure positions count from 1, and text that ends too early fails one past its end: `-$` stops
// with i at 2 and gives 3.
Expected reference(std::string_view t) {
  std::size_t i = t.find_first_not_of(' ');
  if (i == std::string_view::npos) return {false, 0, t.size() + 1};
  const bool negative = t[i] == '-';
  if (t[i] == '+' || t[i] == '-') ++i;
  if (i == t.size()) return {false, 0, i + 1};
  const bool hex = t[i] == '$';
  if (hex) ++i;
  const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  const std::size_t first = i;
  std::uint64_t value = 0;
  for (; i < t.size() && digits.find(t[i]) != std::string_view::npos; ++i) {
    // The digit set has already filtered the character, so base 16 reads decimal digits correctly
    // too.
    const std::uint64_t digit = std::strtoul(std::string(1, t[i]).c_str(), nullptr, 16);
    const std::uint64_t next = hex ? value * 16 + digit : value * 10 + digit;
    // Checked at each digit, so value stays within 32 bits and the next step cannot overflow 64.
    // The digit that breaks the limit is the failure: 2147483648 fails at 10.
    if (next > (hex ? 0xFFFFFFFFULL : 0x7FFFFFFFULL)) return {false, 0, i + 1};
    value = next;
  }
  if (i == first || i < t.size()) return {false, 0, i + 1};
  std::int64_t signedValue = hex ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value))
                                 : static_cast<std::int64_t>(value);
  // Negating in unsigned arithmetic avoids signed overflow: `-$80000000` stays INT32_MIN, and
  // `-$FFFFFFFF`, whose digits read as -1, becomes 1.
  if (negative)
    signedValue = static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(signedValue));
  return {true, signedValue, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const IntegerResult got = parseInteger(text);
  const Expected want = reference(text);
  if (got.ok != want.ok) std::abort();
  if (got.ok && got.value != want.value) std::abort();
  if (!got.ok &&
      (got.value != 0 || static_cast<std::size_t>(got.failPosition) != want.failPosition)) {
    std::abort();
  }
  return 0;
}
