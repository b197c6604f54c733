#pragma once
// The validation report: structural problems and unsafe or editor-specific
// content of an SVG argument, as a JSON object.

#include <string>
#include <string_view>

#include "json/json_value.h"

namespace krelo::svg {

// Validates `svg_argument` (markup or a file name, decided by
// read_svg_source). Never fails. A document that was read and parsed gives
// {"error": null, "issues": [{"level", "reason"}...], "source": path or null,
// "valid": bool}; `valid` is "no error-level issue", or with `strict` "no
// issue at all". A read or parse failure gives {"error": message, "issues":
// [one error issue with that message], "valid": false} without "source".
json::Value validate_svg(std::string_view svg_argument, bool strict);

// The report of a document that could not be read or parsed, for `message`:
// {"error": message, "issues": [{"level": "error", "reason": message}],
// "valid": false}.
json::Value validation_failure_report(const std::string& message);

}  // namespace krelo::svg
