#include "errors.h"

#include <zuattach/zuattach.hpp>

#include <cstdint>
#include <exception>
#include <new>

namespace zuattach::python {
namespace {

namespace py = pybind11;

// Sets the Python error of `result`, made by the package from its code.
void Raise(zu_result result) {
    const py::object error = py::module_::import("zuattach._errors")
                                 .attr("error_of")(static_cast<std::uint32_t>(result));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
}

}  // namespace

void AddErrors(py::module_& module) {
    module.def(
        "error_text",
        [](std::uint32_t code) -> py::object {
            const auto result = static_cast<zu_result>(code);
            const char* name = zu_result_name(result);
            const char* sentence = zu_result_message(result);
            if (name == nullptr || sentence == nullptr) {
                return py::none();
            }
            return py::make_tuple(name, sentence);
        },
        py::arg("code"),
        "The name and the sentence of a result code of the library, or None for another code.");
    // A translator that fails hands its own exception to the next one: an error_already_set
    // of the import, say, is raised as it is.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const zuattach::error& error) {
            Raise(error.result());
        } catch (const std::bad_alloc&) {
            Raise(ZU_E_OUTOFMEMORY);
        }
    });
}

}  // namespace zuattach::python
