// The module `_krelo`: its entry point, its execution step and the order in
// which its attributes are added.
//
// Functions live in families (function_families.h), each family's .cpp
// holding bodies and records. This file only decides the order: every name
// in kRegistrationOrder that some family provides is added, in that order,
// after `__version__` and `PathData`; a name without a body yet is skipped.
//
// To add a function: write its body and its `function_record` in its
// family's .cpp and put `function_def<kRecord>()` in that family's table.
// Its name is already in kRegistrationOrder, so nothing here changes (a
// function whose name is missing from the list fails the import). To add a
// family: see function_families.h and add its accessor to
// `function_families()` below. The class `PathData` is added as soon as
// path_data_class.cpp has methods.
//
// The module uses multi-phase initialisation with a state per module object
// (module_state.h): every interpreter that imports it runs the execution step
// on a module object of its own and gets its own `PathData` type.

#include <array>
#include <cstring>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "module/function_families.h"
#include "module/module_state.h"
#include "module/path_data_class.h"
#include "module/path_data_object.h"
#include "module/py_ref.h"
#include "module/python_api.h"
#include "module/python_errors.h"
#include "module/to_python.h"

#ifndef KRELO_VERSION
#error "KRELO_VERSION must be defined by the build"
#endif

namespace krelo::module {

namespace {

// The fixed order of the module's functions (and of `__all__` after
// "__version__" and "PathData").
constexpr std::array<std::string_view, 43> kRegistrationOrder = {
    "parse_path_json",
    "path_to_absolute",
    "path_to_relative",
    "transform_path",
    "path_to_cubics",
    "translate_2d",
    "scale_2d",
    "rotate_2d",
    "multiply_matrices",
    "transform_2d",
    "matrix_to_3x3",
    "identity",
    "rect_to_path",
    "line_to_path",
    "circle_to_path",
    "ellipse_to_path",
    "polyline_to_path",
    "polygon_to_path",
    "path_length",
    "path_bbox_json",
    "path_metrics_json",
    "point_at_length_json",
    "svg_metrics_json",
    "builtin_plugins_json",
    "optimize_svg",
    "validate_svg_json",
    "get_svg_info_json",
    "to_plain_svg",
    "sanitize_svg",
    "inline_styles_svg",
    "convert_shapes_svg",
    "flatten_svg",
    "set_viewbox_svg",
    "fit_viewbox_svg",
    "resize_svg",
    "trace_image",
    "trace_png",
    "trace_image_components_json",
    "trace_png_components_json",
    "trace_image_vtracer",
    "centerline_path_data_json",
    "centerline_svg_text",
    "cli_run",
};

// Every family of module functions.
std::array<std::span<const PyMethodDef>, 9> function_families() {
    return {
        path_functions(), matrix_functions(), shape_functions(), svg_functions(), measure_functions(),
        optimizer_functions(), trace_functions(), centerline_functions(), cli_functions(),
    };
}

// The module's `__all__`, created empty when the module has none yet.
PyRef all_list(PyObject* module) {
    PyRef all = PyRef::steal(PyObject_GetAttrString(module, "__all__"));
    if (!all) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return all;
        PyErr_Clear();
        all = PyRef::steal(PyList_New(0));
        if (!all || PyObject_SetAttrString(module, "__all__", all.get()) < 0) return PyRef{};
        return all;
    }
    if (!PyList_Check(all.get())) {
        raise_not_an_instance(all.get(), "list");
        return PyRef{};
    }
    return all;
}

// Appends `name` to `__all__`, then sets the attribute.
bool add_to_module(PyObject* module, PyObject* name, PyObject* value) {
    PyRef all = all_list(module);
    if (!all || PyList_Append(all.get(), name) < 0) return false;
    return PyObject_SetAttr(module, name, value) == 0;
}

bool add_function(PyObject* module, PyObject* module_name, const PyMethodDef& def) {
    // The interpreter never writes through the definition; it only keeps
    // the pointer, and the tables live for the process.
    PyRef function = PyRef::steal(PyCFunction_NewEx(const_cast<PyMethodDef*>(&def), module, module_name));
    if (!function) return false;
    PyRef name = PyRef::steal(PyObject_GetAttrString(function.get(), "__name__"));
    if (!name) return false;
    if (!PyUnicode_Check(name.get())) {
        raise_not_an_instance(name.get(), "str");
        return false;
    }
    return add_to_module(module, name.get(), function.get());
}

const PyMethodDef* find_function(std::string_view name) {
    for (std::span<const PyMethodDef> family : function_families()) {
        for (const PyMethodDef& def : family) {
            if (name == def.ml_name) return &def;
        }
    }
    return nullptr;
}

std::size_t family_function_count() {
    std::size_t count = 0;
    for (std::span<const PyMethodDef> family : function_families()) count += family.size();
    return count;
}

bool initialize_module(PyObject* module, ModuleState& state) {
    PyRef version_name = py_str("__version__");
    PyRef version = py_str(KRELO_VERSION);
    if (!version_name || !version || !add_to_module(module, version_name.get(), version.get())) return false;

    if (path_data_class_ready()) {
        PyRef type = build_path_data_type(module);
        PyRef class_name = py_str("PathData");
        if (!type || !class_name || !add_to_module(module, class_name.get(), type.get())) return false;
        state.path_data_type = type.release();  // the step runs once per module object
    }

    PyRef module_name = PyRef::steal(PyModule_GetNameObject(module));
    if (!module_name) return false;
    std::size_t added = 0;
    for (std::string_view name : kRegistrationOrder) {
        const PyMethodDef* def = find_function(name);
        if (def == nullptr) continue;  // no body yet
        if (!add_function(module, module_name.get(), *def)) return false;
        ++added;
    }
    if (added != family_function_count()) {
        raise_internal_error(state, "a module function is missing from the registration order");
        return false;
    }
    return true;
}

int module_exec_slot(PyObject* module) {
    ModuleState* state = nullptr;
    try {
        if (!PyModule_Check(module)) {
            raise_not_an_instance(module, "module");
            return -1;
        }
        state = module_state(module);
        if (state == nullptr) return -1;
        return initialize_module(module, *state) ? 0 : -1;
    } catch (...) {
        // Before the state is found only the message text can fail (memory).
        if (state != nullptr) {
            raise_from_current_exception(*state);
        } else {
            PyErr_NoMemory();
        }
    }
    return -1;
}

PyModuleDef_Slot kSlots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(&module_exec_slot)},
    {0, nullptr},
};

// The interpreter fills in the header of the definition on first import.
// The definition itself holds no state: that lives in each module object.
PyModuleDef kModuleDef = {
    PyModuleDef_HEAD_INIT,
    "_krelo",
    "",
    static_cast<Py_ssize_t>(sizeof(ModuleState)),
    nullptr,
    kSlots,
    &visit_module_state,
    &clear_module_state,
    &free_module_state,
};

}  // namespace

}  // namespace krelo::module

PyMODINIT_FUNC PyInit__krelo(void) { return PyModuleDef_Init(&krelo::module::kModuleDef); }
