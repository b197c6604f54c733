// The trace and trace2 commands: a PNG file traced into filled SVG paths,
// with the tracer's own options (trace) or the VTracer-named ones (trace2).

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/option_reader.h"
#include "trace/png_reader.h"
#include "trace/traced_svg.h"
#include "trace/vtracer_trace.h"

namespace krelo::cli {
namespace {

struct TraceCommandOptions {
    std::optional<std::string> input;
    std::optional<std::string> output;
    bool components_json = false;
    trace::TraceOptionsCore trace;
};

const json::OptionTable<TraceCommandOptions>& trace_command_table() {
    using O = TraceCommandOptions;
    static const auto table = json::OptionTable<O>()
                                  .option("--input", &O::input)
                                  .alias("-i")
                                  .option("--output", &O::output)
                                  .alias("-o")
                                  .option("--components-json", &O::components_json)
                                  .include(&O::trace, trace::trace_option_table());
    return table;
}

struct Trace2CommandOptions {
    std::optional<std::string> input;
    std::optional<std::string> output;
    trace::VTracerOptionsCore vtracer;
};

const json::OptionTable<Trace2CommandOptions>& trace2_command_table() {
    using O = Trace2CommandOptions;
    static const auto table = json::OptionTable<O>()
                                  .option("--input", &O::input)
                                  .alias("-i")
                                  .option("--output", &O::output)
                                  .alias("-o")
                                  .include(&O::vtracer, trace::vtracer_option_table());
    return table;
}

// Hands the traced pieces to the output file.
class OutputFileSink final : public trace::TextSink {
  public:
    explicit OutputFileSink(OutputFileWriter& file) : file_(file) {}
    Result<void> write(std::string_view piece) override { return file_.write(piece); }

  private:
    OutputFileWriter& file_;
};

// The output step of a trace. Without --output, the whole text from
// `whole()` for standard output. With it, `pieces(sink)` writes the text
// straight into the file, which takes the target's place once the trace is
// complete: a long trace is never held whole. The tracer checks everything
// before its first piece, so a failing trace creates no file.
template <class Whole, class Pieces>
Result<CommandOutput> traced_output(const std::optional<std::string>& output, Whole whole, Pieces pieces) {
    if (!output) {
        Result<std::string> text = whole();
        if (!text) return forward(text.error());
        return CommandOutput{std::move(*text)};
    }
    OutputFileWriter file(*output);
    OutputFileSink sink(file);
    if (Result<void> traced = pieces(sink); !traced) return forward(traced.error());
    if (Result<void> committed = file.commit(); !committed) return forward(committed.error());
    return CommandOutput{};
}

}  // namespace

// Words, then --input, then the file, then the tracer's own checks.
Result<CommandOutput> run_trace_command(std::span<const std::string> words) {
    TraceCommandOptions options;
    if (auto read = read_command_options(words, trace_command_table(), options); !read) return forward(read.error());
    if (!options.input) return fail("--input is required");
    auto image = trace::read_png(*options.input);
    if (!image) return forward(image.error());
    const trace::TraceOptionsCore& trace_options = options.trace;
    if (options.components_json) {
        return traced_output(
            options.output, [&] { return trace::trace_components_json(*image, trace_options); },
            [&](trace::TextSink& sink) { return trace::trace_components_json(std::move(*image), trace_options, sink); });
    }
    return traced_output(
        options.output, [&] { return trace::trace_image_to_svg(*image, trace_options); },
        [&](trace::TextSink& sink) { return trace::trace_image_to_svg(std::move(*image), trace_options, sink); });
}

// Words, then --input, then the values checked through the same JSON
// reading as the Python entry (a non-finite --segment-length is written as
// null and refused there), then the file.
Result<CommandOutput> run_trace2_command(std::span<const std::string> words) {
    Trace2CommandOptions options;
    if (auto read = read_command_options(words, trace2_command_table(), options); !read) return forward(read.error());
    if (!options.input) return fail("--input is required");
    auto checked = trace::parse_vtracer_options_json(trace::write_vtracer_options_json(options.vtracer));
    if (!checked) return forward(checked.error());
    return traced_output(
        options.output, [&] { return trace::trace_png_vtracer(*options.input, *checked); },
        [&](trace::TextSink& sink) { return trace::trace_png_vtracer(*options.input, *checked, sink); });
}

}  // namespace krelo::cli
