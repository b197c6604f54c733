/*
 * Turns failures in the module into Python exceptions. Each raising function builds a UTF-8
 * message and hands it to raise_error, which decodes it and sets it on the error indicator. The
 * internal-error class is made in the module state the first time it is needed. C++ exceptions are
 * mapped by rethrowing the one being handled.
 */
#include "module/python_errors.h"

#include <exception>
#include <new>
#include <string>

#include "module/py_ref.h"

namespace krelo::module {

namespace {

constexpr std::string_view kGenericInternalError = "internal error in the _krelo module";

// The type name used in messages: the type's `__name__`.
std::string type_name_of(PyObject* value) {
    // PyType_GetName returns a new reference, so it is stolen. If it fails, only the name is lost:
    // the error is cleared and "?" stands in the message.
    PyRef name = PyRef::steal(PyType_GetName(Py_TYPE(value)));
    if (!name) {
        PyErr_Clear();
        return "?";
    }
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name.get(), &size);
    if (text == nullptr) {
        PyErr_Clear();
        return "?";
    }
    return std::string(text, static_cast<std::size_t>(size));
}

}  // namespace

void raise_error(PyObject* type, std::string_view message) {
    // With "replace", invalid bytes become U+FFFD rather than raising, so a message built from
    // arbitrary input still becomes a str.
    PyRef text = PyRef::steal(
        PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace"));
    if (!text) return;  // MemoryError is set
    PyErr_SetObject(type, text.get());
}

void raise_engine_error(const Error& error) { raise_error(PyExc_ValueError, error.message); }

PyObject* internal_error_class(ModuleState& state) {
    // Made once and then reused. If creation fails the field stays null, so the next call tries
    // again.
    if (state.internal_error == nullptr) {
        state.internal_error = PyErr_NewException("_krelo.InternalError", PyExc_BaseException, nullptr);
    }
    return state.internal_error;
}

void raise_internal_error(ModuleState& state, std::string_view message) {
    PyObject* cls = internal_error_class(state);
    if (cls == nullptr) return;  // the creation failure stays set
    raise_error(cls, message.empty() ? kGenericInternalError : message);
}

void raise_not_an_instance(PyObject* value, std::string_view expected) {
    std::string message = "'";
    if (value == Py_None) {
        message.append("None' is not an instance of '");
    } else {
        message.append(type_name_of(value));
        message.append("' object is not an instance of '");
    }
    message.append(expected);
    message.push_back('\'');
    raise_error(PyExc_TypeError, message);
}

void add_note_to_pending_exception(std::string_view note) {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (type == nullptr) return;
    // Normalizing turns `value` into an exception instance, which the add_note method call needs.
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value != nullptr) {
        if (traceback != nullptr) PyException_SetTraceback(value, traceback);
        PyRef text = PyRef::steal(
            PyUnicode_DecodeUTF8(note.data(), static_cast<Py_ssize_t>(note.size()), "replace"));
        PyRef done = text ? PyRef::steal(PyObject_CallMethod(value, "add_note", "O", text.get())) : PyRef{};
        if (!done) PyErr_Clear();  // keep the original exception as it was
    }
    PyErr_Restore(type, value, traceback);
}

void raise_from_current_exception(ModuleState& state) noexcept {
    try {
        // Rethrowing the exception in flight lets the handlers below pick it by type. Outside a
        // catch block, `throw;` calls std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& failure) {
        raise_internal_error(state, failure.what());
    } catch (...) {
        raise_internal_error(state, {});
    }
}

}  // namespace krelo::module
