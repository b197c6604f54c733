#include "module/path_data_object.h"

#include <new>
#include <type_traits>
#include <utility>

#include "module/path_data_class.h"
#include "module/python_errors.h"

namespace krelo::module {

namespace {

void path_data_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    reinterpret_cast<PathDataObject*>(self)->value.~PathData();
    auto release = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
    release(self);
    Py_DECREF(reinterpret_cast<PyObject*>(type));  // instances of heap types own their type
}

PyTypeObject* build_path_data_type() {
    PyType_Slot slots[] = {
        {Py_tp_dealloc, reinterpret_cast<void*>(&path_data_dealloc)},
        // The interpreter keeps this pointer; the table lives for the process.
        {Py_tp_methods, const_cast<PyMethodDef*>(path_data_method_table())},
        {Py_tp_doc, const_cast<char*>("")},
        {0, nullptr},
    };
    PyType_Spec spec = {
        "_krelo.PathData",
        static_cast<int>(sizeof(PathDataObject)),
        0,
        Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION | Py_TPFLAGS_IMMUTABLETYPE,
        slots,
    };
    return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&spec));
}

}  // namespace

PyTypeObject* get_path_data_type() {
    // Process-wide, built once under the interpreter lock and never released.
    static PyTypeObject* type = nullptr;
    if (type == nullptr) type = build_path_data_type();
    return type;
}

// The value is moved into freshly allocated memory; nothing may throw between
// the allocation and the end of construction, or dealloc would destroy a
// value that was never built.
static_assert(std::is_nothrow_move_constructible_v<pathdata::PathData>);

PyRef create_path_data_object(pathdata::PathData&& value) {
    PyTypeObject* type = get_path_data_type();
    if (type == nullptr) return PyRef{};
    auto allocate = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
    PyRef object = PyRef::steal(allocate(type, 0));
    if (!object) return object;
    auto* instance = reinterpret_cast<PathDataObject*>(object.get());
    new (&instance->value) pathdata::PathData(std::move(value));
    instance->access = 0;
    return object;
}

AccessGuard::~AccessGuard() {
    if (object_ == nullptr) return;
    if (kind_ == Access::Exclusive) {
        object_->access = 0;
    } else {
        --object_->access;
    }
}

bool AccessGuard::acquire(PathDataObject& object, Access kind) {
    if (kind == Access::Exclusive) {
        if (object.access != 0) {
            raise_error(PyExc_RuntimeError, "Already borrowed");
            return false;
        }
        object.access = -1;
    } else {
        if (object.access < 0) {
            raise_error(PyExc_RuntimeError, "Already mutably borrowed");
            return false;
        }
        ++object.access;
    }
    object_ = &object;
    kind_ = kind;
    return true;
}

}  // namespace krelo::module
