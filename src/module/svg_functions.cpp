// The SVG-document functions: the info and validation reports (which never
// raise for a bad document: the failure is inside their JSON) and the two
// edits of the root's size, setting the viewBox and resizing.

#include <string>

#include "json/json_writer.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"
#include "svg/svg_info.h"
#include "svg/svg_validate.h"
#include "svg/viewbox.h"

namespace krelo::module {

namespace {

Reply get_svg_info_json(CallArgs& args) { return py_str(json::write_compact(svg::get_svg_info(args.text(0)))); }

Reply validate_svg_json(CallArgs& args) {
    return py_str(json::write_compact(svg::validate_svg(args.text(0), args.flag(1))));
}

Reply set_viewbox_svg(CallArgs& args) {
    return text_reply(svg::set_svg_viewbox(args.text(0), args.text(1), args.optional_count(2), args.flag(3)));
}

// The service's failure is already ValueError-kind; the call entry raises
// every Error as ValueError with its message, so it passes through unchanged.
Reply resize_svg(CallArgs& args) {
    return text_reply(svg::resize_svg_text(args.text(0), args.optional_text(1), args.optional_text(2)));
}

using namespace params;

constexpr FunctionRecord kValidateSvgJson = function_record(
    "validate_svg_json", "validate_svg_json(svg_input, strict)\n--\n\n", validate_svg_json,
    {text("svg_input"), flag("strict")});

constexpr FunctionRecord kGetSvgInfoJson = function_record(
    "get_svg_info_json", "get_svg_info_json(svg_input)\n--\n\n", get_svg_info_json, {text("svg_input")});

constexpr FunctionRecord kSetViewboxSvg = function_record(
    "set_viewbox_svg", "set_viewbox_svg(svg_text, viewbox, precision=None, remove_dimensions=False)\n--\n\n",
    set_viewbox_svg,
    {text("svg_text"), text("viewbox"), count("precision").default_none().writer_decimals(),
     flag("remove_dimensions", false)});

constexpr FunctionRecord kResizeSvg = function_record(
    "resize_svg", "resize_svg(svg_text, width, height)\n--\n\n", resize_svg,
    {text("svg_text"), text("width").or_none(), text("height").or_none()});

const PyMethodDef kSvgFunctions[] = {
    function_def<kValidateSvgJson>(),
    function_def<kGetSvgInfoJson>(),
    function_def<kSetViewboxSvg>(),
    function_def<kResizeSvg>(),
};

}  // namespace

std::span<const PyMethodDef> svg_functions() { return kSvgFunctions; }

}  // namespace krelo::module
