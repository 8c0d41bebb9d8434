// The progress dots of a scan, which margineer's scans, of bytes and of characters, both write.
#pragma once

#include <cstddef>

/// Called once for each progress dot while a scan runs.
using DotWriter = void (*)(void* context);

/// The progress dots of one scan: what it is asked for, and what it wrote.
struct ScanProgress {
  std::size_t dotStep = 0;  // a dot after every byte whose 1-based position is a multiple of it
  DotWriter writeDot = nullptr;
  void* context = nullptr;      // handed to writeDot
  std::size_t dotsWritten = 0;  // set by the scan
};
