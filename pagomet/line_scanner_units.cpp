// The line scanner's search of a buffer (line_scanner_kernel.h) built for one instruction set:
// add_instruction_set_units compiles this once for each set of the build (instruction_set_unit.h).
#include "instruction_set_unit.h"
#include "line_scanner_kernel.h"

template <>
BufferSearch::Result kernelFor<BufferSearch, kUnitSet>(const BufferSearch& search) {
  return kernelBody<kUnitSet>(search);
}
