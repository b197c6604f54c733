/*
 * Reads the argument, parses its text and stops at the first failure, recording it in `error`; on
 * success only `root` is set, so callers test `error` before using `root`.
 */
#include "svg/svg_report_source.h"

#include "svg/svg_document.h"

namespace krelo::svg {

ReportDocument read_report_document(std::string_view svg_argument) {
    ReportDocument document;
    document.source = read_svg_source(svg_argument);
    if (document.source.read_error) {
        document.error = *document.source.read_error;
        return document;
    }
    auto root = parse_svg_document(document.source.text);
    if (!root) {
        // Removed in a loop, so a doubled prefix ("Could not parse SVG: Could not parse SVG: x")
        // still leaves just "x".
        constexpr std::string_view kParsePrefix = "Could not parse SVG: ";
        std::string_view reason = root.error().message;
        while (reason.starts_with(kParsePrefix)) reason.remove_prefix(kParsePrefix.size());
        document.error = "XML parse error: " + std::string(reason);
        return document;
    }
    document.root = std::move(*root);
    return document;
}

}  // namespace krelo::svg
