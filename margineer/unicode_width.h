// The width scan of Unicode text: UTF-8, or UTF-16 after its byte order mark.
#pragma once

#include <cstddef>
#include <cstdint>

#include "char_set.h"
#include "encoded_text.h"
#include "instruction_set.h"
#include "scan_progress.h"

/// How the loaded bytes are read under /U.
enum class TextForm {
  bytes,    // no byte from 128 up and no UTF-16 byte order mark: the byte scan measures it
  utf8,     // a byte from 128 up somewhere
  utf16le,  // begins with FF FE
  utf16be,  // begins with FE FF
};

/// A form read by characters, and its encoding.
struct DecodedForm {
  TextForm form;
  Encoding encoding;
};

/// Every form read by characters: textFormOf finds a marked form here, and the fuzz target
/// checks each.
inline constexpr DecodedForm kDecodedForms[] = {
    {TextForm::utf8, Encoding::utf8},
    {TextForm::utf16le, Encoding::utf16le},
    {TextForm::utf16be, Encoding::utf16be},
};

/// The form bytes[0, size) is read in under /U.
TextForm textFormOf(const std::uint8_t* bytes, std::size_t size);

/// Measures bytes[0, size) read in `form` (utf8, utf16le or utf16be) as findLongestLine
/// measures bytes under /U, but by characters: a byte order mark at the start counts nothing;
/// a character prints in charWidth columns; tabs, backspaces, carriage returns, line feeds,
/// Ctrl-Z and the other control codes below 160 keep the rules of their byte values. A byte of
/// no valid UTF-8 sequence counts one column, as does a lone surrogate or a last odd byte of
/// UTF-16. When seenChars is given, it is set to the codes below 160 met (a carriage return
/// by the byte scan's rule) and the bytes of no valid UTF-8 sequence. Progress dots follow the
/// byte positions taken, the byte order mark's included, as in findLongestLine.
std::uint32_t findLongestUnicodeLine(TextForm form, const std::uint8_t* bytes, std::size_t size,
                                     CharSet* seenChars, ScanProgress* progress = nullptr);

/// The ways through the text a Unicode scan may take.
enum class UnicodePaths {
  exactLoopOnly,  // one character at a time
  blocks,         // and 64 bytes at a time where the masks of a block tell its widths
};

/// One Unicode scan's parameters: findLongestUnicodeLine's, and the ways it may take.
struct UnicodeWidthScan {
  using Result = std::uint32_t;  // the widest line

  TextForm form = TextForm::utf8;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  CharSet* seenChars = nullptr;
  ScanProgress* progress = nullptr;
  UnicodePaths paths = UnicodePaths::blocks;
};

/// The scan of `scan` with the instructions of `set` (which the processor must have); for the
/// tests that hold every set and way through against the model.
std::uint32_t findLongestUnicodeLineWith(InstructionSet set, const UnicodeWidthScan& scan);
