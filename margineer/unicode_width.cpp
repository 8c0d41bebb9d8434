/*
 * Tells how loaded bytes are to be read, and runs the width scan by blocks with the best
 * instruction set.
 */
#include "unicode_width.h"

#include "encoded_text.h"
#include "unicode_width_entries.h"

TextForm textFormOf(const std::uint8_t* bytes, std::size_t size) {
  // The mark is looked for first: FF and FE are not ASCII, so marked text would otherwise be taken
  // for utf8.
  if (const std::optional<Encoding> mark = utf16MarkOf(bytes, size)) {
    return *mark == Encoding::utf16le ? TextForm::utf16le : TextForm::utf16be;
  }
  return isAscii(bytes, size) ? TextForm::bytes : TextForm::utf8;
}

std::uint32_t findLongestUnicodeLineWith(InstructionSet set, const UnicodeWidthScan& scan) {
  return runKernel(set, scan);
}

std::uint32_t findLongestUnicodeLine(TextForm form, const std::uint8_t* bytes, std::size_t size,
                                     CharSet* seenChars, ScanProgress* progress) {
  return findLongestUnicodeLineWith(bestInstructionSet(),
                                    {form, bytes, size, seenChars, progress, UnicodePaths::blocks});
}
