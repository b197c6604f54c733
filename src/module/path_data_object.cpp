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

}  // namespace

PyRef build_path_data_type(PyObject* module) {
    PyType_Slot slots[] = {
        {Py_tp_dealloc, reinterpret_cast<void*>(&path_data_dealloc)},
        // The interpreter keeps this pointer; the table lives for the process.
        {Py_tp_methods, const_cast<PyMethodDef*>(path_data_method_table())},
        {Py_tp_doc, const_cast<char*>("")},
        {0, nullptr},
    };
    // No Py_TPFLAGS_BASETYPE: an instance's type is always this type, which
    // is how a method finds its module's state.
    PyType_Spec spec = {
        "_krelo.PathData",
        static_cast<int>(sizeof(PathDataObject)),
        0,
        Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION | Py_TPFLAGS_IMMUTABLETYPE,
        slots,
    };
    return PyRef::steal(PyType_FromModuleAndSpec(module, &spec, nullptr));
}

// The value is moved into freshly allocated memory; nothing may throw between
// the allocation and the end of construction, or dealloc would destroy a
// value that was never built.
static_assert(std::is_nothrow_move_constructible_v<pathdata::PathData>);

PyRef create_path_data_object(ModuleState& state, pathdata::PathData&& value) {
    if (state.path_data_type == nullptr) {
        raise_internal_error(state, "the module has no PathData type");
        return PyRef{};
    }
    auto* type = reinterpret_cast<PyTypeObject*>(state.path_data_type);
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
