// The run record of margineer: its settings and the state of the file being measured.
#pragma once

#include <cstdint>

#include "char_set.h"
#include "decimal_real.h"
#include "longest_line.h"
#include "platform.h"

/// Everything margineer keeps for one run; one instance, alive from start-up to exit.
struct WidthRun {
  static constexpr std::size_t kReadSize = 64000;

  std::uint8_t readBuffer[kReadSize];
  std::size_t bytesRead = 0;
  DecimalReal pageWidth;
  platform::InputFile inputFile;
  DecimalReal pitch;
  std::uint32_t longestLine = 0;
  CharSet seenChars;
  std::int32_t margin = 0;
  std::uint8_t verbosity = 1;
  LineFeedWidth lineFeedWidth = LineFeedWidth::oneColumn;  // /U: the line end counts no column
  bool unicodeText = false;  // /U: text read as UTF-8, or UTF-16 after its byte order mark
};
