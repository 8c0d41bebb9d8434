// The block probe built for processors with AVX2, BMI1 and POPCNT.
#if !defined(__AVX2__) || !defined(__BMI__) || !defined(__POPCNT__)
#error "this unit is compiled with -mavx2 -mbmi (AVX2 brings POPCNT)"
#endif

#include "byte_masks_probe.h"

template <>
BlockProbe blockProbe<InstructionSet::avx2>() {
  return Probe<InstructionSet::avx2>::functions();
}
