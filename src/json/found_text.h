#pragma once
// How refusal messages name the value that was found
// ("invalid type: {found}, expected {wanted}").

#include <cstdint>
#include <string>
#include <string_view>

namespace krelo::json {

// "string \"...\"": the text in double quotes, escaped the way Rust's debug
// form escapes a string (\" \\ \n \r \t \0, and \u{hex} for control, format,
// separator and private-use characters and common combining marks).
std::string found_string(std::string_view utf8);
// "integer `-1`"
std::string found_integer(std::int64_t value);
std::string found_integer(std::uint64_t value);
// "floating point `1.5`": plain positional digits, ".0" added to an integral
// value ("floating point `3.0`", "floating point `-0.0`").
std::string found_float(double value);
// "boolean `true`" / "boolean `false`"
std::string found_bool(bool value);

}  // namespace krelo::json
