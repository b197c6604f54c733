/*
 * Binds the positional and keyword arguments of a Python call to the parameter slots of a
 * FunctionRecord, with TypeError messages in the style of CPython's own. bind_arguments fills the
 * slots in order from the positional tuple, then from the keyword dict, then checks that every
 * required parameter got a value. Each failure raises a Python exception and returns false, so a
 * caller only needs to propagate false. Slots hold borrowed references to the caller's objects.
 */
#include "module/argument_binding.h"

#include "module/python_errors.h"

namespace krelo::module {

namespace {

std::string quoted(std::string_view name) {
    std::string text = "'";
    text.append(name);
    text += "'";
    return text;
}

void raise_too_many_positional(const FunctionRecord& record, std::size_t given) {
    std::string message = callable_name(record) + " takes ";
    // The "from ... to" wording appears only when some parameters are optional. With required 1,
    // params 3 and 4 given, the message reads "f() takes from 1 to 3 positional arguments but 4
    // were given".
    if (record.required_count != record.param_count) {
        message += "from " + std::to_string(record.required_count) + " to ";
    }
    message += std::to_string(record.param_count) + " positional arguments but " + std::to_string(given) +
               (given == 1 ? " was" : " were") + " given";
    raise_error(PyExc_TypeError, message);
}

// The parameter named `name`, or param_count when there is none.
std::size_t find_parameter(const FunctionRecord& record, std::string_view name) {
    std::size_t i = 0;
    while (i < record.param_count && name != record.params[i].name) ++i;
    return i;
}

bool bind_keywords(const FunctionRecord& record, PyObject* kwargs, BoundArgs& out) {
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    // PyDict_Next yields borrowed keys and values, so nothing here needs releasing.
    while (PyDict_Next(kwargs, &position, &key, &value)) {
        if (!PyUnicode_Check(key)) {
            raise_error(PyExc_TypeError, callable_name(record) + " keywords must be strings");
            return false;
        }
        Py_ssize_t size = 0;
        const char* data = PyUnicode_AsUTF8AndSize(key, &size);
        // A failed UTF-8 conversion leaves its own Python error set, so nothing more is raised.
        if (data == nullptr) return false;
        const std::string_view name(data, static_cast<std::size_t>(size));
        const std::size_t i = find_parameter(record, name);
        if (i == record.param_count) {
            raise_error(PyExc_TypeError,
                        callable_name(record) + " got an unexpected keyword argument " + quoted(name));
            return false;
        }
        // Dict keys are unique, so a slot that is already filled can only have come from a
        // positional argument.
        if (out[i]) {
            raise_error(PyExc_TypeError,
                        callable_name(record) + " got multiple values for argument " + quoted(name));
            return false;
        }
        out[i] = PyRef::borrow(value);
    }
    return true;
}

bool check_required_given(const FunctionRecord& record, const BoundArgs& out) {
    std::vector<std::string_view> missing;
    // The required parameters are taken to be the first `required_count` slots.
    for (std::size_t i = 0; i < record.required_count; ++i) {
        if (!out[i]) missing.emplace_back(record.params[i].name);
    }
    if (missing.empty()) return true;
    raise_error(PyExc_TypeError, callable_name(record) + " missing " + std::to_string(missing.size()) +
                                     " required positional " + (missing.size() == 1 ? "argument" : "arguments") +
                                     ": " + quoted_name_list(missing));
    return false;
}

}  // namespace

std::string callable_name(const FunctionRecord& record) {
    std::string name;
    if (record.class_name != nullptr) {
        name = record.class_name;
        name += '.';
    }
    name += record.name;
    name += "()";
    return name;
}

std::string quoted_name_list(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // The comma appears only for three or more names: "'a' and 'b'", but "'a', 'b', and
            // 'c'".
            if (names.size() > 2) text += ',';
            text += i + 1 == names.size() ? " and " : " ";
        }
        text += quoted(names[i]);
    }
    return text;
}

bool bind_arguments(const FunctionRecord& record, PyObject* args, PyObject* kwargs, BoundArgs& out) {
    const Py_ssize_t given = args != nullptr ? PyTuple_Size(args) : 0;
    // PyTuple_Size returns -1 with an error already set when `args` is not a tuple.
    if (given < 0) return false;
    if (static_cast<std::size_t>(given) > record.param_count) {
        raise_too_many_positional(record, static_cast<std::size_t>(given));
        return false;
    }
    for (Py_ssize_t i = 0; i < given; ++i) {
        // PyTuple_GetItem returns a borrowed reference, which is kept borrowed in the slot.
        out[static_cast<std::size_t>(i)] = PyRef::borrow(PyTuple_GetItem(args, i));
    }
    if (kwargs != nullptr && !bind_keywords(record, kwargs, out)) return false;
    // Checked last, so a required parameter passed by keyword counts as given.
    return check_required_given(record, out);
}

}  // namespace krelo::module
