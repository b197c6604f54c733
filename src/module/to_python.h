#pragma once
// Builders of the Python objects that bodies return.
//
// Each returns a new reference, or an empty PyRef with a Python exception
// (MemoryError, or UnicodeDecodeError for text that is not UTF-8) set; a
// body can return the PyRef as its Reply either way.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "module/function_record.h"
#include "module/py_ref.h"
#include "pathdata/path_model.h"

namespace krelo::module {

PyRef py_str(std::string_view utf8);
PyRef py_float(double value);
PyRef py_int(std::int64_t value);
PyRef py_none();
PyRef py_float_list(std::span<const double> values);
// [a, b, c, d, e, f] as six floats.
PyRef py_matrix(const pathdata::AffineMatrix& m);
// A tuple taking over the given references; empty when any is empty.
PyRef py_tuple(std::span<PyRef> items);

// The common body tail: an engine text result as str, its error as ValueError.
Reply text_reply(const Result<std::string>& result);

}  // namespace krelo::module
