// Wildcard matching of file names, with the habits of the DOS directory search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// A pattern read once and matched against many names, by characters (a well-formed UTF-8
/// sequence, else a single byte; utf8_sequence.h), on both sides: `*` any run of characters, `?`
/// any one character, every other character itself, ASCII case ignored; a run of `?` before a
/// `.` or at the end may match fewer characters, and a final `.*`, or a final `.`, also lets the
/// rest match a name without a dot.
class NamePattern {
 public:
  /// The longest name that can match, and so the longest that either system's search keeps; no
  /// system's directory holds a longer one.
  static constexpr std::size_t kMaxNameLength = 1023;

  /// Reads pattern; the pattern text need not outlive this object.
  explicit NamePattern(std::string_view pattern);

  /// True when name matches; allocates nothing and takes at most (pattern length + 2) x (name
  /// length + 1) steps (one pass tells the name's characters apart), which are added to *steps
  /// when steps is given.
  bool matches(std::string_view name, std::size_t* steps = nullptr) const;

  /// True when the pattern holds no wildcard, so that only one name, in any case, can match
  /// (and, for a final `.`, the same name without it).
  bool isPlainName() const { return plainName_; }

 private:
  enum class Kind : std::uint8_t { star, character, anyRun, optionalRun };
  struct Token {
    Kind kind;
    char character[4];     // folded, for Kind::character
    std::uint32_t length;  // the character's bytes, or the run's `?` count for the two runs
  };

  std::vector<Token> tokens_;
  // The tokens before a final `.*` or `.`, which match a name without a dot on their own;
  // kNoDotlessRule when the pattern ends otherwise.
  std::size_t dotlessEnd_;
  bool plainName_ = true;
  static constexpr std::size_t kNoDotlessRule = static_cast<std::size_t>(-1);
};

/// True when name matches pattern, as NamePattern(pattern).matches(name).
bool nameMatches(std::string_view pattern, std::string_view name);

/// The ASCII upper-case letter of a lower-case one; every other byte is itself.
constexpr char foldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
