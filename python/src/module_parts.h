// The functions of the module zuattach._core, by area. Each converts its arguments with the
// GIL held, calls the library without it, so that other threads run meanwhile, and converts
// the result with it again.
#ifndef ZUATTACH_PYTHON_MODULE_PARTS_H
#define ZUATTACH_PYTHON_MODULE_PARTS_H

#include <pybind11/pybind11.h>

namespace zuattach::python {

// scan, read_content, read_content_pieces, make_local_name.
void AddScanFunctions(pybind11::module_& module);

// The text forms, validation, the Format operations, truncation, the tag string, merge, the
// lookups, the conversions, and the size and date of a record.
void AddFormFunctions(pybind11::module_& module);

}  // namespace zuattach::python

#endif  // ZUATTACH_PYTHON_MODULE_PARTS_H
