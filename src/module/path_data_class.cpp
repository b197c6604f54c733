// The methods of the Python class `PathData`.
//
// Each method is one record in the table below, in the class's method
// order, built like a module function (see function_record.h) but with
// `method_record` and an access kind:
//
//   constexpr auto kToStringParams = param_list(params::count("decimals", 4).writer_decimals(),
//                                               params::flag("minify", false));
//   Reply to_string(Args<kToStringParams> args) {
//       const pathdata::PathData& path = args.path_data_view();
//       return py_str(write_path_data(path, args.get<"decimals">(), args.get<"minify">()));
//   }
//   constexpr FunctionRecord kToString = method_record<kToStringParams, to_string>(
//       "to_string", "to_string($self, decimals=4, minify=False)\n--\n\n", Access::Shared);
//
// and its entry `method_def<kToString>()` in kPathDataMethods. The access
// kind is taken on the receiver by the call entry before any argument is
// converted: Static for `parse` (no receiver; build the result with
// create_path_data_object), Exclusive for the methods that change the object
// (read it with `args.path_data()`), Shared for `to_string` and
// `command_items_json` (`args.path_data_view()`). Methods without parameters
// use `kNoParams` and become no-argument methods that the interpreter checks
// itself.
//
// The module registers the class as soon as this table has an entry.

#include <optional>
#include <string_view>

#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/matrix_from_values.h"
#include "module/path_data_class.h"
#include "module/path_data_object.h"
#include "module/to_python.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/command_items_json.h"
#include "pathdata/finite_geometry.h"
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

using namespace params;

constexpr auto kParseParams = param_list(text("path_data"));

Reply parse(Args<kParseParams> args) {
    Result<pathdata::PathData> path = pathdata::parse_path_data(args.get<"path_data">());
    if (!path) return forward(path.error());
    return create_path_data_object(args.module_state(), std::move(*path));
}

constexpr auto kApplyOperationParams = param_list(text("operation"), count("decimals").or_none());

// `decimals` must be passed (None or a count) but changes nothing: no
// operation writes numbers.
Reply apply_operation_method(Args<kApplyOperationParams> args) {
    return done_reply(pathdata::apply_operation(args.path_data(), args.get<"operation">()));
}

constexpr auto kTransformParams = param_list(numbers("matrix"));

// A wrong matrix count is refused before the value is touched.
Reply transform(Args<kTransformParams> args) {
    const Result<pathdata::AffineMatrix> matrix = matrix_from_values(args.get<"matrix">());
    if (!matrix) return forward(matrix.error());
    return done_reply(pathdata::transform_finite_path_data(args.path_data(), *matrix));
}

constexpr auto kTranslateParams = param_list(number("dx"), number("dy"));

Reply translate(Args<kTranslateParams> args) {
    return done_reply(
        pathdata::transform_finite_path_data(args.path_data(), pathdata::translation(args.get<"dx">(), args.get<"dy">())));
}

constexpr auto kScaleParams = param_list(number("kx"), number("ky"));

// Scaling about the origin.
Reply scale(Args<kScaleParams> args) {
    return done_reply(
        pathdata::transform_finite_path_data(args.path_data(), pathdata::scaling(args.get<"kx">(), args.get<"ky">())));
}

constexpr auto kRotateParams = param_list(number("ox"), number("oy"), number("degrees"));

// Rotation by `degrees` about (ox, oy).
Reply rotate(Args<kRotateParams> args) {
    const pathdata::AffineMatrix turn =
        pathdata::rotation_about(args.get<"degrees">(), args.get<"ox">(), args.get<"oy">());
    return done_reply(pathdata::transform_finite_path_data(args.path_data(), turn));
}

constexpr auto kSetRelativeParams = param_list(flag("relative"));

Reply set_relative(Args<kSetRelativeParams> args) {
    args.path_data().relative = args.get<"relative">();
    return py_none();
}

constexpr auto kReverseParams = param_list(count("item_index").or_none());

// No index reverses every subpath.
Reply reverse(Args<kReverseParams> args) {
    const std::optional<std::uint64_t> index = args.get<"item_index">();
    return done_reply(
        pathdata::reverse_subpaths(args.path_data(), index ? std::optional<std::size_t>(*index) : std::nullopt));
}

constexpr auto kChangeOriginParams = param_list(count("item_index"), flag("subpath").or_none());

Reply change_origin_method(Args<kChangeOriginParams> args) {
    return done_reply(pathdata::change_origin(args.path_data(), args.get<"item_index">(),
                                              args.get<"subpath">().value_or(false)));
}

constexpr auto kOptimizeParams = param_list(text("profile").or_none());

// No profile means "safe" (the service's own default).
Reply optimize(Args<kOptimizeParams> args) {
    return done_reply(pathdata::optimize_path(args.path_data(), args.get<"profile">()));
}

Reply to_cubics_method(Args<kNoParams> args) { return done_reply(pathdata::to_cubics(args.path_data())); }

constexpr auto kToStringParams = param_list(count("decimals", 4).writer_decimals(), flag("minify", false));

// A value holding a number that is not finite (read as 1e999, say) is
// refused: the writer would print it as "inf" or "NaN".
Reply to_string(Args<kToStringParams> args) {
    const pathdata::PathData& path = args.path_data_view();
    if (Result<void> finite = pathdata::require_finite_items(path.items); !finite) return forward(finite.error());
    return py_str(pathdata::write_path_data(path, args.get<"decimals">(), args.get<"minify">()));
}

Reply command_items_json(Args<kNoParams> args) {
    return py_str(pathdata::command_items_json(args.path_data_view().items));
}

constexpr FunctionRecord kParse =
    method_record<kParseParams, parse>("parse", "parse(path_data)\n--\n\n", Access::Static);

constexpr FunctionRecord kApplyOperation = method_record<kApplyOperationParams, apply_operation_method>(
    "apply_operation", "apply_operation($self, operation, decimals)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kTransform =
    method_record<kTransformParams, transform>("transform", "transform($self, matrix)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kTranslate =
    method_record<kTranslateParams, translate>("translate", "translate($self, dx, dy)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kScale =
    method_record<kScaleParams, scale>("scale", "scale($self, kx, ky)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kRotate =
    method_record<kRotateParams, rotate>("rotate", "rotate($self, ox, oy, degrees)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kSetRelative = method_record<kSetRelativeParams, set_relative>(
    "set_relative", "set_relative($self, relative)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kReverse =
    method_record<kReverseParams, reverse>("reverse", "reverse($self, item_index)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kChangeOrigin = method_record<kChangeOriginParams, change_origin_method>(
    "change_origin", "change_origin($self, item_index, subpath)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kOptimize =
    method_record<kOptimizeParams, optimize>("optimize", "optimize($self, profile)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kToCubics =
    method_record<kNoParams, to_cubics_method>("to_cubics", "to_cubics($self)\n--\n\n", Access::Exclusive);

constexpr FunctionRecord kToString = method_record<kToStringParams, to_string>(
    "to_string", "to_string($self, decimals=4, minify=False)\n--\n\n", Access::Shared);

constexpr FunctionRecord kCommandItemsJson = method_record<kNoParams, command_items_json>(
    "command_items_json", "command_items_json($self)\n--\n\n", Access::Shared);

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
