// The optimizer functions: `optimize_svg` with options as JSON text,
// `builtin_plugins_json`, and the fixed runs whose plugins all have bodies
// (to_plain_svg, sanitize_svg). inline_styles_svg, convert_shapes_svg and
// flatten_svg join this family once the plugins they run have bodies.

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

constexpr auto kOptimizeSvgParams = param_list(text("svg_text"), text("options_json").or_none());

Reply optimize_svg(Args<kOptimizeSvgParams> args) {
    using optimizer::OptimizeOptionsCore;
    auto options =
        json::read_options_json(args.get<"options_json">(), json_schema(json::Tag<OptimizeOptionsCore>{}));
    if (!options) return fail("Invalid optimizer options JSON: " + options.error().message);
    if (options->float_precision) {
        options->float_precision = std::min(*options->float_precision, kMaxOptimizeSvgPrecision);
    }
    return text_reply(optimizer::optimize_svg_text(args.get<"svg_text">(), std::move(*options)));
}

constexpr auto kNoParams = param_list();

Reply builtin_plugins_json(Args<kNoParams>) {
    json::Array names;
    for (std::string& name : optimizer::builtin_plugin_names()) names.emplace_back(std::move(name));
    return py_str(json::write_compact(json::Value(std::move(names))));
}

constexpr auto kToPlainSvgParams =
    param_list(text("svg_text"), count("precision").or_none().writer_decimals());

Reply to_plain_svg(Args<kToPlainSvgParams> args) {
    return text_reply(optimizer::run_plain_svg_preset(args.get<"svg_text">(), args.get<"precision">()));
}

constexpr auto kSanitizeSvgParams =
    param_list(text("svg_text"), count("precision").default_none().writer_decimals(),
               flag("remove_external_refs", false), flag("allow_data_images", true), flag("remove_styles", false),
               flag("remove_raster_images", false));

Reply sanitize_svg(Args<kSanitizeSvgParams> args) {
    return text_reply(optimizer::sanitize_svg_text(args.get<"svg_text">(), args.get<"precision">(),
                                                   args.get<"remove_external_refs">(),
                                                   args.get<"allow_data_images">(), args.get<"remove_styles">(),
                                                   args.get<"remove_raster_images">()));
}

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

const PyMethodDef kOptimizerFunctions[] = {
    function_def<kBuiltinPluginsJson>(),
    function_def<kOptimizeSvg>(),
    function_def<kToPlainSvg>(),
    function_def<kSanitizeSvg>(),
};

}  // namespace

std::span<const PyMethodDef> optimizer_functions() { return kOptimizerFunctions; }

}  // namespace krelo::module
