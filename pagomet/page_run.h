// The run record of pagomet: the page length in force, the switches, the counters and totals.
#pragma once

#include <cstdint>

#include "platform.h"

/// Everything pagomet keeps for one run; one instance, alive from start-up to exit.
struct PageRun {
  static constexpr std::size_t kBlockSize = 128 * 1024;

  std::int16_t linesOnPage = 0;  // wraps at 16 bits, like the page length it is compared with
  std::int64_t filePages = 0;
  std::int64_t totalPages = 0;
  std::int64_t subTotalPages = 0;
  std::int32_t totalFiles = 0;
  std::int32_t subTotalFiles = 0;
  std::int16_t linesPerPage = 66;
  platform::InputFile textFile;
  bool subTotalsOn = false;
  std::uint8_t block[kBlockSize];
};
