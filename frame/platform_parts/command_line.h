// How a Windows program's command line, one line of text, becomes its arguments.
#pragma once

// The frame library and its tests define this; a program that reaches for the header by its
// folder fails to build all the same.
#if !defined(FRAME_PLATFORM_PARTS)
#error "the platform parts serve the frame's own files alone"
#endif

#include <string>
#include <string_view>
#include <vector>

/// The arguments of a Windows command line, the program's name left out, by the documented rules
/// of the Microsoft C runtime, which has one rule for the name and another for the arguments
/// (CommandLineToArgvW differs from both for the name: there a quoted name ends at its closing
/// quote). The name: a double quote, wherever it stands, opens or closes a quoted part and is
/// removed; a backslash is literal; the name ends at the first blank or tab outside quotes. The
/// arguments: blanks and tabs separate; double quotes group and are removed (`""` inside quotes
/// gives one quote); `\"` gives a quote, 2n backslashes before a quote give n and leave the quote
/// to group, any other backslash is literal. Works on UTF-8 as on UTF-16, since only ASCII
/// characters play a part.
std::vector<std::string> splitCommandLine(std::string_view line);
