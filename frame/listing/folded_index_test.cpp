/*
 * Indexes a few nearly equal names among thousands of numbered ones and checks that a lookup gives
 * the case variants of a name and no prefix, longer name or absent number.
 */
#include "folded_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> found(const NameList& list, const FoldedIndex& index,
                               std::string_view name) {
  std::vector<NameList::Entry> entries;
  index.find(name, entries);
  std::vector<std::string> out;
  for (NameList::Entry e : entries)
    out.emplace_back(list.name(e));
  // Entries come in slot order, which follows from hashing and collisions, so the texts are sorted
  // to compare them with a fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(FoldedIndex, FindsEveryCaseVariantAndNothingElse) {
  NameList list(NameList::Order::byteOrderInEachBlock);
  for (const char* name :
       {"a.txt", "A.TXT", "A.txt", "b.txt", "a.txt.bak", "a.tx", "caf\xe9", "CAF\xe9", "caf\xc9"})
    list.add(name, false);
  // With the nine names above this makes 5009, for which the index takes 16384 slots.
  for (int i = 0; i < 5000; ++i)  // enough for the table to grow and collide
    list.add("F" + std::to_string(i) + ".TXT", false);
  list.finish();
  // The index must come after finish(), which moves names within the last block and so changes
  // what its entries refer to.
  const FoldedIndex index(list);
  EXPECT_EQ(found(list, index, "A.Txt"), (std::vector<std::string>{"A.TXT", "A.txt", "a.txt"}));
  EXPECT_EQ(found(list, index, "f4999.txt"), (std::vector<std::string>{"F4999.TXT"}));
  // Only ASCII letters fold: \xe9 and \xc9 stay apart.
  EXPECT_EQ(found(list, index, "Caf\xe9"), (std::vector<std::string>{"CAF\xe9", "caf\xe9"}));
  EXPECT_TRUE(found(list, index, "a.t").empty());
  EXPECT_TRUE(found(list, index, "F5000.TXT").empty());
}

}  // namespace
