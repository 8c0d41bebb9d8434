// The run record of pagomet: the page length in force, the switches, the counters and totals.
#pragma once

#include <cstdint>

#include "platform.h"

/// Everything pagomet keeps for one run; one instance, alive from start-up to exit.
struct PageRun {
  // Reads of 256 KiB cost fewer system calls than smaller ones and, measured, run a little
  // faster than 128 KiB and no slower than larger ones.
  static constexpr std::size_t kBlockSize = 256 * 1024;

  std::int16_t linesOnPage = 0;  // wraps at 16 bits, like the page length it is compared with
  std::int64_t filePages = 0;
  std::int64_t totalPages = 0;
  std::int64_t subTotalPages = 0;
  std::int32_t totalFiles = 0;
  std::int32_t subTotalFiles = 0;
  std::int16_t linesPerPage = 66;
  std::int32_t columnsPerLine = 0;  // the printable width; 0: lines do not wrap
  platform::InputFile textFile;
  bool subTotalsOn = false;
  bool lineFeedsEndLines = false;  // /U: a lone line feed ends a line too, UTF-16 read by units
  alignas(4096) std::uint8_t block[kBlockSize];
};
