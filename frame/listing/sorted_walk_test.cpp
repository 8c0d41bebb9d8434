#include "sorted_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> walkAll(const NameList& list) {
  std::vector<std::string> out;
  SortedWalk walk(list);
  for (NameList::Entry e = walk.next(); e != NameList::kEnd; e = walk.next())
    out.emplace_back(list.name(e));
  return out;
}

// Random names over many blocks, bytes above 127 among them, come out in byte order: the order
// of std::string, which compares bytes as unsigned.
TEST(SortedWalk, MergesTheBlocksIntoByteOrder) {
  std::mt19937 random(7);
  std::vector<std::string> names;
  NameList list(NameList::Order::byteOrderInEachBlock);
  for (int i = 0; i < 20000; ++i) {
    std::string name(1 + random() % 40, ' ');
    for (char& c : name)
      c = static_cast<char>(1 + random() % 255);
    name += std::to_string(i);  // no two alike, as in a directory
    names.push_back(name);
    list.add(name, false);
  }
  list.finish();
  ASSERT_GT(list.blockCount(), 3U);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(walkAll(list), names);
}

TEST(SortedWalk, PrefixBeforeLongerNameAndEmptyList) {
  NameList list(NameList::Order::byteOrderInEachBlock);
  for (const char* name : {"ab", "a", "B", "\xe9", "A", "abc"})
    list.add(name, false);
  list.finish();
  EXPECT_EQ(walkAll(list), (std::vector<std::string>{"A", "B", "a", "ab", "abc", "\xe9"}));
  NameList empty(NameList::Order::byteOrderInEachBlock);
  empty.finish();
  EXPECT_TRUE(walkAll(empty).empty());
}

}  // namespace
