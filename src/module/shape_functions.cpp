// The shape functions: path data for the basic SVG shapes. The builders of
// shape_builders.h do the work (template text with exact plain numbers, read
// back and written at the caller's decimals); these bodies only check what
// is checked here (the circle's radius, the points JSON) and pass the rest on.

#include <string>
#include <vector>

#include "json/json_reader.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/to_python.h"
#include "pathdata/shape_builders.h"

namespace krelo::module {

namespace {

using namespace params;

constexpr auto kRectParams =
    param_list(number("x", 0.0), number("y", 0.0), number("width", 0.0), number("height", 0.0), number("rx", 0.0),
               number("ry").default_none(), count("decimals", 20).writer_decimals(), flag("minify", false));

Reply rect_to_path(Args<kRectParams> args) {
    return text_reply(pathdata::rect_to_path_data(args.get<"x">(), args.get<"y">(), args.get<"width">(),
                                                  args.get<"height">(), args.get<"rx">(), args.get<"ry">(),
                                                  args.get<"decimals">(), args.get<"minify">()));
}

constexpr auto kLineParams = param_list(number("x1"), number("y1"), number("x2"), number("y2"),
                                        count("decimals", 20).writer_decimals(), flag("minify", false));

Reply line_to_path(Args<kLineParams> args) {
    return text_reply(pathdata::line_path_data(args.get<"x1">(), args.get<"y1">(), args.get<"x2">(),
                                               args.get<"y2">(), args.get<"decimals">(), args.get<"minify">()));
}

constexpr auto kCircleParams = param_list(number("cx"), number("cy"), number("r"),
                                          count("decimals", 20).writer_decimals(), flag("minify", false));

// Only a radius below zero is refused here: NaN is not below zero and goes
// on to the path reader, which refuses the "NaN" in the built text.
Reply circle_to_path(Args<kCircleParams> args) {
    const double r = args.get<"r">();
    if (r < 0.0) return fail("circle radius must be non-negative");
    return text_reply(pathdata::ellipse_path_data(args.get<"cx">(), args.get<"cy">(), r, r, args.get<"decimals">(),
                                                  args.get<"minify">()));
}

constexpr auto kEllipseParams = param_list(number("cx"), number("cy"), number("rx"), number("ry"),
                                           count("decimals", 20).writer_decimals(), flag("minify", false));

Reply ellipse_to_path(Args<kEllipseParams> args) {
    return text_reply(pathdata::ellipse_path_data(args.get<"cx">(), args.get<"cy">(), args.get<"rx">(),
                                                  args.get<"ry">(), args.get<"decimals">(), args.get<"minify">()));
}

// The points text as (x, y) pairs: first the whole text must be a JSON array
// of arrays of numbers (integers taken as floats), then every inner array
// must hold exactly two of them. The JSON reader's own nesting bound keeps
// deep input from recursing.
Result<std::vector<pathdata::Point>> points_from_json(std::string_view text) {
    Result<std::vector<std::vector<double>>> lists = json::read_json<std::vector<std::vector<double>>>(text);
    if (!lists) return fail("points must be JSON pairs: " + lists.error().message);
    std::vector<pathdata::Point> points;
    points.reserve(lists->size());
    for (const std::vector<double>& pair : *lists) {
        if (pair.size() != 2) return fail("points must contain two numeric values");
        points.push_back(pathdata::Point{pair[0], pair[1]});
    }
    return points;
}

// polyline_to_path and polygon_to_path take the same parameters.
constexpr auto kPointsParams =
    param_list(text("points_json"), count("decimals", 20).writer_decimals(), flag("minify", false));

Reply polyline_to_path(Args<kPointsParams> args) {
    const Result<std::vector<pathdata::Point>> points = points_from_json(args.get<"points_json">());
    if (!points) return forward(points.error());
    return text_reply(pathdata::polyline_path_data(*points, args.get<"decimals">(), args.get<"minify">()));
}

Reply polygon_to_path(Args<kPointsParams> args) {
    const Result<std::vector<pathdata::Point>> points = points_from_json(args.get<"points_json">());
    if (!points) return forward(points.error());
    return text_reply(pathdata::polygon_path_data(*points, args.get<"decimals">(), args.get<"minify">()));
}

constexpr FunctionRecord kRectToPath = function_record<kRectParams, rect_to_path>(
    "rect_to_path",
    "rect_to_path(x=0.0, y=0.0, width=0.0, height=0.0, rx=0.0, ry=None, decimals=20, minify=False)\n--\n\n");

constexpr FunctionRecord kLineToPath = function_record<kLineParams, line_to_path>(
    "line_to_path", "line_to_path(x1, y1, x2, y2, decimals=20, minify=False)\n--\n\n");

constexpr FunctionRecord kCircleToPath = function_record<kCircleParams, circle_to_path>(
    "circle_to_path", "circle_to_path(cx, cy, r, decimals=20, minify=False)\n--\n\n");

constexpr FunctionRecord kEllipseToPath = function_record<kEllipseParams, ellipse_to_path>(
    "ellipse_to_path", "ellipse_to_path(cx, cy, rx, ry, decimals=20, minify=False)\n--\n\n");

constexpr FunctionRecord kPolylineToPath = function_record<kPointsParams, polyline_to_path>(
    "polyline_to_path", "polyline_to_path(points_json, decimals=20, minify=False)\n--\n\n");

constexpr FunctionRecord kPolygonToPath = function_record<kPointsParams, polygon_to_path>(
    "polygon_to_path", "polygon_to_path(points_json, decimals=20, minify=False)\n--\n\n");

const PyMethodDef kShapeFunctions[] = {
    function_def<kRectToPath>(),    function_def<kLineToPath>(),      function_def<kCircleToPath>(),
    function_def<kEllipseToPath>(), function_def<kPolylineToPath>(), function_def<kPolygonToPath>(),
};

}  // namespace

std::span<const PyMethodDef> shape_functions() { return kShapeFunctions; }

}  // namespace krelo::module
