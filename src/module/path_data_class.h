#pragma once
// The method table of the Python class `PathData` (bodies in
// path_data_class.cpp).

#include "module/python_api.h"

namespace krelo::module {

// The class's methods in table order, ended by a sentinel entry (all zero).
// Lives for the life of the process (the type object points to it).
const PyMethodDef* path_data_method_table();

// True once the class has methods; only then does the module register
// `PathData` (a class is registered when its body exists).
bool path_data_class_ready();

}  // namespace krelo::module
