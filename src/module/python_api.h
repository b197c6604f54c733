#pragma once
// The one place that includes the interpreter's header. The build defines
// Py_LIMITED_API (the stable ABI of Python 3.11), so only the limited C API is
// visible here; every file of the module includes this header instead of
// <Python.h> so the definitions made before it are the same everywhere.

#define PY_SSIZE_T_CLEAN
#include <Python.h>
