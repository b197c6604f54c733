/*
 * Converts Python argument objects to the C++ value of each parameter kind; every converter
 * returns nullopt with a Python exception set on failure. convert_by_kind dispatches on the kind,
 * and store moves a success into the ArgValue variant. Both sequence kinds share for_each_item,
 * which refuses str and converts the items in iteration order up to the first failure. Texts also
 * hand each item str to keep_alive so its UTF-8 view stays valid.
 */
#include "module/conversions.h"

#include <stdexcept>
#include <string_view>

#include "module/python_errors.h"

namespace krelo::module {

namespace {

// A NumPy boolean (numpy.bool_, named numpy.bool in NumPy 2), recognised by
// its type's module and name so that NumPy need not be imported.
bool is_numpy_bool(PyObject* value) {
    PyTypeObject* type = Py_TYPE(value);
    // Lookup failures are cleared and count as "not a NumPy bool", so such a value gets the
    // ordinary bool TypeError from to_flag.
    PyRef module = PyRef::steal(PyObject_GetAttrString(reinterpret_cast<PyObject*>(type), "__module__"));
    PyRef name = PyRef::steal(PyType_GetName(type));
    if (!module || !name || !PyUnicode_Check(module.get())) {
        PyErr_Clear();
        return false;
    }
    return PyUnicode_CompareWithASCIIString(module.get(), "numpy") == 0 &&
           (PyUnicode_CompareWithASCIIString(name.get(), "bool_") == 0 ||
            PyUnicode_CompareWithASCIIString(name.get(), "bool") == 0);
}

// An object the interpreter reports as a sequence, or an instance of
// collections.abc.Sequence. A failed lookup counts as "not a sequence".
bool is_sequence(PyObject* value) {
    // The fast interpreter check comes first. The collections.abc import and isinstance run only
    // when it fails, and any error there is cleared, leaving the caller to raise the
    // not-a-Sequence TypeError.
    if (PySequence_Check(value)) return true;
    PyRef abc = PyRef::steal(PyImport_ImportModule("collections.abc"));
    PyRef sequence = abc ? PyRef::steal(PyObject_GetAttrString(abc.get(), "Sequence")) : PyRef{};
    const int is_instance = sequence ? PyObject_IsInstance(value, sequence.get()) : -1;
    if (is_instance < 0) PyErr_Clear();
    return is_instance == 1;
}

// Checks that `value` is a sequence but not a str, and walks its items in
// order through `convert_item`; false with an exception set on failure.
template <class ConvertItem>
bool for_each_item(PyObject* value, const char* str_refusal, ConvertItem convert_item) {
    if (PyUnicode_Check(value)) {
        raise_error(PyExc_TypeError, str_refusal);
        return false;
    }
    if (!is_sequence(value)) {
        raise_not_an_instance(value, "Sequence");
        return false;
    }
    PyRef iterator = PyRef::steal(PyObject_GetIter(value));
    if (!iterator) return false;
    // PyIter_Next returns null both at the end and on error, so the final PyErr_Occurred tells the
    // two apart.
    while (PyRef item = PyRef::steal(PyIter_Next(iterator.get()))) {
        if (!convert_item(std::move(item))) return false;
    }
    return PyErr_Occurred() == nullptr;
}

template <class T>
bool store(std::optional<T> value, ArgValue& out) {
    if (!value) return false;
    out = std::move(*value);
    return true;
}

}  // namespace

std::optional<std::string_view> to_text(PyObject* value) {
    if (!PyUnicode_Check(value)) {
        raise_not_an_instance(value, "str");
        return std::nullopt;
    }
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(value, &size);
    if (data == nullptr) return std::nullopt;  // UnicodeEncodeError (lone surrogates)
    return std::string_view(data, static_cast<std::size_t>(size));
}

std::optional<double> to_number(PyObject* value) {
    const double number = PyFloat_AsDouble(value);
    // -1.0 is a valid number as well as the error mark, so only an exception set alongside it
    // means failure.
    if (number == -1.0 && PyErr_Occurred()) return std::nullopt;
    return number;
}

std::optional<std::uint64_t> to_count(PyObject* value) {
    // PyNumber_Index refuses a float with TypeError, so 2.0 is not a count, while True gives 1.
    PyRef index = PyRef::steal(PyNumber_Index(value));
    if (!index) return std::nullopt;
    const unsigned long long count = PyLong_AsUnsignedLongLong(index.get());
    // Same sentinel rule: the error mark equals 2**64-1, a valid count, so only a pending
    // exception marks failure.
    if (count == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return std::nullopt;
    return static_cast<std::uint64_t>(count);
}

std::optional<bool> to_flag(PyObject* value) {
    // Identity checks: only the two bool singletons pass here, so the ints 1 and 0 are refused.
    if (value == Py_True) return true;
    if (value == Py_False) return false;
    if (is_numpy_bool(value)) {
        // The NumPy type's nb_bool gives the value's truth; a negative result means it has already
        // set an exception.
        auto nb_bool = reinterpret_cast<inquiry>(PyType_GetSlot(Py_TYPE(value), Py_nb_bool));
        if (nb_bool != nullptr) {
            const int truth = nb_bool(value);
            if (truth < 0) return std::nullopt;
            return truth != 0;
        }
    }
    raise_not_an_instance(value, "bool");
    return std::nullopt;
}

std::optional<std::vector<double>> to_numbers(PyObject* value) {
    std::vector<double> numbers;
    // Items go through to_number, so [1, 2.5, True] gives 1.0, 2.5, 1.0, and a failing item leaves
    // its own exception.
    const bool ok = for_each_item(value, "a str is not taken as a sequence of numbers", [&](PyRef item) {
        const std::optional<double> number = to_number(item.get());
        if (!number) return false;
        numbers.push_back(*number);
        return true;
    });
    if (!ok) return std::nullopt;
    return numbers;
}

std::optional<std::vector<std::string_view>> to_texts(PyObject* value, std::vector<PyRef>& keep_alive) {
    std::vector<std::string_view> texts;
    const bool ok = for_each_item(value, "a str is not taken as a sequence of texts", [&](PyRef item) {
        const std::optional<std::string_view> text = to_text(item.get());
        if (!text) return false;
        texts.push_back(*text);
        // The item reference is kept, not just its view, because the view is valid only while the
        // str object lives.
        keep_alive.push_back(std::move(item));
        return true;
    });
    if (!ok) return std::nullopt;
    return texts;
}

bool convert_by_kind(Kind kind, PyObject* value, ArgValue& out, std::vector<PyRef>& keep_alive) {
    switch (kind) {
        case Kind::Text: return store(to_text(value), out);
        case Kind::Number: return store(to_number(value), out);
        case Kind::Count: return store(to_count(value), out);
        case Kind::Flag: return store(to_flag(value), out);
        case Kind::Numbers: return store(to_numbers(value), out);
        case Kind::Texts: return store(to_texts(value, keep_alive), out);
    }
    // Reached only for a Kind value outside the enumerators, since every case above returns.
    throw std::logic_error("unknown parameter kind");  // the call entry raises it
}

}  // namespace krelo::module
