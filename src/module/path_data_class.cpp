// The methods of the Python class `PathData`.
//
// Each method is one record in the table below, in the class's method
// order, built with `method_record` (function_record.h):
//
//   Reply to_string(CallArgs& args) {
//       const pathdata::PathData& path = args.path_data_view();
//       return text_reply(write_path_data(path, ..., args.count(0), args.flag(1)));
//   }
//   constexpr FunctionRecord kToString = method_record(
//       "to_string", "to_string($self, decimals=4, minify=False)\n--\n\n", Access::Shared,
//       to_string, {params::count("decimals", 4).writer_decimals(), params::flag("minify", false)});
//
// and its entry `method_def<kToString>()` in kPathDataMethods. The access
// kind is taken on the receiver by the call entry before any argument is
// converted: Static for `parse` (no receiver; build the result with
// create_path_data_object), Exclusive for the methods that change the object
// (read it with `args.path_data()`), Shared for `to_string` and
// `command_items_json` (`args.path_data_view()`). Records without parameters
// become no-argument methods that the interpreter checks itself.
//
// The module registers the class as soon as this table has an entry.

#include <optional>
#include <string_view>

#include "json/json_writer.h"
#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/matrix_from_values.h"
#include "module/path_data_class.h"
#include "module/path_data_object.h"
#include "module/to_python.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/command_items_json.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_optimizer.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "pathdata/subpath_operations.h"

namespace krelo::module {

namespace {

// The common tail of the editing methods: None, or the service's message.
// Every service leaves the value as it was when it fails.
Reply done_reply(const Result<void>& done) {
    if (!done) return forward(done.error());
    return py_none();
}

Reply parse(CallArgs& args) {
    Result<pathdata::PathData> path = pathdata::parse_path_data(args.text(0));
    if (!path) return forward(path.error());
    return create_path_data_object(std::move(*path));
}

// `decimals` must be passed (None or a count) but changes nothing: no
// operation writes numbers.
Reply apply_operation_method(CallArgs& args) {
    return done_reply(pathdata::apply_operation(args.path_data(), args.text(0)));
}

// A wrong matrix count is refused before the value is touched.
Reply transform(CallArgs& args) {
    const Result<pathdata::AffineMatrix> matrix = matrix_from_values(args.numbers(0));
    if (!matrix) return forward(matrix.error());
    return done_reply(pathdata::transform_path_data(args.path_data(), *matrix));
}

Reply translate(CallArgs& args) {
    return done_reply(
        pathdata::transform_path_data(args.path_data(), pathdata::translation(args.number(0), args.number(1))));
}

// Scaling about the origin.
Reply scale(CallArgs& args) {
    return done_reply(pathdata::transform_path_data(args.path_data(), pathdata::scaling(args.number(0), args.number(1))));
}

// Rotation by `degrees` about (ox, oy).
Reply rotate(CallArgs& args) {
    return done_reply(pathdata::transform_path_data(args.path_data(),
                                          pathdata::rotation_about(args.number(2), args.number(0), args.number(1))));
}

Reply set_relative(CallArgs& args) {
    args.path_data().relative = args.flag(0);
    return py_none();
}

// No index reverses every subpath.
Reply reverse(CallArgs& args) {
    const std::optional<std::uint64_t> index = args.optional_count(0);
    return done_reply(
        pathdata::reverse_subpaths(args.path_data(), index ? std::optional<std::size_t>(*index) : std::nullopt));
}

Reply change_origin_method(CallArgs& args) {
    return done_reply(pathdata::change_origin(args.path_data(), args.count(0), args.optional_flag(1).value_or(false)));
}

// No profile means "safe" (the service's own default).
Reply optimize(CallArgs& args) { return done_reply(pathdata::optimize_path(args.path_data(), args.optional_text(0))); }

Reply to_cubics_method(CallArgs& args) { return done_reply(pathdata::to_cubics(args.path_data())); }

Reply to_string(CallArgs& args) {
    return py_str(pathdata::write_path_data(args.path_data_view(), args.count(0), args.flag(1)));
}

Reply command_items_json(CallArgs& args) {
    return py_str(json::write_compact(pathdata::command_items_to_json(args.path_data_view().items)));
}

using namespace params;

constexpr FunctionRecord kParse =
    method_record("parse", "parse(path_data)\n--\n\n", Access::Static, parse, {text("path_data")});

constexpr FunctionRecord kApplyOperation =
    method_record("apply_operation", "apply_operation($self, operation, decimals)\n--\n\n", Access::Exclusive,
                  apply_operation_method, {text("operation"), count("decimals").or_none()});

constexpr FunctionRecord kTransform = method_record("transform", "transform($self, matrix)\n--\n\n",
                                                    Access::Exclusive, transform, {numbers("matrix")});

constexpr FunctionRecord kTranslate = method_record("translate", "translate($self, dx, dy)\n--\n\n",
                                                    Access::Exclusive, translate, {number("dx"), number("dy")});

constexpr FunctionRecord kScale = method_record("scale", "scale($self, kx, ky)\n--\n\n", Access::Exclusive,
                                                scale, {number("kx"), number("ky")});

constexpr FunctionRecord kRotate =
    method_record("rotate", "rotate($self, ox, oy, degrees)\n--\n\n", Access::Exclusive, rotate,
                  {number("ox"), number("oy"), number("degrees")});

constexpr FunctionRecord kSetRelative = method_record(
    "set_relative", "set_relative($self, relative)\n--\n\n", Access::Exclusive, set_relative, {flag("relative")});

constexpr FunctionRecord kReverse = method_record("reverse", "reverse($self, item_index)\n--\n\n",
                                                  Access::Exclusive, reverse, {count("item_index").or_none()});

constexpr FunctionRecord kChangeOrigin =
    method_record("change_origin", "change_origin($self, item_index, subpath)\n--\n\n", Access::Exclusive,
                  change_origin_method, {count("item_index"), flag("subpath").or_none()});

constexpr FunctionRecord kOptimize = method_record("optimize", "optimize($self, profile)\n--\n\n",
                                                   Access::Exclusive, optimize, {text("profile").or_none()});

constexpr FunctionRecord kToCubics =
    method_record("to_cubics", "to_cubics($self)\n--\n\n", Access::Exclusive, to_cubics_method);

constexpr FunctionRecord kToString =
    method_record("to_string", "to_string($self, decimals=4, minify=False)\n--\n\n", Access::Shared, to_string,
                  {count("decimals", 4).writer_decimals(), flag("minify", false)});

constexpr FunctionRecord kCommandItemsJson = method_record(
    "command_items_json", "command_items_json($self)\n--\n\n", Access::Shared, command_items_json);

const PyMethodDef kPathDataMethods[] = {
    method_def<kParse>(),        method_def<kApplyOperation>(), method_def<kTransform>(),
    method_def<kTranslate>(),    method_def<kScale>(),          method_def<kRotate>(),
    method_def<kSetRelative>(),  method_def<kReverse>(),        method_def<kChangeOrigin>(),
    method_def<kOptimize>(),     method_def<kToCubics>(),       method_def<kToString>(),
    method_def<kCommandItemsJson>(),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* path_data_method_table() { return kPathDataMethods; }

bool path_data_class_ready() { return kPathDataMethods[0].ml_name != nullptr; }

}  // namespace krelo::module
