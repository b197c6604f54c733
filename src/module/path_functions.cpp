// The path-data functions: one path text in, one text out, with no PathData
// object on the Python side.
//
// Every body streams: the reader hands the items over in batches, a stage
// turns each batch into what is written (the items themselves, their
// transformed or cubic form, or their JSON listing), and the written text
// moves on to the Python str in pieces (PyTextBuilder). Neither the item
// list nor a second whole copy of the text ever exists, so the memory of a
// call beyond its result stays a few megabytes for paths of any length (the
// path-data benchmark checks it). The texts are those of the PathData
// methods that read, convert and write the whole path.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/function_families.h"
#include "module/matrix_from_values.h"
#include "module/py_text_builder.h"
#include "module/to_python.h"
#include "pathdata/command_items_json.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "pathdata/subpath_operations.h"

namespace krelo::module {

namespace {

using Items = std::span<const pathdata::PathCommandItem>;

// Room for a path writer's text between two hand-overs: a piece and a batch.
constexpr std::size_t kWriterRoom = 2 * PyTextBuilder::kPieceSize;

// Reads `text`, handing each batch of items to `stage`, which writes them,
// or what it makes of them, to `writer`; the writer's text moves on to
// `result` whenever it has grown to a piece. The text is read to its end
// even after the stage failed, so that a fault of the reader is reported
// first, as when the whole path was read before it was converted.
template <class Writer, class Stage>
Result<void> stream_items(std::string_view text, Writer& writer, PyTextBuilder& result, Stage stage) {
    Result<void> staged;
    const Result<void> read = pathdata::read_path_data(text, [&](Items items) {
        if (!staged) return;
        staged = stage(items);
        if (writer.text().size() >= PyTextBuilder::kPieceSize) {
            result.append(writer.text());
            writer.clear_text();
        }
    });
    if (!read) return read;
    return staged;
}

// The body's reply: the failure, or the str with the rest of the text.
template <class Writer>
Reply finished(const Result<void>& streamed, Writer& writer, PyTextBuilder& result) {
    if (!streamed) return forward(streamed.error());
    result.append(writer.text());
    return result.finish();
}

// The stage of the plain rewrites: the items as read.
template <class Writer>
auto written_as_read(Writer& writer) {
    return [&writer](Items items) -> Result<void> {
        writer.write(items);
        return {};
    };
}

// The stage of the path-data rewrites: the items as read, refused when a
// number is not finite (the writer would print it as "inf" or "NaN").
auto written_when_finite(pathdata::PathTextWriter& writer) {
    return [&writer](Items items) -> Result<void> {
        if (Result<void> finite = pathdata::require_finite_items(items); !finite) return finite;
        writer.write(items);
        return {};
    };
}

Reply items_json(std::string_view text) {
    pathdata::CommandItemsJsonWriter writer;
    PyTextBuilder result;
    const Result<void> streamed = stream_items(text, writer, result, written_as_read(writer));
    writer.finish();
    return finished(streamed, writer, result);
}

// path_to_absolute and path_to_relative: written in the asked form with the
// freshly read value's passes, which are empty.
Reply rewritten(std::string_view text, std::size_t decimals, bool minify, bool relative) {
    pathdata::PathTextWriter writer(decimals, minify, relative, pathdata::PathPassFlags{}, kWriterRoom);
    PyTextBuilder result;
    return finished(stream_items(text, writer, result, written_when_finite(writer)), writer, result);
}

// The path is read before the matrix count is examined, so a refused text is
// reported even when the matrix is wrong too. Written as a transformed value
// is: absolute, no writer passes.
Reply transformed(std::string_view text, std::span<const double> values, std::size_t decimals, bool minify) {
    const Result<pathdata::AffineMatrix> matrix = matrix_from_values(values);
    if (!matrix) {
        if (Result<void> read = pathdata::read_path_data(text, [](Items) {}); !read) return forward(read.error());
        return forward(matrix.error());
    }
    pathdata::PathTextWriter writer(decimals, minify, false, pathdata::PathPassFlags{}, kWriterRoom);
    PyTextBuilder result;
    std::vector<pathdata::PathCommandItem> mapped;
    const auto stage = [&](Items items) -> Result<void> {
        mapped.clear();
        if (Result<void> done = pathdata::append_transformed_items(items, *matrix, mapped); !done) return done;
        if (Result<void> finite = pathdata::require_finite_items(mapped); !finite) return finite;
        writer.write(mapped);
        return {};
    };
    return finished(stream_items(text, writer, result, stage), writer, result);
}

// Written as a value after to_cubics is: absolute, no writer passes.
Reply as_cubics(std::string_view text, std::size_t decimals, bool minify) {
    pathdata::PathTextWriter writer(decimals, minify, false, pathdata::PathPassFlags{}, kWriterRoom);
    PyTextBuilder result;
    pathdata::CubicConverter converter;
    std::vector<pathdata::PathCommandItem> cubics;
    const auto stage = [&](Items items) -> Result<void> {
        cubics.clear();
        if (Result<void> done = converter.convert(items, cubics); !done) return done;
        if (Result<void> finite = pathdata::require_finite_items(cubics); !finite) return finite;
        writer.write(cubics);
        return {};
    };
    return finished(stream_items(text, writer, result, stage), writer, result);
}

using namespace params;

constexpr auto kParseJsonParams = param_list(text("path_data"));

Reply parse_path_json(Args<kParseJsonParams> args) { return items_json(args.get<"path_data">()); }

// path_to_absolute, path_to_relative and path_to_cubics take the same
// parameters.
constexpr auto kRewriteParams =
    param_list(text("path_data"), count("decimals", 4).writer_decimals(), flag("minify", false));

Reply path_to_absolute(Args<kRewriteParams> args) {
    return rewritten(args.get<"path_data">(), args.get<"decimals">(), args.get<"minify">(), false);
}

Reply path_to_relative(Args<kRewriteParams> args) {
    return rewritten(args.get<"path_data">(), args.get<"decimals">(), args.get<"minify">(), true);
}

constexpr auto kTransformParams =
    param_list(text("path_data"), numbers("matrix"), count("decimals", 4).writer_decimals(), flag("minify", false));

Reply transform_path(Args<kTransformParams> args) {
    return transformed(args.get<"path_data">(), args.get<"matrix">(), args.get<"decimals">(), args.get<"minify">());
}

Reply path_to_cubics(Args<kRewriteParams> args) {
    return as_cubics(args.get<"path_data">(), args.get<"decimals">(), args.get<"minify">());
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
