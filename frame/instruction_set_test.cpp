/*
 * Checks the offered sets against the best one, passes each of them through the run-time switch,
 * and compares the names of all three, offered or not.
 */
#include "instruction_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(InstructionSets, OfferedFromPlainUpToTheBest) {
  const auto sets = availableInstructionSets();
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.front(), InstructionSet::plain);
  EXPECT_EQ(sets.back(), bestInstructionSet());
  // On a processor that offers plain alone the loop body doesn't run.
  for (std::size_t i = 1; i < sets.size(); ++i) {
    // Each set builds on the one before: none is left out below the best.
    EXPECT_EQ(static_cast<int>(sets[i]), static_cast<int>(sets[i - 1]) + 1) << i;
  }
}

TEST(InstructionSets, TheSwitchHandsOnTheSetItIsGiven) {
  for (const InstructionSet set : availableInstructionSets()) {
    // The lambda returns the tag's compile-time value, so a switch that took the wrong branch
    // would show as a different set.
    const InstructionSet handed =
        withInstructionSet(set, [](auto tag) { return decltype(tag)::value; });
    EXPECT_EQ(handed, set) << nameOf(set);
  }
}

TEST(InstructionSets, NamesAreThoseOfTheUnits) {
  EXPECT_EQ(std::string(nameOf(InstructionSet::plain)), "plain");
  EXPECT_EQ(std::string(nameOf(InstructionSet::sse2)), "sse2");
  EXPECT_EQ(std::string(nameOf(InstructionSet::avx2)), "avx2");
}

}  // namespace
