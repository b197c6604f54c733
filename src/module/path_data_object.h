#pragma once
// The Python `PathData` object: its instance layout, its type object, and
// the access flag that guards it against overlapping calls.
//
// An overlap can only come from re-entrancy: argument conversion runs
// Python code (`__float__`, `__index__`, `__bool__`) that may call back into
// the same object. The flag refuses such a call instead of letting two
// bodies see one value at once.

#include <cstdint>

#include "module/function_record.h"
#include "module/module_state.h"
#include "module/py_ref.h"
#include "module/python_api.h"
#include "pathdata/path_model.h"

namespace krelo::module {

// Instance layout. Invariant: `value` is constructed for the whole life of
// the object (placement-new in create_path_data_object, destroyed in the
// type's dealloc); `access` is 0 when free, n > 0 while n shared accesses
// are held, -1 while exclusive access is held.
struct PathDataObject {
    PyObject_HEAD
    pathdata::PathData value;
    std::int64_t access;
};

// A new type object `_krelo.PathData` belonging to `module` (the execution
// step keeps it in the module's state; each module object has its own).
// Empty with an exception set when it cannot be built. Calling the class
// raises TypeError: instances come only from create_path_data_object (the
// static method `parse`).
PyRef build_path_data_type(PyObject* module);

// A new PathData object of the module's type, owning `value`, with its access
// flag at 0. Empty with an exception set when allocation fails (`value` is
// then dropped) or the module has no such type (any more).
PyRef create_path_data_object(ModuleState& state, pathdata::PathData&& value);

// Holds shared or exclusive access on one object for the scope of a call.
// Invariant: when `object_` is set, this guard owns one access of kind
// `kind_` on it and gives it back when destroyed.
class AccessGuard {
public:
    AccessGuard() = default;
    AccessGuard(const AccessGuard&) = delete;
    AccessGuard& operator=(const AccessGuard&) = delete;
    ~AccessGuard();

    // Takes `kind` (Exclusive or Shared) on `object`. False with RuntimeError
    // set on a conflict: "Already borrowed" (exclusive wanted while any
    // access is held), "Already mutably borrowed" (shared wanted while
    // exclusive access is held).
    bool acquire(PathDataObject& object, Access kind);

private:
    PathDataObject* object_ = nullptr;
    Access kind_ = Access::Shared;
};

}  // namespace krelo::module
