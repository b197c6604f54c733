// The center command: centerlines of filled outlines given as raw path data,
// as the first `d` attribute (or the whole text) of a file, or as every path
// of an SVG document.

#include <optional>
#include <string>

#include "base/finite.h"
#include "base/white_space.h"
#include "centerline/centerline.h"
#include "centerline/centerline_document.h"
#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/option_reader.h"
#include "cli/path_command.h"
#include "svg/path_d_scan.h"

namespace krelo::cli {
namespace {

struct CenterCommandOptions {
    std::optional<std::string> path;
    std::optional<std::string> input;
    std::optional<std::string> output;
    centerline::CenterlineOptionsCore centerline;
};

const json::OptionTable<CenterCommandOptions>& center_command_table() {
    using O = CenterCommandOptions;
    static const auto table = json::OptionTable<O>()
                                  .option("--path", &O::path)
                                  .option("--input", &O::input)
                                  .alias("-i")
                                  .option("--output", &O::output)
                                  .alias("-o")
                                  .include(&O::centerline, centerline::centerline_option_table());
    return table;
}

// The reconstruction of path data placed by `placement`, written in the
// form `emit` asks for. The SVG form is refused when its viewBox would hold
// an infinite number.
Result<std::string> center_path_data(std::string_view path_data, const centerline::CenterlineOptionsCore& options,
                                     const pathdata::AffineMatrix& placement = {}) {
    centerline::RasterBudget budget;  // one path: the whole budget
    auto result = centerline::centerline_from_path_data(path_data, options, placement, budget);
    if (!result) return forward(result.error());
    if (options.emit != "d" && options.emit != "path") {
        const auto viewbox = centerline::centerline_viewbox(result->fit);
        if (!all_finite(viewbox)) {
            return fail("Outlines too large for an SVG viewBox; use --emit path or --emit d");
        }
    }
    return centerline::format_centerline_output(*result, options);
}

// A file's text: every drawn path of the document with --svg-paths all
// (exactly); otherwise, for a document that parses, the first path it
// draws, where it draws it (none drawn is refused as the document variant
// refuses it); for other text the first `d` attribute, or the whole text
// trimmed when it has none and is raw path data. Markup without a `d`
// attribute is refused too, rather than read as path data (whose reader
// would stop at the first tag name).
Result<std::string> center_file_text(std::string_view text, const centerline::CenterlineOptionsCore& options) {
    if (options.svg_paths == "all") return centerline::centerline_svg_document(text, options);
    if (auto drawn = centerline::first_drawn_path(text)) {
        if (!*drawn) return fail("No path elements found in SVG input");
        return center_path_data((*drawn)->d, options, (*drawn)->placement);
    }
    const std::vector<svg::PathDAttribute> found = svg::find_path_d_attributes(text);
    if (!found.empty()) return center_path_data(found.front().value, options);
    if (looks_like_svg_markup(text)) return fail("No path elements found in SVG input");
    return center_path_data(trim_white_space(text), options);
}

// The output text of the source the options name.
Result<std::string> center_source(const CenterCommandOptions& options) {
    if (options.path) return center_path_data(*options.path, options.centerline);
    auto file = read_text_file(*options.input);
    if (!file) return forward(file.error());
    return center_file_text(*file, options.centerline);
}

}  // namespace

// Words, then the source, then the reconstruction; the output file last.
Result<CommandOutput> run_center_command(std::span<const std::string> words) {
    CenterCommandOptions options;
    if (auto read = read_command_options(words, center_command_table(), options); !read) return forward(read.error());
    if (options.path.has_value() == options.input.has_value()) return fail("Provide exactly one of --path or --input");
    auto text = center_source(options);
    if (!text) return forward(text.error());
    auto out = write_cli_output(std::move(*text), options.output);
    if (!out) return forward(out.error());
    return CommandOutput{std::move(*out)};
}

}  // namespace krelo::cli
