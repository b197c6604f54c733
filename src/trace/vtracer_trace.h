#pragma once
// The tracing road of the VTracer-named options: a PNG file to SVG text,
// with a fixed fallback document for files that carry the PNG signature but
// that the reader refuses.

#include <string>
#include <string_view>

#include "base/result.h"
#include "trace/vtracer_options.h"

namespace krelo::trace {

// The document given for a refused file that begins with the PNG signature.
inline constexpr std::string_view kVTracerFallbackSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0\"/></svg>";

// Reads the file with read_png and traces it with trace_image_to_svg under
// vtracer_to_trace_options(options) (a checked record). When the reader
// refuses the file: kVTracerFallbackSvg if the file (read again) begins with
// the PNG signature, else the reader's message.
Result<std::string> trace_png_vtracer(std::string_view path, const VTracerOptionsCore& options);

}  // namespace krelo::trace
