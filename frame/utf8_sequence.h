// The characters of a name or an argument: well-formed UTF-8 sequences, every other byte alone.
#pragma once

#include <cstddef>
#include <string_view>

/// The bytes of the character that starts at text[at]: a well-formed UTF-8 sequence (no
/// overlong form, no surrogate, nothing above U+10FFFF) is one character; any other byte is one
/// by itself. at must be below text.size().
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);
