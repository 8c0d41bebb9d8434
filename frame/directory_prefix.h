// The directory part of a filespec or a path, by this system's separators.
#pragma once

#include <string_view>

/// The directory part of path: up to and including the last separator before its last
/// character, or empty.
std::string_view directoryPrefix(std::string_view path);
