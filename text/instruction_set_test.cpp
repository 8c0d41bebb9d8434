#include "instruction_set.h"

#include "instruction_set_testing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<InstructionSet> runBy(Capabilities offered) {
  std::vector<InstructionSet> sets(builtInstructionSets().size());
  sets.resize(instructionSetsRunBy(offered, sets).size());
  return sets;
}

bool built(InstructionSet set) {
  for (const InstructionSet b : builtInstructionSets()) {
    if (b == set) return true;
  }
  return false;
}

TEST(InstructionSets, PlainIsBuiltAndRunEverywhere) {
  ASSERT_FALSE(builtInstructionSets().empty());
  EXPECT_EQ(builtInstructionSets().front(), InstructionSet::plain);
  EXPECT_EQ(runBy(0), std::vector<InstructionSet>{InstructionSet::plain});
  EXPECT_TRUE(compiledFor(InstructionSet::plain));
}

// A set is run only when the processor offers every capability it needs, whatever else it
// offers: offering the capabilities of a later set is not enough for it.
TEST(InstructionSets, ASetNeedsAllItsCapabilities) {
  if (!built(InstructionSet::avx2)) GTEST_SKIP() << "a build without the avx2 units";
  using namespace capability;
  const Capabilities all = sse2 | avx2 | bmi1 | popcnt;
  const std::vector<InstructionSet> three{InstructionSet::plain, InstructionSet::sse2,
                                          InstructionSet::avx2};
  const std::vector<InstructionSet> two{InstructionSet::plain, InstructionSet::sse2};
  EXPECT_EQ(runBy(all), three);
  EXPECT_EQ(runBy(all | 1U << 31), three);
  for (const Capabilities missing : {avx2, bmi1, popcnt}) {
    EXPECT_EQ(runBy(all & ~missing), two) << missing;
  }
  // AVX2 without SSE2 runs neither: the sets are kinds, not steps.
  EXPECT_EQ(runBy(avx2 | bmi1 | popcnt), std::vector<InstructionSet>{InstructionSet::plain});
}

// Given less room than the sets it finds, it fills that room and writes nothing past it.
TEST(InstructionSets, RunByWritesNoFurtherThanItsRoom) {
  if (builtInstructionSets().size() < 2) GTEST_SKIP() << "a build of the plain set alone";
  constexpr auto kUntouched = static_cast<InstructionSet>(99);
  std::vector<InstructionSet> sets(builtInstructionSets().size(), kUntouched);
  const std::span<InstructionSet> filled =
      instructionSetsRunBy(~Capabilities{0}, std::span<InstructionSet>(sets).first(1));
  ASSERT_EQ(filled.size(), 1U);
  EXPECT_EQ(filled.data(), sets.data());
  EXPECT_EQ(sets.front(), InstructionSet::plain);
  for (std::size_t i = 1; i < sets.size(); ++i)
    EXPECT_EQ(sets[i], kUntouched) << i;
}

// NEON is a set of one capability; what an x86 processor offers runs none of it.
TEST(InstructionSets, NeonNeedsNeonAlone) {
  if (!built(InstructionSet::neon)) GTEST_SKIP() << "a build without the neon units";
  using namespace capability;
  const std::vector<InstructionSet> both{InstructionSet::plain, InstructionSet::neon};
  EXPECT_EQ(runBy(neon), both);
  EXPECT_EQ(runBy(neon | 1U << 31), both);
  EXPECT_EQ(runBy(sse2 | avx2 | bmi1 | popcnt), std::vector<InstructionSet>{InstructionSet::plain});
  // Part of every arm64 processor, and so of this one.
  EXPECT_EQ(bestInstructionSet(), InstructionSet::neon);
}

TEST(InstructionSets, TheBestIsTheLastThisProcessorRuns) {
  const auto sets = availableInstructionSets();
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.front(), InstructionSet::plain);
  EXPECT_EQ(sets.back(), bestInstructionSet());
  EXPECT_EQ(std::vector<InstructionSet>(sets.begin(), sets.end()), runBy(offeredCapabilities()));
}

TEST(InstructionSets, TheSwitchHandsOnTheSetItIsGiven) {
  for (const InstructionSet set : availableInstructionSets()) {
    const InstructionSet handed =
        withInstructionSet(set, [](auto tag) { return decltype(tag)::value; });
    EXPECT_EQ(handed, set) << nameOf(set);
  }
}

TEST(InstructionSets, NamesAreThoseOfTheUnits) {
  EXPECT_EQ(std::string(nameOf(InstructionSet::plain)), "plain");
  EXPECT_EQ(std::string(nameOf(InstructionSet::sse2)), "sse2");
  EXPECT_EQ(std::string(nameOf(InstructionSet::avx2)), "avx2");
  EXPECT_EQ(std::string(nameOf(InstructionSet::neon)), "neon");
  std::set<std::string> names;
  for (const InstructionSet set : builtInstructionSets())
    names.insert(nameOf(set));
  EXPECT_EQ(names.size(), builtInstructionSets().size());
}

}  // namespace
