// The centerline functions: filled outlines (path data, or every path of a
// document) to stroked centerlines. Both read the options text first.

#include <string>

#include "centerline/centerline.h"
#include "centerline/centerline_document.h"
#include "json/json_writer.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"

namespace krelo::module {

namespace {

using namespace params;

// options_json has no default: the signatures show none, and signature_matches would refuse a
// mismatch. So callers must pass it, but None is accepted and reaches the parser as nullopt.
constexpr auto kPathDataParams = param_list(text("path_data"), text("options_json").or_none());
constexpr auto kSvgParams = param_list(text("svg_text"), text("options_json").or_none());

// The report {"ctx": fit, "d": path data, "stroke_width": width or null}.
Reply centerline_path_data_json(Args<kPathDataParams> args) {
    // The options are parsed before the path, so bad options fail the call even when the path is
    // also wrong.
    auto options = centerline::parse_centerline_options_json(args.get<"options_json">());
    // The engine Error becomes a ValueError carrying exactly its message.
    if (!options) return forward(options.error());
    auto result = centerline::centerline_from_path_data(args.get<"path_data">(), *options);
    if (!result) return forward(result.error());
    json::Object report;
    report["ctx"] = centerline::centerline_fit_to_json(result->fit);
    // Moved because result is not read again.
    report["d"] = std::move(result->d);
    report["stroke_width"] = result->stroke_width;
    return py_str(json::write_compact(report));
}

Reply centerline_svg_text(Args<kSvgParams> args) {
    auto options = centerline::parse_centerline_options_json(args.get<"options_json">());
    if (!options) return forward(options.error());
    return text_reply(centerline::centerline_svg_document(args.get<"svg_text">(), *options));
}

// The signature must list the parameters in the list's order with no defaults, or the
// static_assert behind function_def stops the build.
constexpr FunctionRecord kCenterlinePathDataJson = function_record<kPathDataParams, centerline_path_data_json>(
    "centerline_path_data_json", "centerline_path_data_json(path_data, options_json)\n--\n\n");

constexpr FunctionRecord kCenterlineSvgText = function_record<kSvgParams, centerline_svg_text>(
    "centerline_svg_text", "centerline_svg_text(svg_text, options_json)\n--\n\n");

const PyMethodDef kCenterlineFunctions[] = {
    function_def<kCenterlinePathDataJson>(),
    function_def<kCenterlineSvgText>(),
};

}  // namespace

// The array has static storage, so the returned span stays valid.
std::span<const PyMethodDef> centerline_functions() { return kCenterlineFunctions; }

}  // namespace krelo::module
