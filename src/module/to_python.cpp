/*
 * Wraps native values as new Python references held in PyRef; a failing builder returns an empty
 * PyRef with the exception set. The list and tuple builders fill fresh containers by releasing
 * each item's reference into its slot.
 */
#include "module/to_python.h"

namespace krelo::module {

PyRef py_str(std::string_view utf8) {
    // A null error handler means strict decoding: bytes that are not UTF-8 raise
    // UnicodeDecodeError.
    return PyRef::steal(PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), nullptr));
}

PyRef py_float(double value) { return PyRef::steal(PyFloat_FromDouble(value)); }

PyRef py_int(std::int64_t value) { return PyRef::steal(PyLong_FromLongLong(value)); }

PyRef py_none() { return PyRef::borrow(Py_None); }

PyRef py_float_list(std::span<const double> values) {
    PyRef list = PyRef::steal(PyList_New(static_cast<Py_ssize_t>(values.size())));
    if (!list) return list;
    for (std::size_t i = 0; i < values.size(); ++i) {
        PyRef item = py_float(values[i]);
        if (!item) return item;
        // PyList_SetItem steals the item, also when it fails.
        if (PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item.release()) < 0) return PyRef{};
    }
    return list;
}

PyRef py_matrix(const pathdata::AffineMatrix& m) {
    const double values[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    return py_float_list(values);
}

PyRef py_tuple(std::span<PyRef> items) {
    for (const PyRef& item : items) {
        // An empty item means its builder already set the exception, so the tuple is never made
        // and nothing more is raised.
        if (!item) return PyRef{};
    }
    PyRef tuple = PyRef::steal(PyTuple_New(static_cast<Py_ssize_t>(items.size())));
    if (!tuple) return tuple;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (PyTuple_SetItem(tuple.get(), static_cast<Py_ssize_t>(i), items[i].release()) < 0) return PyRef{};
    }
    return tuple;
}

Reply text_reply(const Result<std::string>& result) {
    if (!result) return forward(result.error());
    return py_str(*result);
}

}  // namespace krelo::module
