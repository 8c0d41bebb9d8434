// The names of a list whose blocks are each in byte order, handed out in byte order overall.
#pragma once

// The frame library and its tests define this; a program that reaches for the header by its
// folder fails to build all the same.
#if !defined(FRAME_LISTING_PARTS)
#error "the listing parts serve the frame's directory search alone"
#endif

#include <vector>

#include "name_list.h"

/// A walk over every name of a NameList in byte order, merging its sorted blocks as it goes, so
/// it needs one place per block and nothing per name.
class SortedWalk {
 public:
  /// Starts before the first name; the list, kept in byte order, must have had finish() and must
  /// outlive this.
  explicit SortedWalk(const NameList& list);

  /// The next entry in byte order of the names, or NameList::kEnd after the last one.
  NameList::Entry next();

 private:
  bool after(NameList::Entry a, NameList::Entry b) const;

  const NameList& list_;
  std::vector<NameList::Entry> heads_;  // a heap of each block's next entry, the least on top
};
