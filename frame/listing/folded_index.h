// Every case variant of a name, found at once among the names of a list.
#pragma once

// The frame library and its tests define this; a program that reaches for the header by its
// folder fails to build all the same.
#if !defined(FRAME_LISTING_PARTS)
#error "the listing parts serve the frame's directory search alone"
#endif

#include <string_view>
#include <vector>

#include "name_list.h"

/// The names of a NameList by their text with ASCII letters folded: a hash table of entries.
class FoldedIndex {
 public:
  /// Indexes every name of list, which must outlive this and stay as it is.
  explicit FoldedIndex(const NameList& list);

  /// Appends to found every entry whose name equals name when ASCII case is ignored.
  void find(std::string_view name, std::vector<NameList::Entry>& found) const;

 private:
  std::size_t slotOf(std::string_view name) const;

  const NameList& list_;
  std::vector<NameList::Entry> slots_;  // kEnd where empty; a power of two, at least half empty
};
