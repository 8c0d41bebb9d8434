#include "line_scanner.h"

#include "instruction_set.h"

// The kernel's entries: line_scanner_units.cpp, compiled once for each set, defines them from
// line_scanner_kernel.h.
DECLARE_KERNEL_ENTRIES(BufferSearch);

bool searchBuffer(InstructionSet set, const BufferSearch& search) {
  return runKernel(set, search);
}
