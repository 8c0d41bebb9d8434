// The column rules, for both the unsigned columns of the byte-by-byte loops and the signed
// offsets the block paths count with.
#include "column_rules_testing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct StepCase {
  std::uint8_t byte;
  std::uint32_t from;
  std::uint32_t to;
};

TEST(ColumnRules, EachStepFromEachKindOfColumn) {
  const StepCase cases[] = {
      {kTab, 0, 8},
      {kTab, 1, 8},
      {kTab, 7, 8},
      {kTab, 8, 16},
      {kTab, 15, 16},
      {kBackspace, 0, 0},
      {kBackspace, 1, 0},
      {kBackspace, 9, 8},
      {kTab, 0xFFFFFFF0U, 0xFFFFFFF8U},
      {kCarriageReturn, 0, 0},
      {kCarriageReturn, 37, 0},
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(columnAfterStep(c.byte, c.from), c.to) << int{c.byte} << " at " << c.from;
    EXPECT_EQ(columnAfterStep(c.byte, std::int64_t{c.from}), std::int64_t{c.to})
        << int{c.byte} << " at " << c.from;
  }
}

TEST(ColumnRules, OnlyBackspaceAndCarriageReturnMoveBack) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(movesBack(static_cast<std::uint8_t>(b)), b == 8 || b == 13) << b;
  }
}

}  // namespace
