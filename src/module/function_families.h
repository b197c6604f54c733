#pragma once
// The families of module functions. Each family's .cpp holds its bodies and
// records and hands out the PyMethodDef of every function that has a body;
// module.cpp registers them in the fixed registration order.
//
// To add a family: create <family>_functions.cpp defining one accessor
// below, declare it here, and add it to `function_families()` in module.cpp.

#include <span>

#include "module/python_api.h"

namespace krelo::module {

std::span<const PyMethodDef> path_functions();    // path_functions.cpp
std::span<const PyMethodDef> matrix_functions();  // matrix_functions.cpp
std::span<const PyMethodDef> shape_functions();   // shape_functions.cpp
std::span<const PyMethodDef> svg_functions();     // svg_functions.cpp
std::span<const PyMethodDef> measure_functions(); // measure_functions.cpp
std::span<const PyMethodDef> optimizer_functions();  // optimizer_functions.cpp
std::span<const PyMethodDef> trace_functions();   // trace_functions.cpp
std::span<const PyMethodDef> centerline_functions();  // centerline_functions.cpp
std::span<const PyMethodDef> cli_functions();     // cli_functions.cpp

}  // namespace krelo::module
