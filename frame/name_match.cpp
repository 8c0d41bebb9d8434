#include "name_match.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes of the character that starts at name[at]: a well-formed UTF-8 sequence is one
// character, as the system's own search takes it; any other byte is one by itself. The range
// of the second byte rules out overlong forms, surrogates and values above U+10FFFF.
std::size_t characterLength(std::string_view name, std::size_t at) {
  const auto byteAt = [name](std::size_t i) {
    return i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
  };
  const unsigned char lead = byteAt(at);
  std::size_t length = 1;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byteAt(at + i);
    if (next < low || next > high) return 1;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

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

  // Each position moved `by` characters on; those that meet the name's end drop out. One
  // character at a time, since a character's length depends on where it starts.
  std::size_t shift(std::size_t by, std::string_view name) {
    std::size_t looked = 0;
    for (std::size_t k = 0; k < by && !empty(); ++k)
      looked += shiftOne(name);
    return looked;
  }

  // Each position spread over itself and the next `by` characters, in one pass: distance_
  // holds, for the last few positions, the fewest characters from a position reached before.
  std::size_t spread(std::size_t by, std::string_view name) {
    std::uint32_t distance[kLongestCharacter + 1];
    std::size_t j = first_;
    std::size_t lastReached = first_;
    for (; j <= end_; ++j) {
      std::uint32_t d = j <= last_ && at_[j] ? 0 : kFar;
      for (std::size_t back = 1; back <= kLongestCharacter && back <= j - first_; ++back) {
        const std::uint32_t from = distance[(j - back) % (kLongestCharacter + 1)];
        if (from < by && from + 1 < d && characterLength(name, j - back) == back) d = from + 1;
      }
      distance[j % (kLongestCharacter + 1)] = d;
      at_[j] = d != kFar;
      if (at_[j]) lastReached = j;
      // Nothing reaches further than the longest character beyond the last position reached.
      if (j > last_ && j - lastReached >= kLongestCharacter) break;
    }
    last_ = lastReached;
    return (j <= end_ ? j : end_) + 1 - first_;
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
  static constexpr std::size_t kLongestCharacter = 4;
  static constexpr std::uint32_t kFar = static_cast<std::uint32_t>(-1);

  // Each position moved one character on. Highest first: a position moves only further on, so
  // each is read before anything lands on it.
  std::size_t shiftOne(std::string_view name) {
    const std::size_t top = end_ - last_ < kLongestCharacter ? end_ : last_ + kLongestCharacter;
    for (std::size_t j = last_ + 1; j <= top; ++j)
      at_[j] = false;
    std::size_t newFirst = kNone;
    std::size_t newLast = 0;
    for (std::size_t j = last_ + 1; j-- > first_;) {
      const bool was = at_[j];
      at_[j] = false;
      if (!was || j == end_) continue;
      const std::size_t to = j + characterLength(name, j);
      at_[to] = true;
      newFirst = std::min(newFirst, to);
      newLast = std::max(newLast, to);
    }
    const std::size_t looked = top + 1 - first_;
    if (newFirst == kNone) return looked + clear();
    first_ = newFirst;
    last_ = newLast;
    return looked;
  }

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
        taken += reach.shift(token.length, name);
        break;
      case Kind::optionalRun:
        taken += reach.spread(token.length, name);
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
