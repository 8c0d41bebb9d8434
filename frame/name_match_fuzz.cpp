// Fuzz target: nameMatches against a backtracking reference, and case never mattering.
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

bool optionalQuestion(std::string_view p, std::size_t i) {
  while (i < p.size() && p[i] == '?')
    ++i;
  return i == p.size() || p[i] == '.';
}

// Backtracking over (pattern place, name place), each pair answered once: a pattern of many
// stars would otherwise take exponential time.
class Matcher {
 public:
  Matcher(std::string_view p, std::string_view n)
      : p_(p), n_(n), memo_((p.size() + 1) * (n.size() + 1), -1) {}
  bool at(std::size_t i, std::size_t j) {
    signed char& known = memo_[i * (n_.size() + 1) + j];
    if (known < 0) known = compute(i, j) ? 1 : 0;
    return known == 1;
  }

 private:
  bool compute(std::size_t i, std::size_t j) {
    if (i == p_.size()) return j == n_.size();
    if (p_[i] == '*') {
      for (std::size_t k = j; k <= n_.size(); ++k) {
        if (at(i + 1, k)) return true;
      }
      return false;
    }
    if (p_[i] == '?') {
      if (j < n_.size() && at(i + 1, j + 1)) return true;
      return optionalQuestion(p_, i) && at(i + 1, j);
    }
    return j < n_.size() && sameLetter(p_[i], n_[j]) && at(i + 1, j + 1);
  }

  std::string_view p_;
  std::string_view n_;
  std::vector<signed char> memo_;
};

bool match(std::string_view p, std::string_view n) {
  return Matcher(p, n).at(0, 0);
}

bool reference(std::string_view p, std::string_view n) {
  if (match(p, n)) return true;
  return p.size() >= 2 && p.substr(p.size() - 2) == ".*" && n.find('.') == std::string_view::npos &&
         match(p.substr(0, p.size() - 2), n);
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
  const std::string_view pattern = input.substr(0, split).substr(0, 24);
  const std::string_view name = input.substr(split + 1).substr(0, 24);
  const bool got = nameMatches(pattern, name);
  if (got != reference(pattern, name)) std::abort();
  if (got != nameMatches(flipCase(pattern), name)) std::abort();
  if (got != nameMatches(pattern, flipCase(name))) std::abort();
  return 0;
}
