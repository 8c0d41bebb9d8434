// Wildcard matching of file names, with the habits of the DOS directory search.
#pragma once

#include <string_view>

/// True when name matches pattern: `*` any run, `?` any one character, ASCII case ignored;
/// a run of `?` before a `.` or at the end may match fewer characters, and a final `.*` also
/// matches a name without a dot.
bool nameMatches(std::string_view pattern, std::string_view name);
