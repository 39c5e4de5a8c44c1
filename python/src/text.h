// Texts and tags between Python and the library. The library's texts are bytes; in Python they
// are str: the bytes read as UTF-8, each byte that is not part of valid UTF-8 kept as a lone
// surrogate (the error handler "surrogateescape", as os.fsdecode reads file names), so that
// every byte comes back when the str is handed in again.
#ifndef ZUATTACH_PYTHON_TEXT_H
#define ZUATTACH_PYTHON_TEXT_H

#include <pybind11/pybind11.h>

#include <zuattach/zuattach.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zuattach::python {

namespace py = pybind11;

// The bytes of a text handed in: a str encoded as above, or the bytes of a bytes-like object.
// TypeError for anything else.
std::string BytesOf(py::handle text);

// The str of bytes the library handed out.
py::str TextOf(std::string_view bytes);

// None, or the str of a value.
py::object OptionalTextOf(const std::optional<std::string>& bytes);

// The tags of a dict of str to str, as the package's mappings keep them.
Tags TagsOf(py::handle tags);

// A dict of the tags, in the library's order.
py::dict DictOf(const Tags& tags);

// The list of a dict of list tags and a sequence of dicts of record tags.
AttachmentList ListOf(py::handle tags, py::handle records);

// (list tags, [record tags, ...]) of a list, the form ListOf() reads.
py::tuple TupleOf(const AttachmentList& list);

}  // namespace zuattach::python

#endif  // ZUATTACH_PYTHON_TEXT_H
