/*
 * Asks the processor once which sets it runs and answers later calls from that kept list, which
 * grows from plain upwards so that its last element is the best set.
 */
#include "instruction_set.h"

#include <array>

namespace {

struct Offered {
  std::array<InstructionSet, 3> sets{};
  std::size_t count = 0;
};

Offered detect() {
  Offered offered;
  offered.sets[offered.count++] = InstructionSet::plain;
#if defined(INSTRUCTION_SETS_X86)
  // Leaving here keeps the list free of gaps: avx2 can't follow plain directly.
  if (!__builtin_cpu_supports("sse2")) return offered;
  offered.sets[offered.count++] = InstructionSet::sse2;
  // What the avx2 units are compiled for, each asked of the processor on its own.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("popcnt")) {
    offered.sets[offered.count++] = InstructionSet::avx2;
  }
#endif
  return offered;
}

const Offered& offered() {
  // Filled on the first call, and only once even when threads race to it; the span given out below
  // points into this object.
  static const Offered kOffered = detect();
  return kOffered;
}

}  // namespace

InstructionSet bestInstructionSet() {
  return offered().sets[offered().count - 1];
}

std::span<const InstructionSet> availableInstructionSets() {
  return {offered().sets.data(), offered().count};
}

const char* nameOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::sse2:
      return "sse2";
    case InstructionSet::avx2:
      return "avx2";
    case InstructionSet::plain:
      break;
  }
  return "plain";
}
