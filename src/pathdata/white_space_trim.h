#pragma once
// Trimming White_Space (the Unicode property) from both ends of option texts:
// profile pieces of the path optimizer and number-list pieces of operations.

#include <string_view>

namespace krelo {

// `text` without White_Space characters at either end, read as UTF-8. Bytes
// that are not well-formed UTF-8 are never white space, so they stay.
std::string_view trim_white_space(std::string_view text);

}  // namespace krelo
