// The path-data functions: one path text in, one text out, with no PathData
// object on the Python side. Each body reads the text into a temporary
// PathData, applies at most one path service to it, and writes it back; the
// temporary dies with the body, on failing paths too.

#include <span>
#include <string>
#include <string_view>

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

// Each body computes its text in a helper that owns the temporary PathData,
// so the items are freed before the Python str is made: the peak memory of a
// call is the input, the items and the text, never the items and two texts.

Result<std::string> items_json(std::string_view text) {
    Result<pathdata::PathData> path = pathdata::parse_path_data(text);
    if (!path) return forward(path.error());
    return json::write_compact(pathdata::command_items_to_json(path->items));
}

// path_to_absolute and path_to_relative: read, then write in the asked form
// (the freshly read value's passes, which are empty). The items go to the
// writer in batches as they are read, so the whole item list (several times
// the text's size) never exists; the text is guessed at twice the input,
// of which only the pages written are ever touched.
Result<std::string> rewritten(std::string_view text, std::size_t decimals, bool minify, bool relative) {
    pathdata::PathTextWriter writer(decimals, minify, relative, pathdata::PathPassFlags{}, text.size() * 2 + 64);
    const Result<void> read =
        pathdata::read_path_data(text, [&](std::span<const pathdata::PathCommandItem> items) { writer.write(items); });
    if (!read) return forward(read.error());
    return writer.take_text();
}

// The path is read before the matrix count is examined, so a refused text is
// reported even when the matrix is wrong too. Written with the value's own
// relative flag and passes (false and empty: absolute, no shorthands).
Result<std::string> transformed(std::string_view text, std::span<const double> values, std::size_t decimals,
                                bool minify) {
    Result<pathdata::PathData> path = pathdata::parse_path_data(text);
    if (!path) return forward(path.error());
    const Result<pathdata::AffineMatrix> matrix = matrix_from_values(values);
    if (!matrix) return forward(matrix.error());
    if (Result<void> done = pathdata::transform_path_data(*path, *matrix); !done) return forward(done.error());
    return pathdata::write_path_data(*path, decimals, minify);
}

Result<std::string> as_cubics(std::string_view text, std::size_t decimals, bool minify) {
    Result<pathdata::PathData> path = pathdata::parse_path_data(text);
    if (!path) return forward(path.error());
    if (Result<void> done = pathdata::to_cubics(*path); !done) return forward(done.error());
    return pathdata::write_path_data(*path, decimals, minify);
}

using namespace params;

constexpr auto kParseJsonParams = param_list(text("path_data"));

Reply parse_path_json(Args<kParseJsonParams> args) { return text_reply(items_json(args.get<"path_data">())); }

// path_to_absolute, path_to_relative and path_to_cubics take the same
// parameters.
constexpr auto kRewriteParams =
    param_list(text("path_data"), count("decimals", 4).writer_decimals(), flag("minify", false));

Reply path_to_absolute(Args<kRewriteParams> args) {
    return text_reply(rewritten(args.get<"path_data">(), args.get<"decimals">(), args.get<"minify">(), false));
}

Reply path_to_relative(Args<kRewriteParams> args) {
    return text_reply(rewritten(args.get<"path_data">(), args.get<"decimals">(), args.get<"minify">(), true));
}

constexpr auto kTransformParams =
    param_list(text("path_data"), numbers("matrix"), count("decimals", 4).writer_decimals(), flag("minify", false));

Reply transform_path(Args<kTransformParams> args) {
    return text_reply(transformed(args.get<"path_data">(), args.get<"matrix">(), args.get<"decimals">(),
                                  args.get<"minify">()));
}

Reply path_to_cubics(Args<kRewriteParams> args) {
    return text_reply(as_cubics(args.get<"path_data">(), args.get<"decimals">(), args.get<"minify">()));
}

constexpr FunctionRecord kParsePathJson = function_record<kParseJsonParams, parse_path_json>(
    "parse_path_json", "parse_path_json(path_data)\n--\n\n");

constexpr FunctionRecord kPathToAbsolute = function_record<kRewriteParams, path_to_absolute>(
    "path_to_absolute", "path_to_absolute(path_data, decimals=4, minify=False)\n--\n\n");

constexpr FunctionRecord kPathToRelative = function_record<kRewriteParams, path_to_relative>(
    "path_to_relative", "path_to_relative(path_data, decimals=4, minify=False)\n--\n\n");

constexpr FunctionRecord kTransformPath = function_record<kTransformParams, transform_path>(
    "transform_path", "transform_path(path_data, matrix, decimals=4, minify=False)\n--\n\n");

constexpr FunctionRecord kPathToCubics = function_record<kRewriteParams, path_to_cubics>(
    "path_to_cubics", "path_to_cubics(path_data, decimals=4, minify=False)\n--\n\n");

const PyMethodDef kPathFunctions[] = {
    function_def<kParsePathJson>(), function_def<kPathToAbsolute>(), function_def<kPathToRelative>(),
    function_def<kTransformPath>(), function_def<kPathToCubics>(),
};

}  // namespace

std::span<const PyMethodDef> path_functions() { return kPathFunctions; }

}  // namespace krelo::module
