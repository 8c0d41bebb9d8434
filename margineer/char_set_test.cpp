/*
 * Checks a set of byte values filled one by one, emptied, or built from ranges, probing members
 * and their neighbours around byte boundaries.
 */
#include "char_set.h"

#include <gtest/gtest.h>

namespace {

TEST(CharSetTest, AddTestAndEmpty) {
  CharSet a;
  // 7 and 8 straddle the first two storage bytes, 127 and 128 the middle; 0 and 255 are the
  // extremes.
  for (int v : {0, 7, 8, 127, 128, 255})
    a.add(static_cast<std::uint8_t>(v));
  for (int v = 0; v < 256; ++v) {
    const bool expected = v == 0 || v == 7 || v == 8 || v == 127 || v == 128 || v == 255;
    EXPECT_EQ(a.contains(static_cast<std::uint8_t>(v)), expected) << v;
  }
  a.makeEmpty();
  EXPECT_EQ(a, CharSet());
}

// The ranges are inclusive at both ends, and cross the byte boundaries of the bits.
TEST(CharSetTest, RangesHoldTheirEndsAndNothingBeyond) {
  const CharSet set{{7, 8}, {127, 128}, {255, 255}};
  CharSet added;
  for (int v : {7, 8, 127, 128, 255})
    added.add(static_cast<std::uint8_t>(v));
  EXPECT_EQ(set, added);
  for (int v : {6, 9, 126, 129, 254})
    EXPECT_FALSE(set.contains(static_cast<std::uint8_t>(v))) << v;
  EXPECT_EQ((CharSet{{0, 255}}).contains(0), true);
  EXPECT_EQ((CharSet{{1, 255}}).contains(0), false);
}

}  // namespace
