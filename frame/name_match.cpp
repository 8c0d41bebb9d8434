#include "name_match.h"

#include <cstring>

namespace {

// The name positions that the tokens read so far can reach: position j when they match the
// first j characters of the name. Only positions from first to last are kept, so a step touches
// no more than the name's length plus one of them, and nothing needs clearing first.
class Reach {
 public:
  explicit Reach(std::size_t nameLength) : end_(nameLength) { at_[0] = true; }

  bool empty() const { return first_ > last_; }
  bool reachesTheEnd() const { return !empty() && last_ == end_ && at_[end_]; }

  // Every position from the first one reached on.
  std::size_t fillFromFirst() {
    for (std::size_t j = first_; j <= end_; ++j)
      at_[j] = true;
    last_ = end_;
    return end_ + 1 - first_;
  }

  // Each position moved `by` further on; those beyond the name's end drop out.
  std::size_t shift(std::size_t by) {
    if (by > end_ - first_) return clear();
    const std::size_t newLast = last_ + by <= end_ ? last_ + by : end_;
    for (std::size_t j = newLast; j >= first_ + by; --j)
      at_[j] = at_[j - by];
    first_ += by;
    last_ = newLast;
    return newLast + 1 - first_;
  }

  // Each position spread over itself and the next `by` ones.
  std::size_t spread(std::size_t by) {
    const std::size_t newLast = by <= end_ - last_ ? last_ + by : end_;
    std::size_t lastReached = first_;
    for (std::size_t j = first_; j <= newLast; ++j) {
      if (j <= last_ && at_[j]) lastReached = j;
      at_[j] = j - lastReached <= by;
    }
    last_ = newLast;
    return newLast + 1 - first_;
  }

  // Keeps the positions whose next name character folds to c, each moved one on.
  std::size_t step(char c, std::string_view name) {
    const std::size_t looked = last_ + 1 - first_;
    std::size_t newFirst = kNone;
    std::size_t newLast = 0;
    for (std::size_t j = last_ + 1; j-- > first_;) {
      const bool kept = at_[j] && j < end_ && foldCase(name[j]) == c;
      at_[j + 1] = kept;
      if (kept) {
        if (newFirst == kNone) newLast = j + 1;
        newFirst = j + 1;
      }
    }
    if (newFirst == kNone) return looked + clear();
    first_ = newFirst;
    last_ = newLast;
    return looked;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t clear() {
    first_ = 1;
    last_ = 0;
    return 0;
  }

  std::size_t end_;
  std::size_t first_ = 0;
  std::size_t last_ = 0;
  // One more than the longest name, and one more again for the step past the end.
  bool at_[NamePattern::kMaxNameLength + 2];
};

}  // namespace

NamePattern::NamePattern(std::string_view pattern) : dotlessEnd_(kNoDotlessRule) {
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '*') {
      plainName_ = false;
      if (tokens_.empty() || tokens_.back().kind != Kind::star)
        tokens_.push_back({Kind::star, 0, 0});
      ++i;
    } else if (c == '?') {
      // What a run may skip depends only on what follows it, so it is worked out here once.
      plainName_ = false;
      std::size_t end = i;
      while (end < pattern.size() && pattern[end] == '?')
        ++end;
      const bool optional = end == pattern.size() || pattern[end] == '.';
      tokens_.push_back(
          {optional ? Kind::optionalRun : Kind::anyRun, 0, static_cast<std::uint32_t>(end - i)});
      i = end;
    } else {
      if (c == '.' && (i + 1 == pattern.size() || pattern.substr(i) == ".*")) {
        dotlessEnd_ = tokens_.size();
      }
      tokens_.push_back({Kind::character, foldCase(c), 0});
      ++i;
    }
  }
}

bool NamePattern::matches(std::string_view name, std::size_t* steps) const {
  if (name.size() > kMaxNameLength) return false;
  const std::size_t n = name.size();
  Reach reach(n);
  std::size_t taken = 0;
  bool dotlessMatch = false;
  std::size_t t = 0;
  for (; t < tokens_.size() && !reach.empty(); ++t) {
    if (t == dotlessEnd_ && reach.reachesTheEnd()) {
      taken += n;
      dotlessMatch = std::memchr(name.data(), '.', n) == nullptr;
    }
    const Token& token = tokens_[t];
    switch (token.kind) {
      case Kind::star:
        taken += reach.fillFromFirst();
        break;
      case Kind::anyRun:
        taken += reach.shift(token.length);
        break;
      case Kind::optionalRun:
        taken += reach.spread(token.length);
        break;
      case Kind::character:
        taken += reach.step(token.character, name);
        break;
    }
  }
  if (steps != nullptr) *steps += taken;
  return (t == tokens_.size() && reach.reachesTheEnd()) || dotlessMatch;
}

bool nameMatches(std::string_view pattern, std::string_view name) {
  return NamePattern(pattern).matches(name);
}
