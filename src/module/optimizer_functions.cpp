// The optimizer functions: `optimize_svg` with options as JSON text and
// `builtin_plugins_json`. The fixed runs (to_plain_svg, sanitize_svg,
// inline_styles_svg, convert_shapes_svg, flatten_svg) join this family once
// the plugins they run have bodies.

#include <algorithm>
#include <string>

#include "json/json_reader.h"
#include "json/json_writer.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"
#include "optimizer/optimizer_driver.h"
#include "optimizer/plugin_table.h"

namespace krelo::module {

namespace {

// optimize_svg writes at most this many decimals, whatever the options ask.
constexpr std::uint64_t kMaxOptimizeSvgPrecision = 20;

Reply optimize_svg(CallArgs& args) {
    using optimizer::OptimizeOptionsCore;
    auto options = json::read_options_json(args.optional_text(1), json_schema(json::Tag<OptimizeOptionsCore>{}));
    if (!options) return fail("Invalid optimizer options JSON: " + options.error().message);
    if (options->float_precision) {
        options->float_precision = std::min(*options->float_precision, kMaxOptimizeSvgPrecision);
    }
    return text_reply(optimizer::optimize_svg_text(args.text(0), std::move(*options)));
}

Reply builtin_plugins_json(CallArgs&) {
    json::Array names;
    for (std::string& name : optimizer::builtin_plugin_names()) names.emplace_back(std::move(name));
    return py_str(json::write_compact(json::Value(std::move(names))));
}

using namespace params;

constexpr FunctionRecord kOptimizeSvg = function_record(
    "optimize_svg", "optimize_svg(svg_text, options_json)\n--\n\n", optimize_svg,
    {text("svg_text"), text("options_json").or_none()});

constexpr FunctionRecord kBuiltinPluginsJson =
    function_record("builtin_plugins_json", "builtin_plugins_json()\n--\n\n", builtin_plugins_json);

const PyMethodDef kOptimizerFunctions[] = {
    function_def<kBuiltinPluginsJson>(),
    function_def<kOptimizeSvg>(),
};

}  // namespace

std::span<const PyMethodDef> optimizer_functions() { return kOptimizerFunctions; }

}  // namespace krelo::module
