// The path command: edits raw path data, or the `d` attributes of an SVG
// text in place, by a list of path operations.

#include "cli/path_command.h"

#include <optional>

#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/option_reader.h"
#include "cli/option_values.h"
#include "cli/optimizer_options.h"
#include "optimizer/optimizer_driver.h"
#include "svg/element_utils.h"
#include "svg/path_d_scan.h"
#include "json/option_table.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "base/white_space.h"

namespace krelo::cli {
namespace {

// The command's options as read from its words.
// Invariant: edit.decimals <= pathdata::kMaxWriterCount.
struct PathCommandOptions {
    // Raw path data given on the command line; exactly one of this and input must be set, as
    // checked after reading.
    std::optional<std::string> path;
    std::optional<std::string> input;
    std::optional<std::string> output;
    // Kept as "all" unless --select is given, which picks every hit whatever their count.
    std::string select = "all";
    PathEditSettings edit;
    OptimizerCliOptions optimizer;
};

// Built once on first use. Repeated --op words each add one operation in the order given, and the
// writer-count rule refuses --decimals above the writers' bound, which keeps the struct's
// invariant.
const json::OptionTable<PathEditSettings>& edit_option_table() {
    static const auto table = json::OptionTable<PathEditSettings>()
                                  .option("--op", &PathEditSettings::operations)
                                  .option<json::OptionRule::WriterCount>("--decimals", &PathEditSettings::decimals)
                                  .option("--minify", &PathEditSettings::minify);
    return table;
}

// The included tables read the edit and optimizer options from the same words, into the edit and
// optimizer members.
const json::OptionTable<PathCommandOptions>& path_option_table() {
    static const auto table = json::OptionTable<PathCommandOptions>()
                                  .option("--path", &PathCommandOptions::path)
                                  .option("--input", &PathCommandOptions::input)
                                  .alias("-i")
                                  .option("--output", &PathCommandOptions::output)
                                  .alias("-o")
                                  .option("--select", &PathCommandOptions::select)
                                  .include(&PathCommandOptions::edit, edit_option_table())
                                  .include(&PathCommandOptions::optimizer, optimizer_option_table());
    return table;
}

// The indexes of the hits that the selector picks, as a mask over the n hits.
Result<std::vector<bool>> read_selection(std::string_view selector, std::size_t count) {
    // Only the exact word "all" selects everything; with no hits it gives an empty mask.
    if (selector == "all") return std::vector<bool>(count, true);
    std::vector<bool> selected(count, false);
    // Each piece must be a plain index, so "-1" or "x" fails with the piece quoted. Repeating an
    // index sets the same entry again. With 3 hits, "0,2" gives {true, false, true}, and "3" fails
    // as out of range.
    for (const std::string_view piece : split_trimmed_pieces(selector, ',')) {
        auto index = read_unsigned_text(piece);
        if (!index) return fail("select index must be a non-negative integer: " + std::string(piece));
        if (*index >= count) {
            return fail("select index " + std::to_string(*index) + " is out of range; file has " +
                        std::to_string(count) + " path d attributes");
        }
        selected[*index] = true;
    }
    return selected;
}

// The optimizer runs before the edits with --krelo and order "before", after
// them with --krelo and order "after", and not at all otherwise.
OptimizerStep optimizer_step(const OptimizerCliOptions& options) {
    // An enabled optimizer with any order other than "before" or "after" leaves the step at Never,
    // and its options are converted only when it runs.
    OptimizerStep step;
    if (options.enabled && options.order == "before") step.when = OptimizerStep::When::Before;
    if (options.enabled && options.order == "after") step.when = OptimizerStep::When::After;
    if (step.when != OptimizerStep::When::Never) step.options = optimizer_cli_to_options(options);
    return step;
}

// The output step: an edited text goes to standard output or the output file.
Result<CommandOutput> finish(Result<std::string> edited, const std::optional<std::string>& output) {
    // A failed edit is passed on before anything is written.
    if (!edited) return forward(edited.error());
    auto text = write_cli_output(std::move(*edited), output);
    if (!text) return forward(text.error());
    return CommandOutput{std::move(*text)};
}

}  // namespace

Result<std::string> optimize_path_d_with_svg_optimizer(std::string_view path_data,
                                                       const optimizer::OptimizeOptionsCore& options) {
    // Refused before the optimizer runs, since only a path attribute's value can come back.
    if (options.datauri) return fail("--krelo-datauri cannot be used when optimizing raw path d data");
    // The data is escaped, so a quote inside it cannot end the attribute early.
    const std::string document = "<svg xmlns=\"" + std::string(svg::kSvgNamespaceUri) + "\"><path d=\"" +
                                 svg::escape_attr_text(path_data) + "\"/></svg>";
    auto optimized = optimizer::optimize_svg_text(document, options);
    if (!optimized) return forward(optimized.error());
    // The optimized document is scanned again, and the value of its first d attribute is the
    // result.
    const std::vector<svg::PathDAttribute> hits = svg::find_path_d_attributes(*optimized);
    if (hits.empty()) return fail("Optimizer removed or could not return a path d attribute");
    return hits.front().value;
}

Result<std::string> edit_raw_path_data(std::string_view path_data, const PathEditSettings& settings,
                                       const OptimizerStep& step) {
    // Trimmed before the optimizer sees it, so the before step gets the same text the parser
    // would.
    std::string text(trim_white_space(path_data));
    if (step.when == OptimizerStep::When::Before) {
        auto optimized = optimize_path_d_with_svg_optimizer(text, step.options);
        if (!optimized) return optimized;
        text = std::move(*optimized);
    }
    auto path = pathdata::parse_path_data(text);
    if (!path) return forward(path.error());
    // Operations run on the parsed path in order; the first failing one stops the edit with its
    // message.
    for (const std::string& operation : settings.operations) {
        if (auto done = pathdata::apply_operation(*path, operation); !done) return forward(done.error());
    }
    // Checked after every operation, so an operation that produces a non-finite number fails here
    // instead of being written.
    if (auto finite = pathdata::require_finite_items(path->items); !finite) return forward(finite.error());
    std::string written = pathdata::write_path_data(*path, settings.decimals, settings.minify);
    // After the writer, the optimizer gets the written text, and its output is the result.
    if (step.when == OptimizerStep::When::After) return optimize_path_d_with_svg_optimizer(written, step.options);
    return written;
}

namespace {

// Rewrites the selected attributes (nothing without operations).
Result<std::string> edit_selected_attributes(std::string_view svg_text, std::string_view selector,
                                             const PathEditSettings& settings) {
    const std::vector<svg::PathDAttribute> hits = svg::find_path_d_attributes(svg_text);
    const bool editing = !settings.operations.empty();
    // Without operations an SVG with no path attributes is passed through, but the selector is
    // still checked below.
    if (hits.empty() && editing) return fail("No path d attributes found in SVG input");
    // Checked before the early return, so a bad selector fails even when nothing would be
    // rewritten.
    auto selected = read_selection(selector, hits.size());
    if (!selected) return forward(selected.error());
    if (!editing) return std::string(svg_text);

    std::string out;
    out.reserve(svg_text.size());
    // The end of the last byte copied from the input. The hits must come in document order without
    // overlap, since each copy runs from here to the next hit's start.
    std::size_t copied_to = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const svg::PathDAttribute& hit = hits[i];
        if (!(*selected)[i]) continue;
        // No step is given, so the optimizer never runs per attribute; it runs on the whole
        // document in edit_svg_path_attributes.
        auto edited = edit_raw_path_data(hit.value, settings);
        if (!edited) return forward(edited.error());
        // The bytes between the previous hit and this one go out unchanged; the hit itself is
        // rewritten as d= with its original quote around the edited data.
        out.append(svg_text.substr(copied_to, hit.start - copied_to));
        out += "d=";
        out += hit.quote;
        out += *edited;
        out += hit.quote;
        copied_to = hit.end;
    }
    // Everything after the last hit, or the whole text when nothing was selected.
    out.append(svg_text.substr(copied_to));
    return out;
}

}  // namespace

