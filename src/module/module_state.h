#pragma once
// The state of one `_krelo` module object.
//
// Every interpreter that imports the module gets a module object of its own,
// and with it its own `PathData` type object and its own internal-error
// class: objects of one interpreter are never handed to another. So nothing
// here is process-wide; the interpreter allocates a ModuleState (zeroed) with
// each module object and the module's definition points to the functions
// below to visit, clear and free it.
//
// A call finds its state from what the interpreter passes as `self`: the
// module for module functions, the class for `parse` (registered as a class
// method for this, see call_entry.h), an instance for the other methods. The
// class is made with its module, so it knows it; it cannot be subclassed, so
// an instance's type is always it.

#include "module/function_record.h"
#include "module/python_api.h"

namespace krelo::module {

// Invariant: each member is null or owns one reference. `path_data_type` is
// set by the module's execution step (while the class has methods);
// `internal_error` is made the first time an internal failure is raised.
// Both are null again after the interpreter has cleared the module.
struct ModuleState {
    PyObject* path_data_type;
    PyObject* internal_error;
};

// The state of a module object made from the module's definition. Null with
// an exception set for any other object.
ModuleState* module_state(PyObject* module);

// The state behind a call of a function or method whose record has `access`,
// given the `self` the interpreter passed. Null with an exception set when
// `self` does not lead to the module.
ModuleState* module_state_for_call(Access access, PyObject* self);

// The definition's m_traverse, m_clear and m_free.
int visit_module_state(PyObject* module, visitproc visit, void* arg);
int clear_module_state(PyObject* module);
void free_module_state(void* module);

}  // namespace krelo::module
