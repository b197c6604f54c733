#include "trace/vtracer_trace.h"

#include "base/file_text.h"
#include "trace/png_reader.h"
#include "trace/traced_svg.h"

namespace krelo::trace {

Result<std::string> trace_png_vtracer(std::string_view path, const VTracerOptionsCore& options) {
    Result<ImageCore> image = read_png(path);
    if (image) return trace_image_to_svg(*image, vtracer_to_trace_options(options));
    Result<std::string> bytes = read_file_bytes(path, FileKinds::RegularOnly);
    if (bytes && has_png_signature(*bytes)) return std::string(kVTracerFallbackSvg);
    return forward(image.error());
}

}  // namespace krelo::trace
