/*
 * Looks up the state of a module object and gives the interpreter the visit, clear and free
 * functions for its two owned references. A call reaches its state from `self`: directly for a
 * module, through the type for a class method, or through the instance's type for other methods.
 */
#include "module/module_state.h"

namespace krelo::module {

ModuleState* module_state(PyObject* module) {
    return static_cast<ModuleState*>(PyModule_GetState(module));
}

ModuleState* module_state_for_call(Access access, PyObject* self) {
    switch (access) {
        case Access::Module: return module_state(self);
        case Access::Static: return static_cast<ModuleState*>(PyType_GetModuleState(reinterpret_cast<PyTypeObject*>(self)));
        case Access::Exclusive:
        case Access::Shared: return static_cast<ModuleState*>(PyType_GetModuleState(Py_TYPE(self)));
    }
    // Reached only when `access` holds a value outside the four named kinds, since every named
    // case returns.
    PyErr_SetString(PyExc_SystemError, "_krelo: unknown access kind");
    return nullptr;
}

int visit_module_state(PyObject* module, visitproc visit, void* arg) {
    // The interpreter may ask before the state exists.
    ModuleState* state = module_state(module);
    if (state == nullptr) return 0;
    Py_VISIT(state->path_data_type);
    Py_VISIT(state->internal_error);
    return 0;
}

int clear_module_state(PyObject* module) {
    ModuleState* state = module_state(module);
    if (state == nullptr) return 0;
    Py_CLEAR(state->path_data_type);
    Py_CLEAR(state->internal_error);
    return 0;
}

// Freeing only drops the two references; the interpreter releases the state's memory itself.
void free_module_state(void* module) { clear_module_state(static_cast<PyObject*>(module)); }

}  // namespace krelo::module
