/*
 * Picks the form loaded bytes are read in and, given a form, finds the widest line through the
 * kernel of one instruction set.
 */
#include "unicode_width.h"

#include "encoded_text.h"
#include "instruction_set.h"

// The kernel's entries: unicode_width_units.cpp, compiled once for each set, defines them from
// unicode_width_kernel.h.
DECLARE_KERNEL_ENTRIES(UnicodeWidthScan);

TextForm textFormOf(const std::uint8_t* bytes, std::size_t size) {
  // The mark is tried first: FF FE are bytes from 128 up, so the test below alone would give utf8.
  if (const std::optional<Encoding> marked = markedFormOf(bytes, size)) {
    for (const DecodedForm& form : kDecodedForms) {
      if (form.encoding == *marked) return form.form;
    }
  }
  return isAscii(bytes, size) ? TextForm::bytes : TextForm::utf8;
}

std::uint32_t findLongestUnicodeLineWith(InstructionSet set, const UnicodeWidthScan& scan) {
  return runKernel(set, scan);
}

std::uint32_t findLongestUnicodeLine(TextForm form, const std::uint8_t* bytes, std::size_t size,
                                     CharSet* seenChars, ScanProgress* progress) {
  // The braces fill UnicodeWidthScan by position, so they must follow its field order.
  return findLongestUnicodeLineWith(bestInstructionSet(),
                                    {form, bytes, size, seenChars, progress, UnicodePaths::blocks});
}
