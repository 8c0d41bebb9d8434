// The instruction sets the byte scans are built for, which of them this processor runs, and the
// one switch that turns a set known at run time into a template argument.
//
// The code of each set stands in a unit of its own (NAME-plain.cpp, NAME-sse2.cpp,
// NAME-avx2.cpp), compiled as a whole with that set's options (add_instruction_set_units in
// cmake/instruction_sets.cmake): inlining is then the compiler's own, and a unit's helpers keep
// internal linkage, so that no copy built for one set serves a caller built for another. Only
// x86-64 builds have the sse2 and avx2 units; every build has the plain one.
#pragma once

#include <span>
#include <type_traits>

/// The instruction sets, each a superset of the one before: plain C++, SSE2, and AVX2 with
/// BMI1 and POPCNT (the options of its units).
enum class InstructionSet { plain, sse2, avx2 };

/// The best set this processor runs, of those built in; the same answer on every call.
InstructionSet bestInstructionSet();

/// Every set built in that this processor runs, plain first.
std::span<const InstructionSet> availableInstructionSets();

/// The set's name as it is written in its units' file names ("plain", "sse2", "avx2").
const char* nameOf(InstructionSet set);

/// A set as a type, for the switch below.
template <InstructionSet kSet>
using InstructionSetTag = std::integral_constant<InstructionSet, kSet>;

/// Calls body(InstructionSetTag<set>{}), so that body hands the set on as a template argument
/// (decltype(tag)::value); only the sets of this build's units are ever named.
template <class Body>
decltype(auto) withInstructionSet(InstructionSet set, Body&& body) {
#if defined(INSTRUCTION_SETS_X86)
  if (set == InstructionSet::avx2) return body(InstructionSetTag<InstructionSet::avx2>{});
  if (set == InstructionSet::sse2) return body(InstructionSetTag<InstructionSet::sse2>{});
#endif
  (void)set;
  return body(InstructionSetTag<InstructionSet::plain>{});
}
