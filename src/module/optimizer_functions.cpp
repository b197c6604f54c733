// The optimizer functions: `optimize_svg` with options as JSON text,
// `builtin_plugins_json`, and the fixed runs (to_plain_svg, sanitize_svg,
// inline_styles_svg, convert_shapes_svg, flatten_svg).

#include <algorithm>
#include <string>

#include "json/json_reader.h"
#include "json/json_writer.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"
#include "optimizer/fixed_runs.h"
#include "optimizer/optimizer_driver.h"
#include "optimizer/plugin_table.h"

namespace krelo::module {

namespace {

// optimize_svg writes at most this many decimals, whatever the options ask.
constexpr std::uint64_t kMaxOptimizeSvgPrecision = 20;

using namespace params;

// `options_json` may be None, and that None is passed on to read_options_json as it is.
constexpr auto kOptimizeSvgParams = param_list(text("svg_text"), text("options_json").or_none());

// Reads the options against the schema of OptimizeOptionsCore, caps the precision, then moves the
// options into the driver. Bad options JSON fails here with the reader's message after a fixed
// prefix, before the SVG text is looked at.
Reply optimize_svg(Args<kOptimizeSvgParams> args) {
    using optimizer::OptimizeOptionsCore;
    auto options =
        json::read_options_json(args.get<"options_json">(), json_schema(json::Tag<OptimizeOptionsCore>{}));
    if (!options) return fail("Invalid optimizer options JSON: " + options.error().message);
    // The cap applies only when the options set a precision: 25 becomes 20, 3 stays 3, and a
    // missing precision stays missing so the driver keeps its own default.
    if (options->float_precision) {
        options->float_precision = std::min(*options->float_precision, kMaxOptimizeSvgPrecision);
    }
    return text_reply(optimizer::optimize_svg_text(args.get<"svg_text">(), std::move(*options)));
}

// The parameter list of functions that take no arguments.
constexpr auto kNoParams = param_list();

// Moves each returned name into a JSON array and writes it compactly, keeping the order the plugin
// table gives.
Reply builtin_plugins_json(Args<kNoParams>) {
    json::Array names;
    for (std::string& name : optimizer::builtin_plugin_names()) names.emplace_back(std::move(name));
    return py_str(json::write_compact(json::Value(std::move(names))));
}

// The precision here must be passed but may be None; sanitize, inline and flatten use
// `default_none()` so that it may also be left out, as their signatures show with
// `precision=None`.
constexpr auto kToPlainSvgParams =
    param_list(text("svg_text"), count("precision").or_none().writer_decimals());

Reply to_plain_svg(Args<kToPlainSvgParams> args) {
    return text_reply(optimizer::run_plain_svg_preset(args.get<"svg_text">(), args.get<"precision">()));
}

// Parameter order and defaults must agree with the signature text in kSanitizeSvg, which is what
// Python shows as the function's signature.
constexpr auto kSanitizeSvgParams =
    param_list(text("svg_text"), count("precision").default_none().writer_decimals(),
               flag("remove_external_refs", false), flag("allow_data_images", true), flag("remove_styles", false),
               flag("remove_raster_images", false));

// The designated initialisers must follow the declaration order of the options struct's fields, or
// the code does not compile.
Reply sanitize_svg(Args<kSanitizeSvgParams> args) {
    return text_reply(optimizer::sanitize_svg_text(args.get<"svg_text">(), args.get<"precision">(),
                                                   {.remove_external_refs = args.get<"remove_external_refs">(),
                                                    .allow_data_images = args.get<"allow_data_images">(),
                                                    .remove_styles = args.get<"remove_styles">(),
                                                    .remove_raster_images = args.get<"remove_raster_images">()}));
}

constexpr auto kInlineStylesSvgParams = param_list(
    text("svg_text"), count("precision").default_none().writer_decimals(), flag("remove_style_elements", true));

Reply inline_styles_svg(Args<kInlineStylesSvgParams> args) {
    return text_reply(optimizer::inline_styles_svg_text(args.get<"svg_text">(), args.get<"precision">(),
                                                        args.get<"remove_style_elements">()));
}

constexpr auto kConvertShapesSvgParams =
    param_list(text("svg_text"), count("precision").or_none().writer_decimals());

Reply convert_shapes_svg(Args<kConvertShapesSvgParams> args) {
    return text_reply(optimizer::run_convert_shapes_preset(args.get<"svg_text">(), args.get<"precision">()));
}

constexpr auto kFlattenSvgParams =
    param_list(text("svg_text"), count("precision").default_none().writer_decimals(),
               flag("flatten_transforms", true), flag("flatten_groups", true), flag("shapes_to_paths", true),
               flag("plain", false));

// The four flags go into the flatten options by name, so each default above reaches the matching
// field.
Reply flatten_svg(Args<kFlattenSvgParams> args) {
    return text_reply(optimizer::flatten_svg_text(args.get<"svg_text">(), args.get<"precision">(),
                                                  {.flatten_transforms = args.get<"flatten_transforms">(),
                                                   .flatten_groups = args.get<"flatten_groups">(),
                                                   .shapes_to_paths = args.get<"shapes_to_paths">(),
                                                   .plain = args.get<"plain">()}));
}

// CPython takes the part of the doc string before "\n--\n\n" as the function's text signature; the
// empty text after it is the doc string proper.
constexpr FunctionRecord kOptimizeSvg = function_record<kOptimizeSvgParams, optimize_svg>(
    "optimize_svg", "optimize_svg(svg_text, options_json)\n--\n\n");

constexpr FunctionRecord kBuiltinPluginsJson =
    function_record<kNoParams, builtin_plugins_json>("builtin_plugins_json", "builtin_plugins_json()\n--\n\n");

constexpr FunctionRecord kToPlainSvg =
    function_record<kToPlainSvgParams, to_plain_svg>("to_plain_svg", "to_plain_svg(svg_text, precision)\n--\n\n");

constexpr FunctionRecord kSanitizeSvg = function_record<kSanitizeSvgParams, sanitize_svg>(
    "sanitize_svg",
    "sanitize_svg(svg_text, precision=None, remove_external_refs=False, allow_data_images=True, "
    "remove_styles=False, remove_raster_images=False)\n--\n\n");

constexpr FunctionRecord kInlineStylesSvg = function_record<kInlineStylesSvgParams, inline_styles_svg>(
    "inline_styles_svg", "inline_styles_svg(svg_text, precision=None, remove_style_elements=True)\n--\n\n");

constexpr FunctionRecord kConvertShapesSvg = function_record<kConvertShapesSvgParams, convert_shapes_svg>(
    "convert_shapes_svg", "convert_shapes_svg(svg_text, precision)\n--\n\n");

constexpr FunctionRecord kFlattenSvg = function_record<kFlattenSvgParams, flatten_svg>(
    "flatten_svg",
    "flatten_svg(svg_text, precision=None, flatten_transforms=True, flatten_groups=True, shapes_to_paths=True, "
    "plain=False)\n--\n\n");

// The order here does not set the module's order: module.cpp adds functions in kRegistrationOrder,
// and importing fails if a name here is missing from that list.
const PyMethodDef kOptimizerFunctions[] = {
    function_def<kBuiltinPluginsJson>(),
    function_def<kOptimizeSvg>(),
    function_def<kToPlainSvg>(),
    function_def<kSanitizeSvg>(),
    function_def<kInlineStylesSvg>(),
    function_def<kConvertShapesSvg>(),
    function_def<kFlattenSvg>(),
};

}  // namespace

// Hands module.cpp a view of the table, which lives for the whole process as the interpreter keeps
// pointers into it.
std::span<const PyMethodDef> optimizer_functions() { return kOptimizerFunctions; }

}  // namespace krelo::module
