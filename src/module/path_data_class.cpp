// The methods of the Python class `PathData`.
//
// Each method is one record in the table below, in the class's method
// order, built with `method_record` (function_record.h):
//
//   Reply to_string(CallArgs& args) {
//       const krelo::PathData& path = args.path_data_view();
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

#include "module/call_args.h"
#include "module/call_entry.h"
#include "module/path_data_class.h"
#include "module/path_data_object.h"
#include "module/to_python.h"

namespace krelo::module {

namespace {

const PyMethodDef kPathDataMethods[] = {
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* path_data_method_table() { return kPathDataMethods; }

bool path_data_class_ready() { return kPathDataMethods[0].ml_name != nullptr; }

}  // namespace krelo::module
