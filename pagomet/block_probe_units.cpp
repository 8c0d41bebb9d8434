// The block probe (block_probe_kernel.h) built for one instruction set: add_instruction_set_units
// compiles this once for each set of the build (instruction_set_unit.h).
#include "block_probe_kernel.h"
#include "instruction_set_unit.h"

template <>
BlockProbeRequest::Result kernelFor<BlockProbeRequest, kUnitSet>(const BlockProbeRequest& request) {
  return kernelBody<kUnitSet>(request);
}
