// A scanned message as the package's Python modules make their values of it.
#ifndef ZUATTACH_PYTHON_SCAN_TUPLES_H
#define ZUATTACH_PYTHON_SCAN_TUPLES_H

#include <pybind11/pybind11.h>

#include <zuattach/zuattach.hpp>

namespace zuattach::python {

// (message_id, subject, list tags, [attachment, ...], [(part, defect), ...], [part, ...]), the
// fields of zuattach.Message, zuattach.Attachment, zuattach.Defect and zuattach.Part.
pybind11::tuple MessageTuple(const Message& message);

}  // namespace zuattach::python

#endif  // ZUATTACH_PYTHON_SCAN_TUPLES_H
