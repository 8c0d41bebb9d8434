// A set over the 256 byte values, held as 256 bits.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

/// Byte values; value v is bit v mod 8 of byte v div 8.
class CharSet {
 public:
  /// The empty set.
  constexpr CharSet() = default;
  /// The set of the inclusive ranges given, each as {low, high}.
  constexpr CharSet(std::initializer_list<std::array<int, 2>> ranges) {
    for (const auto& range : ranges) {
      for (int v = range[0]; v <= range[1]; ++v)
        add(static_cast<std::uint8_t>(v));
    }
  }

  constexpr void makeEmpty() { bits_ = {}; }
  constexpr void add(std::uint8_t v) { bits_[v >> 3] |= static_cast<std::uint8_t>(1U << (v & 7)); }
  constexpr bool contains(std::uint8_t v) const { return (bits_[v >> 3] >> (v & 7)) & 1U; }

  friend constexpr bool operator==(const CharSet&, const CharSet&) = default;

 private:
  std::array<std::uint8_t, 32> bits_{};
};
