/*
 * Converts texts, tags and attachment lists between Python objects and the library's types.
 * BytesOf() and TextOf() are inverse to each other for what the library hands out, and the
 * functions for dicts, lists and tuples are built on them. Everything here touches Python objects,
 * so callers must hold the GIL.
 */
#include "text.h"

#include <utility>
#include <vector>

#include "byte_view.h"

namespace zuattach::python {

std::string BytesOf(py::handle text) {
    if (PyUnicode_Check(text.ptr())) {
        Py_ssize_t size = 0;
        // The common case, without an intermediate object. It fails for a str with lone
        // surrogates, which strict UTF-8 cannot encode.
        if (const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size)) {
            return std::string(utf8, static_cast<std::size_t>(size));
        }
        // Lone surrogates: the bytes that were not UTF-8 when the text was read.
        PyErr_Clear();
        // Turns each escaped byte back: the single byte 0xE9 was read as U+DCE9 and becomes 0xE9
        // again. A surrogate outside U+DC80 to U+DCFF stands for no byte, so encoding fails and
        // the Python error is passed on.
        const py::object encoded = py::reinterpret_steal<py::object>(
            PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape"));
        if (!encoded) {
            throw py::error_already_set();
        }
        // Built with an explicit size, so zero bytes inside the text are kept.
        return std::string(PyBytes_AS_STRING(encoded.ptr()),
                           static_cast<std::size_t>(PyBytes_GET_SIZE(encoded.ptr())));
    }
    if (PyObject_CheckBuffer(text.ptr())) {
        const ByteView bytes(text);
        return std::string(bytes.View());
    }
    throw py::type_error(std::string("a text must be str or a bytes-like object, not '") +
                         Py_TYPE(text.ptr())->tp_name + "'");
}

py::str TextOf(std::string_view bytes) {
    PyObject* text = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                          "surrogateescape");
    if (text == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(text);
}

py::object OptionalTextOf(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return py::none();
    }
    return TextOf(*bytes);
}

// Accepts only a dict, or an instance of a subclass. Keys and values go through BytesOf(), so
// bytes are accepted beside str; where "a" and b"a" are both keys, they give the same name and the
// later one wins.
Tags TagsOf(py::handle tags) {
    if (!PyDict_Check(tags.ptr())) {
        throw py::type_error("tags must be a dict of str to str");
    }
    Tags out;
    for (const auto& [name, value] : py::reinterpret_borrow<py::dict>(tags)) {
        out.insert_or_assign(BytesOf(name), BytesOf(value));
    }
    return out;
}

py::dict DictOf(const Tags& tags) {
    py::dict out;
    for (const auto& [name, value] : tags) {
        out[TextOf(name)] = TextOf(value);
    }
    return out;
}

// Takes any iterable of dicts for the records and keeps their order. An element that is not a dict
// raises TypeError through TagsOf().
AttachmentList ListOf(py::handle tags, py::handle records) {
    std::vector<Record> values;
    for (const py::handle record : records) {
        values.emplace_back(TagsOf(record));
    }
    return AttachmentList(TagsOf(tags), std::move(values));
}

// Makes new dicts, so changing them in Python leaves the list as it was.
py::tuple TupleOf(const AttachmentList& list) {
    py::list records;
    for (const Record& record : list) {
        records.append(DictOf(record.tags()));
    }
    return py::make_tuple(DictOf(list.tags()), records);
}

}  // namespace zuattach::python
