#include "module/py_text_builder.h"

#include "module/to_python.h"

namespace krelo::module {

void PyTextBuilder::append(std::string_view piece) {
    if (failed_ || piece.empty()) return;
    PyRef part = py_str(piece);
    if (!part) {
        failed_ = true;
        result_.reset();
        return;
    }
    if (!result_) {
        result_ = std::move(part);
        return;
    }
    // PyUnicode_Append takes over the reference to the left text and gives
    // back the joined one (resized in place when it was the only reference),
    // or null with an exception set.
    PyObject* joined = result_.release();
    PyUnicode_Append(&joined, part.get());
    result_ = PyRef::steal(joined);
    if (!result_) failed_ = true;
}

PyRef PyTextBuilder::finish() {
    if (failed_) return PyRef{};
    if (!result_) return py_str("");
    return std::move(result_);
}

}  // namespace krelo::module
