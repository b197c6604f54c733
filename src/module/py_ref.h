#pragma once
// PyRef: an owned reference to a Python object.
//
// Invariant: a PyRef either is empty or owns exactly one reference to the
// object it points to, and gives it back when destroyed. It is move-only, so
// a reference is never released twice. Destruction may run Python code (a
// `__del__`), which is fine: the module always holds the interpreter lock.

#include <utility>

#include "module/python_api.h"

namespace krelo::module {

class PyRef {
public:
    PyRef() = default;

    // Takes over a new reference, as returned by most C API calls; `object`
    // may be null (the call failed and set a Python exception).
    static PyRef steal(PyObject* object) { return PyRef(object); }

    // Adds a reference to a borrowed object.
    static PyRef borrow(PyObject* object) {
        Py_XINCREF(object);
        return PyRef(object);
    }

    PyRef(PyRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    PyRef& operator=(PyRef&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    ~PyRef() { reset(); }

    PyObject* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Hands the reference to the caller (for C API calls that steal one, or
    // for returning a result to the interpreter).
    PyObject* release() { return std::exchange(object_, nullptr); }

    void reset() { Py_XDECREF(std::exchange(object_, nullptr)); }

private:
    explicit PyRef(PyObject* object) : object_(object) {}
    PyObject* object_ = nullptr;
};

}  // namespace krelo::module
