#include "name_match.h"

#include <algorithm>
#include <cstring>

#include "utf8_sequence.h"

namespace {

// The places in the name that the tokens read so far can reach: place i when they match the
// name's first i characters. The name is told apart into its characters once (a well-formed
// UTF-8 sequence, else a byte alone, as the system's own search takes them), so that every token
// moves whole characters. Only places from first to last are kept, so a token touches no more
// than the name's characters plus one of them, and nothing needs clearing first.
class Reach {
 public:
  explicit Reach(std::string_view name) : name_(name) {
    std::size_t count = 0;
    for (std::size_t j = 0; j < name.size(); j += utf8SequenceLength(name, j))
      start_[count++] = static_cast<std::uint16_t>(j);
    start_[count] = static_cast<std::uint16_t>(name.size());
    end_ = count;
    at_[0] = true;
  }

  // The steps that telling the characters apart took.
  std::size_t setUpSteps() const { return name_.size(); }

  bool empty() const { return first_ > last_; }
  bool reachesTheEnd() const { return !empty() && last_ == end_ && at_[end_]; }

  // Every place from the first one reached on.
  std::size_t fillFromFirst() {
    std::memset(at_ + first_, true, end_ + 1 - first_);
    last_ = end_;
    return end_ + 1 - first_;
  }

  // Each place moved `by` characters on; those beyond the name's end drop out.
  std::size_t shift(std::size_t by) {
    const std::size_t looked = last_ + 1 - first_;
    if (by > end_ - first_) return looked + clear();
    std::size_t top = std::min(last_, end_ - by);
    while (!at_[top])
      --top;  // first_ is reached, so this stops there at the latest
    std::memmove(at_ + first_ + by, at_ + first_, top + 1 - first_);
    first_ += by;
    last_ = top + by;
    return looked;
  }

  // Each place spread over itself and the next `by` characters, in one pass upwards: a place
  // is reached when one reached before lies at most `by` below it.
  std::size_t spread(std::size_t by) {
    const std::size_t top = end_ - last_ < by ? end_ : last_ + by;
    std::size_t lastReached = first_;
    for (std::size_t i = first_; i <= top; ++i) {
      if (i <= last_ && at_[i]) lastReached = i;
      at_[i] = i - lastReached <= by;
    }
    last_ = std::min(top, lastReached + by);
    return top + 1 - first_;
  }

  // Keeps the places whose next character is the pattern's character (its bytes folded), each
  // moved past it. Highest first: a place moves only further on, so each is read before
  // anything lands on it.
  std::size_t step(std::string_view character) {
    const std::size_t looked = last_ + 1 - first_;
    std::size_t newFirst = kNone;
    std::size_t newLast = 0;
    for (std::size_t i = last_ + 1; i-- > first_;) {
      const bool kept = at_[i] && i < end_ && isCharacter(i, character);
      at_[i + 1] = kept;
      if (kept) {
        if (newFirst == kNone) newLast = i + 1;
        newFirst = i + 1;
      }
    }
    if (newFirst == kNone) return looked + clear();
    first_ = newFirst;
    last_ = newLast;
    return looked;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // True when the name's character i is character, ASCII case ignored: a pattern byte of no
  // well-formed sequence matches only that byte standing alone in the name.
  bool isCharacter(std::size_t i, std::string_view character) const {
    if (static_cast<std::size_t>(start_[i + 1] - start_[i]) != character.size()) return false;
    for (std::size_t k = 0; k < character.size(); ++k) {
      if (foldCase(name_[start_[i] + k]) != character[k]) return false;
    }
    return true;
  }

  std::size_t clear() {
    first_ = 1;
    last_ = 0;
    return 0;
  }

  std::string_view name_;
  std::size_t end_;  // the name's characters
  std::size_t first_ = 0;
  std::size_t last_ = 0;
  // Where each character starts, and the name's end.
  std::uint16_t start_[NamePattern::kMaxNameLength + 1];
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
        tokens_.push_back({Kind::star, {}, 0});
      ++i;
    } else if (c == '?') {
      // What a run may skip depends only on what follows it, so it is worked out here once.
      plainName_ = false;
      std::size_t end = i;
      while (end < pattern.size() && pattern[end] == '?')
        ++end;
      const bool optional = end == pattern.size() || pattern[end] == '.';
      tokens_.push_back(
          {optional ? Kind::optionalRun : Kind::anyRun, {}, static_cast<std::uint32_t>(end - i)});
      i = end;
    } else {
      if (c == '.' && (i + 1 == pattern.size() || pattern.substr(i) == ".*")) {
        dotlessEnd_ = tokens_.size();
      }
      const std::size_t size = utf8SequenceLength(pattern, i);
      Token token{Kind::character, {}, static_cast<std::uint32_t>(size)};
      for (std::size_t k = 0; k < size; ++k)
        token.character[k] = foldCase(pattern[i + k]);
      tokens_.push_back(token);
      i += size;
    }
  }
}

bool NamePattern::matches(std::string_view name, std::size_t* steps) const {
  if (name.size() > kMaxNameLength) return false;
  const std::size_t n = name.size();
  Reach reach(name);
  std::size_t taken = reach.setUpSteps();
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
        taken += reach.step(std::string_view(token.character, token.length));
        break;
    }
  }
  if (steps != nullptr) *steps += taken;
  return (t == tokens_.size() && reach.reachesTheEnd()) || dotlessMatch;
}

bool nameMatches(std::string_view pattern, std::string_view name) {
  return NamePattern(pattern).matches(name);
}
