/*
 * Fills lists in both orders and reads them back entry by entry, checking that names, flags and
 * counts survive the packing. The larger tests share one generator whose names begin with their
 * own number. That number makes them distinct and leads from a sorted name back to its expected
 * flag.
 */
#include "name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Stored {
  std::string name;
  bool flag;
  bool operator==(const Stored&) const = default;
};

std::vector<Stored> everyName(const NameList& list) {
  std::vector<Stored> out;
  for (NameList::Entry e = list.first(); e != NameList::kEnd; e = list.next(e))
    out.push_back({std::string(list.name(e)), list.flag(e)});
  return out;
}

// Names of every length the header handles, one byte or two, over many blocks.
std::vector<Stored> manyNames() {
  std::vector<Stored> names;
  for (int i = 0; i < 3000; ++i) {
    // 7919 and 800 share no factor, so any 800 names in a row start out with each length from 1 to
    // 800 once.
    const std::size_t length = 1 + static_cast<std::size_t>(i * 7919) % 800;
    std::string name(length, static_cast<char>('a' + i % 26));
    // The number replaces up to four leading letters: name 27 starts as 214 letters b and ends as
    // 27 followed by 210 of them.
    name.replace(0, std::min<std::size_t>(length, 4), std::to_string(i).substr(0, 4));
    names.push_back({name, i % 3 == 0});
  }
  return names;
}

TEST(NameList, KeepsNamesAndFlagsAsAddedAcrossBlocks) {
  NameList list(NameList::Order::asAdded);
  const std::vector<Stored> names = manyNames();
  for (const Stored& s : names)
    list.add(s.name, s.flag);
  list.finish();
  EXPECT_EQ(list.size(), names.size());
  // At roughly 400 bytes a name, 3000 names fill about 18 blocks.
  EXPECT_GT(list.blockCount(), 10U);
  EXPECT_EQ(everyName(list), names);
}

TEST(NameList, InByteOrderEachBlockIsSorted) {
  NameList list(NameList::Order::byteOrderInEachBlock);
  const std::vector<Stored> names = manyNames();
  for (const Stored& s : names)
    list.add(s.name, s.flag);
  list.finish();
  std::size_t seen = 0;
  for (std::size_t block = 0; block < list.blockCount(); ++block) {
    std::string previous;
    for (NameList::Entry e = NameList::blockStart(block); e != NameList::kEnd;
         e = list.nextInBlock(e)) {
      // The strict comparison also fails on a name repeated within a block, and the empty starting
      // value is below every name.
      EXPECT_LT(previous, list.name(e));
      previous = list.name(e);
      // The conversion stops at the first letter, so numbers shorter than four digits are read
      // correctly too.
      EXPECT_EQ(list.flag(e), names[std::stoul(previous.substr(0, 4))].flag) << previous;
      ++seen;
    }
  }
  EXPECT_EQ(seen, names.size());
}

TEST(NameList, HoldsTheLongestNameAndHighBytes) {
  NameList list(NameList::Order::asAdded);
  const std::string longest(NamePattern::kMaxNameLength, '\xff');
  list.add(longest, true);
  list.add("\x80\x01", false);
  list.add("x", true);
  EXPECT_EQ(everyName(list),
            (std::vector<Stored>{{longest, true}, {"\x80\x01", false}, {"x", true}}));
}

TEST(NameList, EmptyHasNoEntry) {
  NameList list(NameList::Order::byteOrderInEachBlock);
  // With no block to sort, finish() has to return before it reaches for the last one.
  list.finish();
  EXPECT_EQ(list.first(), NameList::kEnd);
  EXPECT_EQ(list.size(), 0U);
}

}  // namespace
