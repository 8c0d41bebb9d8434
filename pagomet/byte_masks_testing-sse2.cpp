// The block probe built for processors with SSE2.
#if !defined(__SSE2__)
#error "this unit is compiled for SSE2, part of every x86-64 processor"
#endif

#include "byte_masks_probe.h"

template <>
BlockProbe blockProbe<InstructionSet::sse2>() {
  return Probe<InstructionSet::sse2>::functions();
}
