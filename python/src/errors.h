// The library's failures as the package's exceptions (zuattach/_errors.py): zuattach::error by
// its result code, and std::bad_alloc as E_OUTOFMEMORY, so that every failure of the library
// is a zuattach.Error.
#ifndef ZUATTACH_PYTHON_ERRORS_H
#define ZUATTACH_PYTHON_ERRORS_H

#include <pybind11/pybind11.h>

namespace zuattach::python {

// Adds error_text(code) to the module and translates the exceptions of every function.
void AddErrors(pybind11::module_& module);

}  // namespace zuattach::python

#endif  // ZUATTACH_PYTHON_ERRORS_H
