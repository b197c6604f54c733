#pragma once
// The document info report: size, source, root size attributes, element
// counts and font families of an SVG argument, as a JSON object.

#include <string_view>

#include "json/json_value.h"

namespace krelo::svg {

// Reports on `svg_argument`, which is markup or the name of a file (decided
// by read_svg_source). Never fails: an unreadable file gives {"error": the
// read message}, text that does not parse {"error": "XML parse error: ..."}.
// Otherwise the object holds bytes, element_counts, elements, fonts, height,
// images, paths, shapes, source, text, viewBox and width.
json::Value get_svg_info(std::string_view svg_argument);

}  // namespace krelo::svg
