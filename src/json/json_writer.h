#pragma once
// JSON text from values: compact (no white space outside strings) and pretty
// (two-space indent, ": " between key and value).

#include <string>

#include "json/json_value.h"

namespace krelo::json {

std::string write_compact(const Value& value);
std::string write_pretty(const Value& value);

// Appends the JSON text of a 64-bit float: shortest round-trip digits, plain
// notation when the first significant digit stands between the 10^-5 and the
// 10^15 place ("2.0", "0.00001"), exponent form otherwise ("1e+16", "1.5e-7"),
// "-0.0" for negative zero, "null" for a non-finite value.
void append_number(std::string& out, double value);
std::string number_text(double value);

// Appends a JSON string literal (quotes and escapes included).
void append_string(std::string& out, std::string_view text);

}  // namespace krelo::json
