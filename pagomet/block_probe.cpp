/*
 * Gets the probe of one instruction set by running that set's kernel with an empty request.
 */
#include "block_probe.h"

#include "block_probe_entries.h"

BlockProbe blockProbeOf(InstructionSet set) {
  return runKernel(set, BlockProbeRequest{});
}
