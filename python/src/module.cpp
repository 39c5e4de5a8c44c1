// The compiled part of the package zuattach, over the modern C++ interface: the package's
// Python modules (python/zuattach/) make its classes and call these functions with plain
// dicts, lists and texts.
#include <pybind11/pybind11.h>

#include <zuattach/zuattach.hpp>

#include <string>

#include "errors.h"
#include "module_parts.h"

PYBIND11_MODULE(_core, module) {
    module.doc() = "The library behind the package zuattach; use the package, not this module.";
    module.attr("version") = std::string(zuattach::version());
    zuattach::python::AddErrors(module);
    zuattach::python::AddScanFunctions(module);
    zuattach::python::AddFormFunctions(module);
}
