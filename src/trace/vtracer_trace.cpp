/*
 * Reads a PNG and traces it with the options mapped by vtracer_to_trace_options. A read failure is
 * forwarded unchanged, before any tracing.
 */
#include "trace/vtracer_trace.h"

#include <utility>

#include "trace/png_reader.h"
#include "trace/traced_svg.h"

namespace krelo::trace {

Result<std::string> trace_png_vtracer(std::string_view path, const VTracerOptionsCore& options) {
    Result<ImageCore> image = read_png(path);
    if (!image) return forward(image.error());
    return trace_image_to_svg(*image, vtracer_to_trace_options(options));
}

Result<void> trace_png_vtracer(std::string_view path, const VTracerOptionsCore& options, TextSink& sink) {
    Result<ImageCore> image = read_png(path);
    if (!image) return forward(image.error());
    // The image is moved in so the trace can release its pixels after grouping.
    return trace_image_to_svg(std::move(*image), vtracer_to_trace_options(options), sink);
}

}  // namespace krelo::trace
