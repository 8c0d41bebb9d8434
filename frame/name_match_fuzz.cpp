// Fuzz target: NamePattern against a reference written another way. The reference decodes the
// pattern and the name into characters first (a scalar value in its shortest form, else a byte
// alone), then carries the set of name places the pattern can have reached, one bit a place,
// across the pattern a character at a time; ASCII case never matters. Beside it, the cost bound
// of pattern length (and two) times name length (and one). Each input costs a few passes over its
// bytes and a word per 64 places for each pattern character, in memory of the name's size, so that
// a run tries many of them.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "name_match.h"

namespace {

// A character as one number: its scalar value, or 0x110000 plus a byte that stands alone. ASCII
// letters are taken in upper case.
using Character = std::uint32_t;
constexpr Character kLoneByte = 0x110000;

std::vector<Character> decode(std::string_view text) {
  std::vector<Character> out;
  out.reserve(text.size());
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t j = 0; j < text.size();) {
    const unsigned lead = byte(j);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    bool whole = length > 0 && j + length <= text.size();
    char32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; whole && i < length; ++i) {
      whole = (byte(j + i) & 0xC0) == 0x80;
      value = (value << 6) | (byte(j + i) & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (whole && length > 1 &&
        (value < shortest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)) {
      whole = false;
    }
    if (!whole) {
      out.push_back(kLoneByte + lead);
      ++j;
      continue;
    }
    out.push_back(value >= 'a' && value <= 'z' ? value - 32 : value);
    j += length;
  }
  return out;
}

// The name places 0 to size (place k: the first k characters taken), a bit each.
class Places {
 public:
  explicit Places(std::size_t size) : size_(size), words_(size / 64 + 1, 0) {}
  bool has(std::size_t k) const { return (words_[k / 64] >> (k % 64) & 1) != 0; }
  void add(std::size_t k) { words_[k / 64] |= std::uint64_t{1} << (k % 64); }
  bool none() const {
    return std::all_of(words_.begin(), words_.end(), [](std::uint64_t w) { return w == 0; });
  }
  // Every place one character further on; with keep, every place also stays.
  void moveOn(bool keep) {
    for (std::size_t w = words_.size(); w-- > 0;) {
      const std::uint64_t moved = words_[w] << 1 | (w > 0 ? words_[w - 1] >> 63 : 0);
      words_[w] = keep ? words_[w] | moved : moved;
    }
    trim();
  }
  // Every place from the first one on.
  void fillFromFirst() {
    bool on = false;
    for (std::uint64_t& w : words_) {
      if (on) {
        w = ~std::uint64_t{0};
      } else if (w != 0) {
        w = ~std::uint64_t{0} << std::countr_zero(w);
        on = true;
      }
    }
    trim();
  }
  // Calls f(k) for each place k, lowest first.
  template <class F>
  void forEach(F f) const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
        f(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
  }
  void clear() { std::fill(words_.begin(), words_.end(), 0); }

 private:
  void trim() {
    const std::size_t used = size_ % 64 + 1;
    if (used < 64) words_.back() &= (std::uint64_t{1} << used) - 1;
  }
  std::size_t size_;
  std::vector<std::uint64_t> words_;
};

// The first `size` characters of p against the whole of n.
bool match(const std::vector<Character>& p, std::size_t size, const std::vector<Character>& n) {
  Places reached(n.size());
  reached.add(0);
  Places moved(n.size());
  for (std::size_t i = 0; i < size && !reached.none(); ++i) {
    if (p[i] == '*') {
      reached.fillFromFirst();
    } else if (p[i] == '?') {
      // A `?` may take nothing when only `?` stand between it and a `.` or the end.
      std::size_t after = i;
      while (after < size && p[after] == '?')
        ++after;
      reached.moveOn(after == size || p[after] == '.');
    } else {
      moved.clear();
      reached.forEach([&](std::size_t k) {
        if (k < n.size() && n[k] == p[i]) moved.add(k + 1);
      });
      std::swap(reached, moved);
    }
  }
  return reached.has(n.size());
}

bool reference(std::string_view pattern, std::string_view name) {
  if (name.size() > NamePattern::kMaxNameLength) return false;
  const std::vector<Character> p = decode(pattern);
  const std::vector<Character> n = decode(name);
  if (match(p, p.size(), n)) return true;
  // A final `.*` or `.` also lets the rest match a name without a dot.
  if (std::find(n.begin(), n.end(), Character{'.'}) != n.end()) return false;
  const std::size_t size = p.size();
  if (size >= 2 && p[size - 2] == '.' && p[size - 1] == '*') return match(p, size - 2, n);
  return size >= 1 && p.back() == '.' && match(p, size - 1, n);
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
  if (steps > (pattern.size() + 2) * (name.size() + 1)) std::abort();
  if (got != reference(pattern, name)) std::abort();
  // Case flipped on one side, the pattern's or the name's by turns, so that each input costs
  // the code two runs, not three.
  const bool flipPattern = size % 2 == 0;
  const std::string flipped = flipCase(flipPattern ? pattern : name);
  if (got != (flipPattern ? nameMatches(flipped, name) : nameMatches(pattern, flipped))) {
    std::abort();
  }
  return 0;
}
