#pragma once
// Raising Python exceptions from the module, and the internal-error class.
//
// Every function here sets the interpreter's error indicator (or, when even
// that fails, leaves the failure's own exception set); none throws.

#include <string_view>

#include "base/result.h"
#include "module/module_state.h"
#include "module/python_api.h"

namespace krelo::module {

// Raises `type` with `message` (UTF-8; invalid bytes are replaced so the
// error always gets through) as its single argument.
void raise_error(PyObject* type, std::string_view message);

// An engine error: ValueError carrying exactly its message, whatever its kind.
void raise_engine_error(const Error& error);

// The exception for a broken invariant inside the module: derived directly
// from BaseException (so `except Exception` does not swallow it), named
// `_krelo.InternalError`, created in `state` on first need (one class per
// module object, so per interpreter). Null with an exception set when it
// cannot be created.
PyObject* internal_error_class(ModuleState& state);

// Raises the internal-error exception of `state` with `message`, or a fixed
// generic text when `message` is empty.
void raise_internal_error(ModuleState& state, std::string_view message);

// Raises the Python form of the C++ exception being handled: MemoryError for
// std::bad_alloc, the internal-error exception of `state` otherwise. Call it
// only inside a catch block; it never lets an exception escape.
void raise_from_current_exception(ModuleState& state) noexcept;

// "'int' object is not an instance of 'str'", or "'None' is not an instance
// of 'str'" for None, as TypeError.
void raise_not_an_instance(PyObject* value, std::string_view expected);

// Adds `note` to the pending exception through its `add_note` method (3.11
// has no C call for notes). The pending exception is kept unchanged when the
// note cannot be added.
void add_note_to_pending_exception(std::string_view note);

}  // namespace krelo::module
