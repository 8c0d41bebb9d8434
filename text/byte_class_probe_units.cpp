// The byte-class probe (byte_class_probe_kernel.h) built for one instruction set:
// add_instruction_set_units compiles this once for each set of the build (instruction_set_unit.h).
#include "byte_class_probe_kernel.h"
#include "instruction_set_unit.h"

template <>
ByteClassProbeRequest::Result kernelFor<ByteClassProbeRequest, kUnitSet>(
    const ByteClassProbeRequest& request) {
  return kernelBody<kUnitSet>(request);
}
