#include "name_match.h"

#include <algorithm>
#include <vector>

namespace {

char foldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A `?` is optional when only further `?` stand between it and a `.` or the end of the pattern.
bool questionMarkIsOptional(std::string_view pattern, std::size_t at) {
  std::size_t i = at;
  while (i < pattern.size() && pattern[i] == '?')
    ++i;
  return i == pattern.size() || pattern[i] == '.';
}

bool matchWhole(std::string_view pattern, std::string_view name) {
  // reach[j]: the first i pattern characters can match the first j name characters.
  std::vector<char> reach(name.size() + 1, 0);
  std::vector<char> next(name.size() + 1, 0);
  reach[0] = 1;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i];
    std::fill(next.begin(), next.end(), 0);
    if (p == '*') {
      char any = 0;
      for (std::size_t j = 0; j <= name.size(); ++j) {
        any = static_cast<char>(any | reach[j]);
        next[j] = any;
      }
    } else {
      const bool optional = p == '?' && questionMarkIsOptional(pattern, i);
      for (std::size_t j = 0; j <= name.size(); ++j) {
        if (!reach[j]) continue;
        if (optional) next[j] = 1;
        if (j < name.size() && (p == '?' || foldCase(p) == foldCase(name[j]))) next[j + 1] = 1;
      }
    }
    reach.swap(next);
  }
  return reach[name.size()] != 0;
}

}  // namespace

bool nameMatches(std::string_view pattern, std::string_view name) {
  if (matchWhole(pattern, name)) return true;
  const bool endsInDotStar = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
  return endsInDotStar && name.find('.') == std::string_view::npos &&
         matchWhole(pattern.substr(0, pattern.size() - 2), name);
}
