// The row scanner's search of a buffer (row_scanner_kernel.h) built for one instruction set:
// add_instruction_set_units compiles this once for each set of the build (instruction_set_unit.h).
#include "instruction_set_unit.h"
#include "row_scanner_kernel.h"

template <>
RowSearch::Result kernelFor<RowSearch, kUnitSet>(const RowSearch& search) {
  return kernelBody<kUnitSet>(search);
}
