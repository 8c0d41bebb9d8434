// Fuzz target: nameMatches against a backtracking reference, and case never mattering.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

bool match(std::string_view p, std::size_t i, std::string_view n, std::size_t j) {
  if (i == p.size()) return j == n.size();
  if (p[i] == '*') {
    for (std::size_t k = j; k <= n.size(); ++k) {
      if (match(p, i + 1, n, k)) return true;
    }
    return false;
  }
  if (p[i] == '?') {
    if (j < n.size() && match(p, i + 1, n, j + 1)) return true;
    return optionalQuestion(p, i) && match(p, i + 1, n, j);
  }
  return j < n.size() && sameLetter(p[i], n[j]) && match(p, i + 1, n, j + 1);
}

bool reference(std::string_view p, std::string_view n) {
  if (match(p, 0, n, 0)) return true;
  return p.size() >= 2 && p.substr(p.size() - 2) == ".*" && n.find('.') == std::string_view::npos &&
         match(p.substr(0, p.size() - 2), 0, n, 0);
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
