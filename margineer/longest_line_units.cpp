// The longest-line kernel (longest_line_kernel.h) built for one instruction set:
// add_instruction_set_units compiles this once for each set of the build (instruction_set_unit.h).
#include "instruction_set_unit.h"
#include "longest_line_kernel.h"

template <>
LongestLineScan::Result kernelFor<LongestLineScan, kUnitSet>(const LongestLineScan& scan) {
  return kernelBody<kUnitSet>(scan);
}
