#include "byte_class_probe.h"

#include "byte_class_probe_entries.h"

ByteClassProbe byteClassProbeOf(InstructionSet set) {
  return runKernel(set, ByteClassProbeRequest{});
}
