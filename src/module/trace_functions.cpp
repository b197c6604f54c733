// The tracing functions: an image (JSON text) or a PNG file traced into an
// SVG document or a components report, and the VTracer-named entry. The
// order of reading differs on purpose: the PNG functions read the file
// before the options text, the VTracer entry reads its options first.
//
// The traced text moves on to the Python str in pieces as it is written
// (PyTextBuilder), so a trace of hundreds of megabytes is never held twice.

#include <optional>
#include <string>
#include <utility>

#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/py_text_builder.h"
#include "module/to_python.h"
#include "trace/png_reader.h"
#include "trace/traced_svg.h"
#include "trace/vtracer_trace.h"

namespace krelo::module {

namespace {

// Hands each traced piece on to the str under construction. Once the
// interpreter refuses a piece (MemoryError), the trace is stopped.
class PyTextSink final : public trace::TextSink {
  public:
    Result<void> write(std::string_view piece) override {
        builder_.append(piece);
        if (builder_.failed()) return fail("the Python text could not grow");
        return {};
    }

    // The reply of a trace that wrote into this sink: its failure, or the
    // str (or the Python exception that stopped it).
    Reply reply(const Result<void>& traced) {
        if (!traced && !builder_.failed()) return forward(traced.error());
        return builder_.finish();
    }

  private:
    PyTextBuilder builder_;
};

using TraceOperation = Result<void> (*)(trace::ImageCore, const trace::TraceOptionsCore&, trace::TextSink&);

// The image is handed over: the tracer releases its pixels once grouped.
Reply traced_reply(TraceOperation operation, trace::ImageCore&& image, const trace::TraceOptionsCore& options) {
    PyTextSink sink;
    return sink.reply(operation(std::move(image), options, sink));
}

// The image text first (no default image), then the options.
Reply trace_image_json_with(std::string_view image_json, std::optional<std::string_view> options_json,
                            TraceOperation operation) {
    Result<trace::ImageCore> image = trace::read_image_json(image_json);
    if (!image) return fail("Invalid image JSON: " + image.error().message);
    Result<trace::TraceOptionsCore> options = trace::parse_trace_options_json(options_json);
    if (!options) return forward(options.error());
    return traced_reply(operation, std::move(*image), *options);
}

// The file first, then the options.
Reply trace_png_file_with(std::string_view path, std::optional<std::string_view> options_json,
                          TraceOperation operation) {
    Result<trace::ImageCore> image = trace::read_png(path);
    if (!image) return forward(image.error());
    Result<trace::TraceOptionsCore> options = trace::parse_trace_options_json(options_json);
    if (!options) return forward(options.error());
    return traced_reply(operation, std::move(*image), *options);
}

using namespace params;

constexpr auto kImageParams = param_list(text("image_json"), text("options_json").or_none());
constexpr auto kPathParams = param_list(text("path"), text("options_json").or_none());

Reply trace_image(Args<kImageParams> args) {
    return trace_image_json_with(args.get<"image_json">(), args.get<"options_json">(), trace::trace_image_to_svg);
}
Reply trace_png(Args<kPathParams> args) {
    return trace_png_file_with(args.get<"path">(), args.get<"options_json">(), trace::trace_image_to_svg);
}
Reply trace_image_components_json(Args<kImageParams> args) {
    return trace_image_json_with(args.get<"image_json">(), args.get<"options_json">(), trace::trace_components_json);
}
Reply trace_png_components_json(Args<kPathParams> args) {
    return trace_png_file_with(args.get<"path">(), args.get<"options_json">(), trace::trace_components_json);
}

// The options first (checked), then the file.
Reply trace_image_vtracer(Args<kPathParams> args) {
    Result<trace::VTracerOptionsCore> options = trace::parse_vtracer_options_json(args.get<"options_json">());
    if (!options) return forward(options.error());
    PyTextSink sink;
    return sink.reply(trace::trace_png_vtracer(args.get<"path">(), *options, sink));
}

constexpr FunctionRecord kTraceImage =
    function_record<kImageParams, trace_image>("trace_image", "trace_image(image_json, options_json)\n--\n\n");

constexpr FunctionRecord kTracePng =
    function_record<kPathParams, trace_png>("trace_png", "trace_png(path, options_json)\n--\n\n");

constexpr FunctionRecord kTraceImageComponentsJson = function_record<kImageParams, trace_image_components_json>(
    "trace_image_components_json", "trace_image_components_json(image_json, options_json)\n--\n\n");

constexpr FunctionRecord kTracePngComponentsJson = function_record<kPathParams, trace_png_components_json>(
    "trace_png_components_json", "trace_png_components_json(path, options_json)\n--\n\n");

constexpr FunctionRecord kTraceImageVtracer = function_record<kPathParams, trace_image_vtracer>(
    "trace_image_vtracer", "trace_image_vtracer(path, options_json)\n--\n\n");

const PyMethodDef kTraceFunctions[] = {
    function_def<kTraceImage>(),
    function_def<kTracePng>(),
    function_def<kTraceImageComponentsJson>(),
    function_def<kTracePngComponentsJson>(),
    function_def<kTraceImageVtracer>(),
};

}  // namespace

std::span<const PyMethodDef> trace_functions() { return kTraceFunctions; }

}  // namespace krelo::module
