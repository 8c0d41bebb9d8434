// The longest-line scan: how wide the loaded bytes print, and which byte values they hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "char_set.h"

/// Called once for each progress dot while a scan runs.
using DotWriter = void (*)(void* context);

/// Measures bytes[0, size): gives the widest line in printed columns
/// (a carriage return goes back to column 0, a backspace one column, a tab to the next multiple
/// of 8; a line feed or Ctrl-Z ends a line, a Ctrl-Z at the start of a line ends the scan).
/// When dotStep is not 0, writeDot runs after every byte whose 1-based position is a multiple
/// of dotStep; the number of dots written is returned in dots. When seenChars is given, it is
/// set to the byte values met (a carriage return only when a byte other than a line feed
/// follows it within its line).
std::uint32_t findLongestLine(const std::uint8_t* bytes, std::size_t size, CharSet* seenChars,
                              std::size_t dotStep = 0, DotWriter writeDot = nullptr,
                              void* dotContext = nullptr, std::size_t* dots = nullptr);
