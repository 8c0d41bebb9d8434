// What a kernel's unit of one instruction set begins with: the set it is built for.
// add_instruction_set_units (text/instruction_sets.cmake) compiles each kernel's NAME_units.cpp
// once for every set of the build, with that set's options and INSTRUCTION_SET_UNIT naming it.
//
// Only those units include this.
#pragma once

#include "instruction_set.h"
#include "instruction_set_testing.h"  // compiledFor

#if !defined(INSTRUCTION_SET_UNIT)
#error "only a unit built by add_instruction_set_units includes this"
#endif

/// The set this unit is compiled for (internal linkage: each unit has its own).
constexpr InstructionSet kUnitSet = InstructionSet::INSTRUCTION_SET_UNIT;

// A set that loses one of its options fails to build.
static_assert(compiledFor(kUnitSet), "this unit is compiled without the options of its set");
