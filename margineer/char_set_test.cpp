#include "char_set.h"

#include <gtest/gtest.h>

namespace {

TEST(CharSetTest, AddTestIntersectSubtract) {
  CharSet a;
  for (int v : {0, 7, 8, 127, 128, 255})
    a.add(static_cast<std::uint8_t>(v));
  for (int v = 0; v < 256; ++v) {
    const bool expected = v == 0 || v == 7 || v == 8 || v == 127 || v == 128 || v == 255;
    EXPECT_EQ(a.contains(static_cast<std::uint8_t>(v)), expected) << v;
  }
  const CharSet high{{127, 255}};
  const CharSet both = a.intersect(high);
  EXPECT_EQ(both, (CharSet{{127, 128}, {255, 255}}));
  EXPECT_EQ(a.subtract(high), (CharSet{{0, 0}, {7, 8}}));
  a.makeEmpty();
  EXPECT_EQ(a, CharSet());
}

}  // namespace
