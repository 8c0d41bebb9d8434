/*
 * Merges the sorted blocks through a heap holding one unread entry per block, where each call
 * takes the least entry and puts its successor from the same block in its place until that block
 * runs out.
 */
#include "sorted_walk.h"

#include <algorithm>

SortedWalk::SortedWalk(const NameList& list) : list_(list) {
  heads_.reserve(list.blockCount());
  for (std::size_t block = 0; block < list.blockCount(); ++block)
    heads_.push_back(NameList::blockStart(block));
  std::make_heap(heads_.begin(), heads_.end(), [this](auto a, auto b) { return after(a, b); });
}

// The arguments are reversed because the standard heap functions keep the greatest element on top,
// and the walk needs the least there.
bool SortedWalk::after(NameList::Entry a, NameList::Entry b) const {
  return list_.name(b) < list_.name(a);
}

NameList::Entry SortedWalk::next() {
  if (heads_.empty()) return NameList::kEnd;
  auto order = [this](auto a, auto b) { return after(a, b); };
  std::pop_heap(heads_.begin(), heads_.end(), order);
  const NameList::Entry least = heads_.back();
  const NameList::Entry following = list_.nextInBlock(least);
  if (following == NameList::kEnd) {
    heads_.pop_back();
  } else {
    heads_.back() = following;
    std::push_heap(heads_.begin(), heads_.end(), order);
  }
  return least;
}