Result<std::string> edit_svg_path_attributes(std::string_view svg_text, std::string_view selector,
                                             const PathEditSettings& settings, const OptimizerStep& step) {
    std::string text(svg_text);
    if (step.when == OptimizerStep::When::Before) {
        auto optimized = optimizer::optimize_svg_text(text, step.options);
        if (!optimized) return optimized;
        text = std::move(*optimized);
    }
    auto edited = edit_selected_attributes(text, selector, settings);
    // The after step runs only on a successful edit; a failure or a Never or Before step returns
    // the edit as it is.
    if (!edited || step.when != OptimizerStep::When::After) return edited;
    return optimizer::optimize_svg_text(*edited, step.options);
}

Result<CommandOutput> run_path_command(std::span<const std::string> words) {
    PathCommandOptions options;
    if (auto read = read_command_options(words, path_option_table(), options); !read) return forward(read.error());
    // Answered before the input checks, so listing the plugins needs neither --path nor --input.
    if (options.optimizer.list_plugins) return CommandOutput{format_plugin_listing()};
    if (options.path && options.input) return fail("Use either --path or --input, not both");
    if (!options.path && !options.input) return fail("Provide --path or --input");

    const OptimizerStep step = optimizer_step(options.optimizer);
    // Raw data from --path never goes through SVG detection or the selector.
    if (options.path) return finish(edit_raw_path_data(*options.path, options.edit, step), options.output);
    auto text = read_text_file(*options.input);
    if (!text) return forward(text.error());
    // A file that does not look like SVG is edited whole as raw path data, and --select is then
    // not used.
    if (looks_like_svg_markup(*text)) {
        return finish(edit_svg_path_attributes(*text, options.select, options.edit, step), options.output);
    }
    return finish(edit_raw_path_data(*text, options.edit, step), options.output);
}

}  // namespace krelo::cli
