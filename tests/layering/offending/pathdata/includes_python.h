#pragma once
// Offends: only src/module includes Python.
#include <Python.h>
