// The SVG-document functions: the info and validation reports (which never
// raise for a bad document: the failure is inside their JSON) and the edits
// of the root's size: setting or fitting the viewBox, and resizing.

#include <string>

#include "json/json_writer.h"
#include "measure/fit_viewbox.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"
#include "svg/svg_info.h"
#include "svg/svg_validate.h"
#include "svg/viewbox.h"

namespace krelo::module {

namespace {

using namespace params;

constexpr auto kInfoParams = param_list(text("svg_input"));

Reply get_svg_info_json(Args<kInfoParams> args) {
    return py_str(json::write_compact(svg::get_svg_info(args.get<"svg_input">())));
}

constexpr auto kValidateParams = param_list(text("svg_input"), flag("strict"));

Reply validate_svg_json(Args<kValidateParams> args) {
    return py_str(json::write_compact(svg::validate_svg(args.get<"svg_input">(), args.get<"strict">())));
}

constexpr auto kSetViewboxParams =
    param_list(text("svg_text"), text("viewbox"), count("precision").default_none().writer_decimals(),
               flag("remove_dimensions", false));

Reply set_viewbox_svg(Args<kSetViewboxParams> args) {
    return text_reply(svg::set_svg_viewbox(args.get<"svg_text">(), args.get<"viewbox">(), args.get<"precision">(),
                                           args.get<"remove_dimensions">()));
}

constexpr auto kFitViewboxParams =
    param_list(text("svg_text"), number("padding", 0.0), count("precision").default_none().writer_decimals(),
               flag("remove_dimensions", false));

// The failure is already ValueError-kind and is raised unchanged.
Reply fit_viewbox_svg(Args<kFitViewboxParams> args) {
    return text_reply(measure::fit_viewbox_to_content(args.get<"svg_text">(), args.get<"padding">(),
                                                      args.get<"precision">(), args.get<"remove_dimensions">()));
}

constexpr auto kResizeParams = param_list(text("svg_text"), text("width").or_none(), text("height").or_none());

// The service's failure is already ValueError-kind; the call entry raises
// every Error as ValueError with its message, so it passes through unchanged.
Reply resize_svg(Args<kResizeParams> args) {
    return text_reply(svg::resize_svg_text(args.get<"svg_text">(), args.get<"width">(), args.get<"height">()));
}

constexpr FunctionRecord kValidateSvgJson = function_record<kValidateParams, validate_svg_json>(
    "validate_svg_json", "validate_svg_json(svg_input, strict)\n--\n\n");

constexpr FunctionRecord kGetSvgInfoJson = function_record<kInfoParams, get_svg_info_json>(
    "get_svg_info_json", "get_svg_info_json(svg_input)\n--\n\n");

constexpr FunctionRecord kSetViewboxSvg = function_record<kSetViewboxParams, set_viewbox_svg>(
    "set_viewbox_svg", "set_viewbox_svg(svg_text, viewbox, precision=None, remove_dimensions=False)\n--\n\n");

constexpr FunctionRecord kFitViewboxSvg = function_record<kFitViewboxParams, fit_viewbox_svg>(
    "fit_viewbox_svg", "fit_viewbox_svg(svg_text, padding=0.0, precision=None, remove_dimensions=False)\n--\n\n");

constexpr FunctionRecord kResizeSvg =
    function_record<kResizeParams, resize_svg>("resize_svg", "resize_svg(svg_text, width, height)\n--\n\n");

const PyMethodDef kSvgFunctions[] = {
    function_def<kValidateSvgJson>(),
    function_def<kGetSvgInfoJson>(),
    function_def<kSetViewboxSvg>(),
    function_def<kFitViewboxSvg>(),
    function_def<kResizeSvg>(),
};

}  // namespace

std::span<const PyMethodDef> svg_functions() { return kSvgFunctions; }

}  // namespace krelo::module
