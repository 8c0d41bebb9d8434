// The block probe built for any processor.

#include "byte_masks_probe.h"

template <>
BlockProbe blockProbe<InstructionSet::plain>() {
  return Probe<InstructionSet::plain>::functions();
}
