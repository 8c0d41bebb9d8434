/*
 * Passes a buffer search to the kernel of the given instruction set and returns its result.
 */
#include "line_scanner.h"

#include "line_scanner_entries.h"

bool searchBuffer(InstructionSet set, const BufferSearch& search) {
  return runKernel(set, search);
}
