#pragma once
// The shared first steps of the document reports: read the argument (markup
// or a file name) and parse it, turning a failure into the report's message.

#include <optional>
#include <string>
#include <string_view>

#include "svg/svg_source.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// A report's document. Invariant: exactly one of `root` and `error` is set.
struct ReportDocument {
    SvgSource source;
    std::optional<XmlElement> root;
    std::optional<std::string> error;
};

// Reads `svg_argument` with read_svg_source and parses its text. A read
// failure keeps the read message unchanged; a parse failure becomes
// "XML parse error: " followed by the parser's message with every leading
// "Could not parse SVG: " removed.
ReportDocument read_report_document(std::string_view svg_argument);

}  // namespace krelo::svg
