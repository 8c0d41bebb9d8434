#include "byte_class_probe.h"

#include "instruction_set.h"

// The kernel's entries: byte_class_probe_units.cpp, compiled once for each set, defines them
// from byte_class_probe_kernel.h.
DECLARE_KERNEL_ENTRIES(ByteClassProbeRequest);

ByteClassProbe byteClassProbeOf(InstructionSet set) {
  return runKernel(set, ByteClassProbeRequest{});
}
