// The instruction sets the byte scans are built for, which of them this processor runs, the one
// switch that turns a set known at run time into a template argument, and the entry of a kernel
// built once for each set.
//
// A set is a set of capabilities that the processor must offer all together; the sets are
// kinds, not steps of one ladder, so that a set need not hold the one before it. The code of each
// set stands in a unit of its own, each kernel's NAME_units.cpp compiled by
// add_instruction_set_units (text/instruction_sets.cmake) as a whole with that set's options:
// inlining is then the compiler's own, and a kernel's helpers keep internal linkage, so that no
// copy built for one set serves a caller built for another. x86-64 builds have the plain, sse2
// and avx2 units, arm64 builds the plain and neon ones, other builds the plain one (and a build
// may keep fewer: INSTRUCTION_SET_BUILT_SSE2 and so on say which it has beyond plain).
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

/// The instruction sets: plain C++, SSE2, AVX2 with BMI1 and POPCNT (the options of its units),
/// and NEON (arm64's Advanced SIMD), in the order of preference, the most preferred last (a
/// build has the sets of one processor family only).
enum class InstructionSet { plain, sse2, avx2, neon };

/// What a processor may offer that a set needs, one bit each.
using Capabilities = std::uint32_t;
namespace capability {
inline constexpr Capabilities sse2 = 1U << 0;
inline constexpr Capabilities avx2 = 1U << 1;
inline constexpr Capabilities bmi1 = 1U << 2;
inline constexpr Capabilities popcnt = 1U << 3;
inline constexpr Capabilities neon = 1U << 4;
}  // namespace capability

/// What the units of `set` are compiled to use, all of which the processor must offer.
constexpr Capabilities neededBy(InstructionSet set) {
  switch (set) {
    case InstructionSet::sse2:
      return capability::sse2;
    case InstructionSet::avx2:
      return capability::sse2 | capability::avx2 | capability::bmi1 | capability::popcnt;
    case InstructionSet::neon:
      return capability::neon;
    case InstructionSet::plain:
      break;
  }
  return 0;
}

/// Whether a processor that offers `offered` runs `set`: it must offer all the set needs.
constexpr bool runs(Capabilities offered, InstructionSet set) {
  return (offered & neededBy(set)) == neededBy(set);
}

/// The sets this build has units of, in the order of preference.
std::span<const InstructionSet> builtInstructionSets();

/// What this processor offers; asked once.
Capabilities offeredCapabilities();

/// The best set this processor runs, of those built in; the same answer on every call.
InstructionSet bestInstructionSet();

/// Every set built in that this processor runs, in the order of preference (plain first).
std::span<const InstructionSet> availableInstructionSets();

/// The set's name as its units' file names have it ("plain", "sse2", "avx2", "neon").
const char* nameOf(InstructionSet set);

/// A set as a type, for the switch below.
template <InstructionSet kSet>
using InstructionSetTag = std::integral_constant<InstructionSet, kSet>;

/// Calls body(InstructionSetTag<set>{}), so that body hands the set on as a template argument
/// (decltype(tag)::value); only the sets of this build's units are ever named.
template <class Body>
decltype(auto) withInstructionSet(InstructionSet set, Body&& body) {
#if defined(INSTRUCTION_SET_BUILT_AVX2)
  if (set == InstructionSet::avx2) return body(InstructionSetTag<InstructionSet::avx2>{});
#endif
#if defined(INSTRUCTION_SET_BUILT_SSE2)
  if (set == InstructionSet::sse2) return body(InstructionSetTag<InstructionSet::sse2>{});
#endif
#if defined(INSTRUCTION_SET_BUILT_NEON)
  if (set == InstructionSet::neon) return body(InstructionSetTag<InstructionSet::neon>{});
#endif
  (void)set;
  return body(InstructionSetTag<InstructionSet::plain>{});
}

/// The kernel of Record built for kSet. Record holds a kernel's parameters and names its result
/// (Record::Result); one definition for each set built, in the kernel's NAME_units.cpp as
/// compiled for that set, and the declarations of all in the file that runs the kernel
/// (DECLARE_KERNEL_ENTRIES).
template <class Record, InstructionSet kSet>
typename Record::Result kernelFor(const Record& record);

/// Declares kernelFor<Record, set> for every set, before runKernel calls them; a build calls
/// only those of the sets it has units of.
#define DECLARE_KERNEL_ENTRIES(Record)                                    \
  template <>                                                             \
  Record::Result kernelFor<Record, InstructionSet::plain>(const Record&); \
  template <>                                                             \
  Record::Result kernelFor<Record, InstructionSet::sse2>(const Record&);  \
  template <>                                                             \
  Record::Result kernelFor<Record, InstructionSet::avx2>(const Record&);  \
  template <>                                                             \
  Record::Result kernelFor<Record, InstructionSet::neon>(const Record&)

/// Runs Record's kernel with the instructions of `set` (which the processor must have); needs
/// DECLARE_KERNEL_ENTRIES(Record) first.
template <class Record>
typename Record::Result runKernel(InstructionSet set, const Record& record) {
  return withInstructionSet(
      set, [&](auto tag) { return kernelFor<Record, decltype(tag)::value>(record); });
}
