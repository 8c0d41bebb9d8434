// Filespec expansion: a path whose last part may hold `*` and `?`, turned into files.
#pragma once

#include <string_view>

struct Frame;

/// The directory part of filespec: up to and including the last separator before its last
/// character, or empty.
std::string_view directoryPrefix(std::string_view filespec);

/// Hands every file that the filespec at argIndex matches to processFile, in search order;
/// ends the program when the search finds nothing.
void expandFilespec(Frame& frame);
