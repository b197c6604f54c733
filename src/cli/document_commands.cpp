// The document-editing commands sanitize, convert and viewbox: read one SVG
// file, run fixed engine operations over its text, write the result.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/convert_plan.h"
#include "cli/option_reader.h"
#include "json/option_table.h"
#include "measure/fit_viewbox.h"
#include "optimizer/fixed_runs.h"
#include "svg/viewbox.h"

namespace krelo::cli {
namespace {

// The options every document command has.
struct DocumentOptions {
    // Optional only so that run_document_command can refuse its absence with its own message.
    std::optional<std::string> input;
    // When absent, write_cli_output hands the text back for standard output instead of writing a
    // file.
    std::optional<std::string> output;
    std::optional<std::uint64_t> precision;  // at most the writers' bound
};

// Adds the common options of a command whose record holds DocumentOptions
// as `common`.
template <class T>
json::OptionTable<T> document_options() {
    // A static in a template function: each instantiation for a command record T holds its own
    // copy, built on that instantiation's first call.
    static const auto common = json::OptionTable<DocumentOptions>()
                                   .option("--input", &DocumentOptions::input)
                                   .alias("-i")
                                   .option("--output", &DocumentOptions::output)
                                   .alias("-o")
                                   .template option<json::OptionRule::WriterCount>("--precision",
                                                                                  &DocumentOptions::precision);
    // T must have a DocumentOptions member named common; the caller chains its own options onto
    // the returned table.
    return json::OptionTable<T>().include(&T::common, common);
}

// The frame of every document command: the words read, --input required,
// the file read as it is, the command's steps over its text, the output.
template <class T, class Steps>
Result<CommandOutput> run_document_command(std::span<const std::string> words, const json::OptionTable<T>& table,
                                           Steps steps) {
    // Default-constructed, so every option not given keeps its member initialiser.
    T options;
    if (auto read = read_command_options(words, table, options); !read) return forward(read.error());
    // Checked only after all words are read, so an unknown or malformed option is reported before
    // a missing --input.
    if (!options.common.input) return fail("--input is required");
    // The file is read before any step runs, so a read failure wins over the command's own checks
    // inside its steps.
    auto text = read_text_file(*options.common.input);
    if (!text) return forward(text.error());
    // The text is moved into the steps, which return the edited text or their first failure.
    auto edited = steps(std::move(*text), options);
    if (!edited) return forward(edited.error());
    // With --output the text goes to the file and the command's standard output is empty.
    auto out = write_cli_output(std::move(*edited), options.common.output);
    if (!out) return forward(out.error());
    return CommandOutput{std::move(*out)};
}

// --- sanitize

struct SanitizeOptions {
    DocumentOptions common;
    bool remove_external_refs = false;
    bool disallow_data_images = false;
    bool remove_styles = false;
    bool remove_raster_images = false;
};

// Built once on first use and returned by reference to every later call.
const json::OptionTable<SanitizeOptions>& sanitize_option_table() {
    static const auto table = document_options<SanitizeOptions>()
                                  .option("--remove-external-refs", &SanitizeOptions::remove_external_refs)
                                  .option("--disallow-data-images", &SanitizeOptions::disallow_data_images)
                                  .option("--remove-styles", &SanitizeOptions::remove_styles)
                                  .option("--remove-raster-images", &SanitizeOptions::remove_raster_images);
    return table;
}

Result<std::string> sanitize_steps(std::string text, const SanitizeOptions& options) {
    // The command flag is negated here because the sanitizer's flag is allow_data_images: data
    // images stay unless --disallow-data-images is given.
    return optimizer::sanitize_svg_text(text, options.common.precision,
                                        {.remove_external_refs = options.remove_external_refs,
                                         .allow_data_images = !options.disallow_data_images,
                                         .remove_styles = options.remove_styles,
                                         .remove_raster_images = options.remove_raster_images});
}

// --- convert

struct ConvertOptions {
    DocumentOptions common;
    // The flags exactly as given; convert_steps turns them into runs through plan_convert.
    ConvertFlags flags;
};

const json::OptionTable<ConvertOptions>& convert_option_table() {
    static const auto flags = json::OptionTable<ConvertFlags>()
                                  .option("--to-plain", &ConvertFlags::to_plain)
                                  .option("--shapes-to-paths", &ConvertFlags::shapes_to_paths)
                                  .option("--flatten-transforms", &ConvertFlags::flatten_transforms)
                                  .option("--flatten-groups", &ConvertFlags::flatten_groups)
                                  .option("--inline-styles", &ConvertFlags::inline_styles)
                                  .option("--sanitize", &ConvertFlags::sanitize)
                                  .option("--all", &ConvertFlags::all);
    // Initialised after `flags`, whose declaration runs first in this function, so the included
    // table is already built.
    static const auto table = document_options<ConvertOptions>().include(&ConvertOptions::flags, flags);
    return table;
}

// Each run works on the text the run before produced; the first failure
// ends the chain.
Result<std::string> convert_steps(std::string text, const ConvertOptions& options) {
    const ConvertPlan plan = plan_convert(options.flags);
    const optimizer::Precision precision = options.common.precision;
    // Sanitizing comes first so the later runs only see the sanitized text.
    if (plan.sanitize) {
        // The sanitizer's defaults: local links and data images stay.
        auto sanitized = optimizer::sanitize_svg_text(text, precision, optimizer::SanitizeFlags{});
        // Returning the failed result as it is ends the chain with that run's error.
        if (!sanitized) return sanitized;
        text = std::move(*sanitized);
    }
    if (plan.inline_styles) {
        auto inlined = optimizer::inline_styles_svg_text(text, precision, true);
        if (!inlined) return inlined;
        text = std::move(*inlined);
    }
    // Plain and ConvertShapes return straight from their preset; only Flatten falls through to
    // flatten_svg_text, which gets all four switches. For example --to-plain alone gives Plain,
    // while --to-plain --flatten-groups gives Flatten with plain and flatten_groups on.
    switch (plan.conversion) {
        case ConversionRun::Plain: return optimizer::run_plain_svg_preset(text, precision);
        case ConversionRun::ConvertShapes: return optimizer::run_convert_shapes_preset(text, precision);
        case ConversionRun::Flatten: break;
    }
    return optimizer::flatten_svg_text(text, precision,
                                       {.flatten_transforms = plan.flatten_transforms,
                                        .flatten_groups = plan.flatten_groups,
                                        .shapes_to_paths = plan.shapes,
                                        .plain = plan.plain});
}

// --- viewbox

struct ViewboxOptions {
    DocumentOptions common;
    std::optional<std::string> set;
    bool fit_content = false;
    // Read only on the --fit-content path; ignored otherwise.
    double padding = 0.0;
    std::optional<std::string> width;
    std::optional<std::string> height;
    // Handed to the viewBox step; refused when neither --set nor --fit-content is given.
    bool remove_dimensions = false;
};

const json::OptionTable<ViewboxOptions>& viewbox_option_table() {
    static const auto table = document_options<ViewboxOptions>()
                                  .option("--set", &ViewboxOptions::set)
                                  .option("--fit-content", &ViewboxOptions::fit_content)
                                  .option("--padding", &ViewboxOptions::padding)
                                  .option("--width", &ViewboxOptions::width)
                                  .option("--height", &ViewboxOptions::height)
                                  .option("--remove-dimensions", &ViewboxOptions::remove_dimensions);
    return table;
}

// The viewBox step (fit wins over --set), then the size step; the checks
// come after the file was read, so a missing file is reported first.
Result<std::string> viewbox_steps(std::string text, const ViewboxOptions& options) {
    const std::optional<std::uint64_t>& precision = options.common.precision;
    // Tested first, so --fit-content wins and --set is then ignored.
    if (options.fit_content) {
        auto fitted = measure::fit_viewbox_to_content(text, options.padding, precision, options.remove_dimensions);
        if (!fitted) return fitted;
        text = std::move(*fitted);
    } else if (options.set) {
        auto set = svg::set_svg_viewbox(text, *options.set, precision, options.remove_dimensions);
        if (!set) return set;
        text = std::move(*set);
    } else if (options.remove_dimensions) {
        // Refused even when --width or --height is also given, since the size step is never
        // reached.
        return fail("--remove-dimensions requires --set or --fit-content");
    }
    // Runs on the output of the viewBox step, so both can be combined in one call.
    if (options.width || options.height) {
        auto resized = svg::resize_svg_text(text, options.width, options.height);
        if (!resized) return resized;
        text = std::move(*resized);
    }
    // Reached when nothing that edits was asked, e.g. only --padding: the unchanged text is
    // refused rather than written.
    if (!options.fit_content && !options.set && !options.width && !options.height) {
        return fail("Provide --set, --fit-content, --width, or --height");
    }
    return text;
}

}  // namespace

// Every --all turns on each of the six steps; with no flag at all only the shape conversion is on.
ConvertPlan plan_convert(const ConvertFlags& flags) {
    ConvertPlan plan;
    // `any` counts every flag, --sanitize and --inline-styles included, so either of these alone
    // leaves shapes off.
    const bool any = flags.to_plain || flags.shapes_to_paths || flags.flatten_transforms || flags.flatten_groups ||
                     flags.inline_styles || flags.sanitize || flags.all;
    plan.sanitize = flags.sanitize || flags.all;
    plan.inline_styles = flags.inline_styles || flags.all;
    plan.plain = flags.to_plain || flags.all;
    plan.flatten_transforms = flags.flatten_transforms || flags.all;
    plan.flatten_groups = flags.flatten_groups || flags.all;
    // The default shape conversion applies only when no flag at all was given.
    plan.shapes = flags.shapes_to_paths || flags.all || !any;
    // Counts the four conversion switches to pick a run. No flags: only shapes is on, on == 1,
    // ConvertShapes. --all: on == 4, Flatten with every switch. --sanitize alone: on == 0, so
    // Flatten runs with all four switches off.
    const int on = int(plan.plain) + int(plan.shapes) + int(plan.flatten_transforms) + int(plan.flatten_groups);
    // A single preset is chosen only when its switch is the one and only one on; any mix goes to
    // Flatten.
    if (on == 1 && plan.plain) {
        plan.conversion = ConversionRun::Plain;
    } else if (on == 1 && plan.shapes) {
        plan.conversion = ConversionRun::ConvertShapes;
    } else {
        plan.conversion = ConversionRun::Flatten;
    }
    return plan;
}

// Each handler pairs its command's static option table with its steps in the shared document
// frame.
Result<CommandOutput> run_sanitize_command(std::span<const std::string> words) {
    return run_document_command(words, sanitize_option_table(), sanitize_steps);
}

Result<CommandOutput> run_convert_command(std::span<const std::string> words) {
    // Convert's steps chain several runs; its frame is the same as sanitize's and viewbox's.
    return run_document_command(words, convert_option_table(), convert_steps);
}

Result<CommandOutput> run_viewbox_command(std::span<const std::string> words) {
    // Viewbox checks which edits were asked inside its steps, after the file was read.
    return run_document_command(words, viewbox_option_table(), viewbox_steps);
}

}  // namespace krelo::cli
