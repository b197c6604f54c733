#pragma once
// The parameter kinds' conversions from Python values.
//
// Each returns the converted value, or nullopt with a Python exception set:
//   text     str (subclasses too) -> UTF-8 view; TypeError, UnicodeEncodeError
//   number   PyFloat_AsDouble (float, int, __float__, __index__);
//            TypeError, OverflowError for an int too large for a float
//   count    int or __index__ (never float) -> uint64; TypeError, and
//            OverflowError for a negative value or one above 2**64-1
//   flag     True, False, or a NumPy boolean (through its __bool__); TypeError
//   numbers  any object the interpreter reports as a sequence, or an
//            instance of collections.abc.Sequence, but not a str; each item
//            a number; a failing item raises its own error
//   texts    as numbers, with str items
// The wrong-type messages are "'{type}' object is not an instance of
// '{expected}'" and "'None' is not an instance of '{expected}'".

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "module/call_args.h"
#include "module/parameters.h"
#include "module/py_ref.h"

namespace krelo::module {

// The view stays valid while `value` lives.
std::optional<std::string_view> to_text(PyObject* value);
std::optional<double> to_number(PyObject* value);
std::optional<std::uint64_t> to_count(PyObject* value);
std::optional<bool> to_flag(PyObject* value);
std::optional<std::vector<double>> to_numbers(PyObject* value);
// The item str objects are appended to `keep_alive` so the views stay valid.
std::optional<std::vector<std::string_view>> to_texts(PyObject* value, std::vector<PyRef>& keep_alive);

// Converts `value` by `kind`; false with a Python exception set on failure.
// A kind it does not know is a broken invariant: std::logic_error.
bool convert_by_kind(Kind kind, PyObject* value, ArgValue& out, std::vector<PyRef>& keep_alive);

}  // namespace krelo::module
