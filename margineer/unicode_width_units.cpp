// The Unicode width kernel (unicode_width_kernel.h) built for one instruction set:
// add_instruction_set_units compiles this once for each set of the build (instruction_set_unit.h).
#include "instruction_set_unit.h"
#include "unicode_width_kernel.h"

template <>
UnicodeWidthScan::Result kernelFor<UnicodeWidthScan, kUnitSet>(const UnicodeWidthScan& scan) {
  return kernelBody<kUnitSet>(scan);
}
