/*
 * Finds which of the instruction sets built in this processor can run, and which is best. The
 * processor is asked once; its answer filters the list of built sets, and the filtered list is
 * kept for later calls. Plain is in every build and needs no capability, so that list is not
 * empty.
 */
#include "instruction_set.h"

#include <array>

#include "instruction_set_testing.h"

namespace {

// The order counts: filtering keeps it, and bestInstructionSet takes the last set left, so a more
// preferred set must stand later.
constexpr InstructionSet kBuilt[] = {
    InstructionSet::plain,
#if defined(INSTRUCTION_SET_BUILT_SSE2)
    InstructionSet::sse2,
#endif
#if defined(INSTRUCTION_SET_BUILT_AVX2)
    InstructionSet::avx2,
#endif
#if defined(INSTRUCTION_SET_BUILT_NEON)
    InstructionSet::neon,
#endif
};
constexpr std::size_t kBuiltCount = std::size(kBuilt);

Capabilities detect() {
  Capabilities offered = 0;
#if defined(__x86_64__)
  // Each capability asked of the processor on its own: a set is run only when all of its are
  // there.
  if (__builtin_cpu_supports("sse2")) offered |= capability::sse2;
  if (__builtin_cpu_supports("avx2")) offered |= capability::avx2;
  if (__builtin_cpu_supports("bmi")) offered |= capability::bmi1;
  if (__builtin_cpu_supports("popcnt")) offered |= capability::popcnt;
#endif
#if defined(__aarch64__) && defined(__ARM_NEON)
  offered |= capability::neon;  // part of every arm64 processor
#endif
  return offered;
}

// Room for every built set; only the first count entries mean anything.
struct Available {
  std::array<InstructionSet, kBuiltCount> sets{};
  std::size_t count = 0;
};

const Available& available() {
  // Filled on the first call, and only once even if several threads make it together.
  static const Available kAvailable = [] {
    Available a;
    a.count = instructionSetsRunBy(offeredCapabilities(), a.sets).size();
    return a;
  }();
  return kAvailable;
}

}  // namespace

std::span<const InstructionSet> builtInstructionSets() {
  return kBuilt;
}

Capabilities offeredCapabilities() {
  static const Capabilities kOffered = detect();
  return kOffered;
}

std::span<InstructionSet> instructionSetsRunBy(Capabilities offered,
                                               std::span<InstructionSet> sets) {
  std::size_t count = 0;
  for (const InstructionSet set : kBuilt) {
    if (runs(offered, set) && count < sets.size()) sets[count++] = set;
  }
  return sets.first(count);
}

InstructionSet bestInstructionSet() {
  // At least plain is there, so count - 1 can't wrap round.
  return available().sets[available().count - 1];
}

std::span<const InstructionSet> availableInstructionSets() {
  return {available().sets.data(), available().count};
}

const char* nameOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::sse2:
      return "sse2";
    case InstructionSet::avx2:
      return "avx2";
    case InstructionSet::neon:
      return "neon";
    case InstructionSet::plain:
      // Left to the return below, which also answers for a value that is no enumerator.
      break;
  }
  return "plain";
}
