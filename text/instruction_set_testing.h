// What the tests and the units' own checks ask of the instruction sets beyond what the programs
// use: which sets a given processor would run, and whether the code being compiled has a set's
// options.
#pragma once

#include <span>

#include "instruction_set.h"

/// Whether the code being compiled has the options of `set`, by the compiler's own macros; each
/// unit of a set holds itself to it, so that a set that loses one of its options fails to build.
constexpr bool compiledFor(InstructionSet set) {
  Capabilities compiled = 0;
#if defined(__SSE2__)
  compiled |= capability::sse2;
#endif
#if defined(__AVX2__)
  compiled |= capability::avx2;
#endif
#if defined(__BMI__)
  compiled |= capability::bmi1;
#endif
#if defined(__POPCNT__)
  compiled |= capability::popcnt;
#endif
#if defined(__aarch64__) && defined(__ARM_NEON)
  compiled |= capability::neon;
#endif
  return runs(compiled, set);
}

/// The sets built in that a processor offering `offered` runs, in the order of preference,
/// written to the front of `sets` and no further than its end (builtInstructionSets().size()
/// always has room); gives back that front.
std::span<InstructionSet> instructionSetsRunBy(Capabilities offered,
                                               std::span<InstructionSet> sets);
