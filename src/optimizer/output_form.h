#pragma once
// The output form of an optimized document: data URI, line endings and the
// final newline, applied by the driver in that order after all passes.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace krelo::optimizer {

// The standard Base64 of the bytes (RFC 4648 alphabet, "=" padding, no line
// breaks).
std::string base64_encode(std::string_view bytes);

// The text with every byte of the data-URI escape set written as "%" and two
// upper-case hexadecimal digits: control bytes, space, '"', '#', '%', '<',
// '>', '[', '\', ']', '^', '`', '{', '|', '}', DEL and every byte from 0x80.
std::string percent_encode_data_uri(std::string_view text);

// The data-URI form named by `form`: "base64" ("data:image/svg+xml;base64,"
// and the Base64 of the text), "enc" ("data:image/svg+xml," and the
// percent-encoded text) or "unenc" ("data:image/svg+xml," and the text).
// Any other form, the empty one included, fails with
// "--krelo-datauri must be base64, enc, or unenc".
Result<std::string> to_data_uri(std::string_view text, std::string_view form);

// "crlf": every line feed becomes CR LF (one after a CR too, giving CR CR
// LF). "lf": every CR LF pair becomes LF; lone CRs stay. Anything else, and
// no value, leaves the text as it is.
std::string apply_line_ending(std::string text, const std::optional<std::string>& eol);

// Appends one line feed when `final_newline` is set and the text is empty
// or does not end with one (a bare LF, whatever the line ending).
std::string apply_final_newline(std::string text, bool final_newline);

}  // namespace krelo::optimizer
