#pragma once
// Binding a call's arguments to a record's parameters, with the
// interpreter-style TypeError messages:
//   "{f} takes from {lo} to {hi} positional arguments but {n} {was|were} given"
//   "{f} takes {hi} positional arguments but {n} {was|were} given"
//   "{f} got an unexpected keyword argument '{k}'"
//   "{f} got multiple values for argument '{p}'"
//   "{f} missing {n} required positional argument(s): 'a', 'b', and 'c'"
// where {f} is "name()" or "PathData.name()".

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "module/function_record.h"
#include "module/py_ref.h"

namespace krelo::module {

// Slot i holds a reference to the object passed for parameter i, or is empty
// when the argument was omitted.
using BoundArgs = std::array<PyRef, kMaxParams>;

// "name()" for module functions, "PathData.name()" for methods.
std::string callable_name(const FunctionRecord& record);

// Places positional arguments in declaration order, then keywords by name.
// Returns false with TypeError set when the call does not fit the record.
bool bind_arguments(const FunctionRecord& record, PyObject* args, PyObject* kwargs, BoundArgs& out);

// The list of missing names as the interpreter writes it: 'a'; 'a' and 'b';
// 'a', 'b', and 'c'.
std::string quoted_name_list(const std::vector<std::string_view>& names);

}  // namespace krelo::module
