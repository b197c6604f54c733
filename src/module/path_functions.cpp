// The path-data functions: one path text in, one text out, with no PathData
// object on the Python side. Each body reads the text into a temporary
// PathData, applies at most one path service to it, and writes it back; the
// temporary dies with the body, on failing paths too.

#include <string>

#include "json/json_writer.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/matrix_from_values.h"
#include "module/to_python.h"
#include "pathdata/command_items_json.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "pathdata/subpath_operations.h"

namespace krelo::module {

namespace {

// Parameter positions shared by every function here: the path text first,
// then (for the writers) decimals and minify after any extra parameter.
constexpr std::size_t kPathData = 0;

// Writes `path` with its own relative flag and passes (false and empty for a
// freshly read path, so the text is absolute without shorthands).
Reply write_reply(const PathData& path, const CallArgs& args, std::size_t decimals_at) {
    return py_str(write_path_data(path, args.count(decimals_at), args.flag(decimals_at + 1)));
}

Reply parse_path_json(CallArgs& args) {
    Result<PathData> path = parse_path_data(args.text(kPathData));
    if (!path) return forward(path.error());
    return py_str(json::write_compact(command_items_to_json(path->items)));
}

// path_to_absolute and path_to_relative: read, then write in the asked form.
Reply rewrite(CallArgs& args, bool relative) {
    Result<PathData> path = parse_path_data(args.text(kPathData));
    if (!path) return forward(path.error());
    return py_str(write_path_data(path->items, args.count(1), args.flag(2), relative, path->passes));
}

Reply path_to_absolute(CallArgs& args) { return rewrite(args, false); }
Reply path_to_relative(CallArgs& args) { return rewrite(args, true); }

// The path is read before the matrix count is examined, so a refused text is
// reported even when the matrix is wrong too.
Reply transform_path(CallArgs& args) {
    Result<PathData> path = parse_path_data(args.text(kPathData));
    if (!path) return forward(path.error());
    const Result<AffineMatrix> matrix = matrix_from_values(args.numbers(1));
    if (!matrix) return forward(matrix.error());
    if (Result<void> done = transform_path_data(*path, *matrix); !done) return forward(done.error());
    return write_reply(*path, args, 2);
}

Reply path_to_cubics(CallArgs& args) {
    Result<PathData> path = parse_path_data(args.text(kPathData));
    if (!path) return forward(path.error());
    if (Result<void> done = to_cubics(*path); !done) return forward(done.error());
    return write_reply(*path, args, 1);
}

using namespace params;

constexpr FunctionRecord kParsePathJson = function_record(
    "parse_path_json", "parse_path_json(path_data)\n--\n\n", parse_path_json, {text("path_data")});

constexpr FunctionRecord kPathToAbsolute = function_record(
    "path_to_absolute", "path_to_absolute(path_data, decimals=4, minify=False)\n--\n\n", path_to_absolute,
    {text("path_data"), count("decimals", 4).writer_decimals(), flag("minify", false)});

constexpr FunctionRecord kPathToRelative = function_record(
    "path_to_relative", "path_to_relative(path_data, decimals=4, minify=False)\n--\n\n", path_to_relative,
    {text("path_data"), count("decimals", 4).writer_decimals(), flag("minify", false)});

constexpr FunctionRecord kTransformPath = function_record(
    "transform_path", "transform_path(path_data, matrix, decimals=4, minify=False)\n--\n\n", transform_path,
    {text("path_data"), numbers("matrix"), count("decimals", 4).writer_decimals(), flag("minify", false)});

constexpr FunctionRecord kPathToCubics = function_record(
    "path_to_cubics", "path_to_cubics(path_data, decimals=4, minify=False)\n--\n\n", path_to_cubics,
    {text("path_data"), count("decimals", 4).writer_decimals(), flag("minify", false)});

const PyMethodDef kPathFunctions[] = {
    function_def<kParsePathJson>(), function_def<kPathToAbsolute>(), function_def<kPathToRelative>(),
    function_def<kTransformPath>(), function_def<kPathToCubics>(),
};

}  // namespace

std::span<const PyMethodDef> path_functions() { return kPathFunctions; }

}  // namespace krelo::module
