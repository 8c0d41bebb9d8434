// The longest-line scan: how wide the loaded bytes print, and which byte values they hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "char_set.h"
#include "instruction_set.h"
#include "scan_progress.h"

/// What the line feed that ends a line adds to the line's width.
enum class LineFeedWidth { oneColumn, noColumn };

/// Measures bytes[0, size): gives the widest line in printed columns
/// (a carriage return goes back to column 0, a backspace one column, a tab to the next multiple
/// of 8; a line feed or Ctrl-Z ends a line, a Ctrl-Z at the start of a line ends the scan).
/// When seenChars is given, it is set to the byte values met (a carriage return only when a
/// byte other than a line feed follows it within its line). With progress and a dotStep that
/// is not 0, writeDot runs after every byte whose 1-based position is a multiple of dotStep.
std::uint32_t findLongestLine(const std::uint8_t* bytes, std::size_t size, CharSet* seenChars,
                              LineFeedWidth lineFeed = LineFeedWidth::oneColumn,
                              ScanProgress* progress = nullptr);

/// The ways through a 64-byte block that a scan may take; the exact loop, byte by byte, takes
/// every block that the others leave.
enum class BlockPaths {
  exactLoopOnly,
  plainLines,  // and a block of only ordinary bytes, line feeds and CR LF: one step per line
  all,         // and any other block up to a Ctrl-Z: one step per tab, backspace, line end, lone CR
};

/// One scan's parameters: findLongestLine's, and the ways through a block it may take.
struct LongestLineScan {
  using Result = std::uint32_t;  // the widest line

  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  CharSet* seenChars = nullptr;
  LineFeedWidth lineFeed = LineFeedWidth::oneColumn;
  ScanProgress* progress = nullptr;
  BlockPaths paths = BlockPaths::all;
};

/// The scan of `scan` with the instructions of `set` (which the processor must have); for the
/// tests that hold every way through against the others.
std::uint32_t findLongestLineWith(InstructionSet set, const LongestLineScan& scan);
