#include "block_probe.h"

#include "instruction_set.h"

// The kernel's entries: block_probe_units.cpp, compiled once for each set, defines them from
// block_probe_kernel.h.
DECLARE_KERNEL_ENTRIES(BlockProbeRequest);

BlockProbe blockProbeOf(InstructionSet set) {
  return runKernel(set, BlockProbeRequest{});
}
