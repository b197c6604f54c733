#pragma once
// The tracing road of the VTracer-named options: a PNG file to SVG text.

#include <string>
#include <string_view>

#include "base/result.h"
#include "trace/text_sink.h"
#include "trace/vtracer_options.h"

namespace krelo::trace {

// Reads the file with read_png and traces it with trace_image_to_svg under
// vtracer_to_trace_options(options) (a checked record). A file the reader
// refuses fails with the reader's message, as the trace command does.
Result<std::string> trace_png_vtracer(std::string_view path, const VTracerOptionsCore& options);
// The same document handed to `sink` in pieces (see traced_svg.h).
Result<void> trace_png_vtracer(std::string_view path, const VTracerOptionsCore& options, TextSink& sink);

}  // namespace krelo::trace
