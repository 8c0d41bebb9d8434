// The names of a directory listing, kept compactly: a name costs its bytes and one more.
#pragma once

// The frame library and its tests define this; a program that reaches for the header by its
// folder fails to build all the same.
#if !defined(FRAME_LISTING_PARTS)
#error "the listing parts serve the frame's directory search alone"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "name_match.h"

/// Names with one flag each, stored one after the other in blocks of 64 KiB that never move.
class NameList {
 public:
  /// How the names of each block are kept.
  enum class Order { asAdded, byteOrderInEachBlock };

  /// The place of one name in the list.
  using Entry = std::uint32_t;
  /// No entry: what next() gives after the last one.
  static constexpr Entry kEnd = 0xFFFFFFFF;

  /// An empty list that keeps its names in order.
  explicit NameList(Order order) : order_(order) {}
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;

  /// Adds name, of at most NamePattern::kMaxNameLength bytes (the longest that either search
  /// keeps), with its flag.
  void add(std::string_view name, bool flag);
  /// Sorts the last block too, in byte order, as each other was when it filled; names added
  /// after it start a block of their own.
  void finish();

  /// The number of names.
  std::size_t size() const { return count_; }
  /// The number of blocks, each a run of names (in byte order when so kept, after finish()).
  std::size_t blockCount() const { return blocks_.size(); }
  /// The first entry of a block.
  static Entry blockStart(std::size_t block) { return static_cast<Entry>(block << kBlockBits); }
  /// The first entry, or kEnd when the list is empty.
  Entry first() const { return count_ == 0 ? kEnd : 0; }
  /// The entry after entry within its own block, or kEnd after the block's last one.
  Entry nextInBlock(Entry entry) const;
  /// The entry after entry, block after block, or kEnd after the last one.
  Entry next(Entry entry) const;

  /// The name at entry.
  std::string_view name(Entry entry) const;
  /// The flag given with the name at entry.
  bool flag(Entry entry) const;

 private:
  static constexpr unsigned kBlockBits = 16;
  // A header holds a length of up to 14 bits.
  static_assert(NamePattern::kMaxNameLength < (std::size_t{1} << 14));
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::size_t names = 0;
  };
  struct Header {
    std::size_t size;  // of the header itself: 1 or 2 bytes
    std::size_t nameLength;
    bool flag;
  };

  const char* at(Entry entry) const;
  static Header readHeader(const char* at);
  std::unique_ptr<char[]> sortBlock(Block& block, std::unique_ptr<char[]> into);

  Order order_;
  std::vector<Block> blocks_;
  std::size_t count_ = 0;
};
