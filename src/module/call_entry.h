#pragma once
// The call entry: the one path every Python call of the module takes.
//
//   1. bind positional and keyword arguments to the record's parameters
//      (TypeError on a mismatch, with the interpreter-style messages);
//   2. for an instance method, take shared or exclusive access on the
//      receiver (RuntimeError on a conflict); released on every path;
//   3. convert the parameters in order (the first failure is raised with the
//      note "while processing '<name>'"; nothing later is converted);
//   4. refuse counts above pathdata::kMaxWriterCount where the record says so;
//   5. run the body and map its Reply (see function_record.h).
// No C++ exception leaves the entry.
//
// `function_def<R>()` and `method_def<R>()` make the interpreter's
// PyMethodDef for a record R with static storage (a `constexpr
// FunctionRecord` at namespace scope): the template gives each record its
// own C entry point, so no per-call lookup is needed. They also check at
// compile time that R's text signature agrees with its parameters.

#include "module/function_record.h"
#include "module/python_api.h"

namespace krelo::module {

// Runs one call of `record`. `self` is what the interpreter passes: the
// module for module functions, the class for `parse`, the PathData
// instance (the receiver) for instance methods; the module's state is found
// through it. `args` (a tuple) and `kwargs` (a dict) may be null. Returns a
// new reference, or null with a Python exception set.
PyObject* call_entry(const FunctionRecord& record, PyObject* self, PyObject* args, PyObject* kwargs) noexcept;

namespace detail {

template <const FunctionRecord& R>
PyObject* entry_with_keywords(PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
    return call_entry(R, self, args, kwargs);
}

template <const FunctionRecord& R>
PyObject* entry_without_arguments(PyObject* self, PyObject* /*unused*/) noexcept {
    return call_entry(R, self, nullptr, nullptr);
}

// A method without receiver (`parse`) is registered as a class method, not a
// static one: the interpreter passes a static method no `self` at all, and the
// class is how the call finds its module's state. Callers see no difference:
// it is called on the class or on an instance alike.
template <const FunctionRecord& R>
PyMethodDef method_def_for() {
    static_assert(signature_matches(R), "the text signature does not match the parameters");
    if constexpr (R.param_count == 0) {
        // The interpreter itself refuses any argument.
        return PyMethodDef{R.name,
                           reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&entry_without_arguments<R>)),
                           METH_NOARGS | (R.access == Access::Static ? METH_CLASS : 0), R.signature};
    } else {
        return PyMethodDef{R.name,
                           reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&entry_with_keywords<R>)),
                           METH_VARARGS | METH_KEYWORDS | (R.access == Access::Static ? METH_CLASS : 0),
                           R.signature};
    }
}

}  // namespace detail

// The PyMethodDef of a module function record.
template <const FunctionRecord& R>
PyMethodDef function_def() {
    static_assert(R.access == Access::Module, "use method_def for PathData methods");
    return detail::method_def_for<R>();
}

// The PyMethodDef of a PathData method record (static or instance method).
template <const FunctionRecord& R>
PyMethodDef method_def() {
    static_assert(R.access != Access::Module, "use function_def for module functions");
    return detail::method_def_for<R>();
}

}  // namespace krelo::module
