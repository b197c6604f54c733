#pragma once
// preserveAspectRatio, read by its grammar: an alignment keyword (exact
// case) and an optional "meet" or "slice", separated by white space.
// Anything else ("xMinYMin foo", "xmaxymax", "defer xMaxYMax") is the
// default "xMidYMid meet", as renderers read a value that does not parse.

#include <optional>
#include <string_view>

namespace krelo::svg {

struct AspectRatio {
    std::string_view align = "xMidYMid";  // "none" or "x{Min,Mid,Max}Y{Min,Mid,Max}"
    bool slice = false;
};

// The preserveAspectRatio `text` says; the default when absent or invalid.
// `align` views a constant, never the text.
AspectRatio aspect_ratio_of(std::optional<std::string_view> text);

}  // namespace krelo::svg
