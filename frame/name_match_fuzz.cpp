// Fuzz target: nameMatches against a backtracking reference that walks the name a byte at a
// time, case never mattering, and the cost bound of pattern length times name length.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "name_match.h"

namespace {

bool sameLetter(char a, char b) {
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  return up(a) == up(b);
}

// The bytes a `?` takes at name[j]: a whole UTF-8 sequence when one starting there decodes to a
// scalar value in its shortest form, else the byte alone.
std::size_t characterAt(std::string_view n, std::size_t j) {
  const auto byte = [n](std::size_t i) { return static_cast<unsigned char>(n[i]); };
  const unsigned lead = byte(j);
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 1;
  if (length == 1 || j + length > n.size()) return 1;
  char32_t value = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(j + i) & 0xC0) != 0x80) return 1;
    value = (value << 6) | (byte(j + i) & 0x3F);
  }
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < shortest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    return 1;
  }
  return length;
}

// Backtracking over (pattern place, name place), each pair answered once: a pattern of many
// stars would otherwise take exponential time.
class Matcher {
 public:
  Matcher(std::string_view p, std::string_view n)
      : p_(p), n_(n), optional_(p.size() + 1, false), memo_((p.size() + 1) * (n.size() + 1), -1) {
    // A `?` may match nothing when only `?` stand between it and a `.` or the end.
    bool beforeDotOrEnd = true;
    for (std::size_t i = p.size(); i-- > 0;) {
      if (p[i] != '?') beforeDotOrEnd = p[i] == '.';
      optional_[i] = p[i] == '?' && beforeDotOrEnd;
    }
  }
  bool at(std::size_t i, std::size_t j) {
    signed char& known = memo_[i * (n_.size() + 1) + j];
    if (known < 0) known = compute(i, j) ? 1 : 0;
    return known == 1;
  }

 private:
  // A star either ends here or takes one more character, so each pair costs a constant.
  bool compute(std::size_t i, std::size_t j) {
    if (i == p_.size()) return j == n_.size();
    if (p_[i] == '*') return at(i + 1, j) || (j < n_.size() && at(i, j + 1));
    if (p_[i] == '?') {
      if (j < n_.size() && at(i + 1, j + characterAt(n_, j))) return true;
      return optional_[i] && at(i + 1, j);
    }
    return j < n_.size() && sameLetter(p_[i], n_[j]) && at(i + 1, j + 1);
  }

  std::string_view p_;
  std::string_view n_;
  std::vector<bool> optional_;
  std::vector<signed char> memo_;
};

bool match(std::string_view p, std::string_view n) {
  return Matcher(p, n).at(0, 0);
}

bool reference(std::string_view p, std::string_view n) {
  if (n.size() > NamePattern::kMaxNameLength) return false;
  if (match(p, n)) return true;
  if (n.find('.') != std::string_view::npos) return false;
  if (p.size() >= 2 && p.substr(p.size() - 2) == ".*") return match(p.substr(0, p.size() - 2), n);
  return !p.empty() && p.back() == '.' && match(p.substr(0, p.size() - 1), n);
}

std::string flipCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 32);
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + 32);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  if (split == std::string_view::npos) return 0;
  const std::string_view pattern = input.substr(0, split);
  const std::string_view name = input.substr(split + 1);
  std::size_t steps = 0;
  const bool got = NamePattern(pattern).matches(name, &steps);
  if (steps > (pattern.size() + 1) * (name.size() + 1)) std::abort();
  if (got != reference(pattern, name)) std::abort();
  if (got != nameMatches(flipCase(pattern), name)) std::abort();
  if (got != nameMatches(pattern, flipCase(name))) std::abort();
  return 0;
}
