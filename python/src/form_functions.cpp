/*
 * Binds the library's text, formatting, merging and lookup calls to Python as plain functions. A
 * call runs in three steps: the Python arguments are turned into C++ values while the GIL is held,
 * the library works on those values inside Released without it, and the result is turned into
 * Python objects once the GIL is back. The functions keep no state between calls. Failures leave
 * as C++ exceptions, which become Python errors at the binding boundary.
 */
#include <zuattach/zuattach.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "module_parts.h"
#include "text.h"

namespace zuattach::python {
namespace {

// The match is exact and case-sensitive, so "MIME" is refused like any unknown name. Callers run
// this before they convert their other arguments, so a bad form is the error reported even when
// the tags or the text are bad too.
Form FormOf(const std::string& name) {
    if (name == "mime") {
        return Form::mime;
    }
    if (name == "length_prefixed") {
        return Form::length_prefixed;
    }
    // pybind11 turns this into a Python ValueError; it does not pass through the library's result
    // codes.
    throw py::value_error("unknown form '" + name + "' (mime or length_prefixed)");
}

// `call()` without the GIL.
template <typename Call>
auto Released(Call call) {
    // Held until the result of `call` has been built, then destroyed, which takes the GIL back.
    // The same happens when `call` throws, so the exception translators, which import a Python
    // module, run with the GIL. `call` itself must touch no Python object, not even to copy or
    // drop a reference.
    py::gil_scoped_release release;
    return call();
}

// Lets a unique_ptr own text handed out by the C interface, which has to go back through zu_free
// rather than delete. unique_ptr does not call it for a null pointer.
struct FreeText {
    void operator()(char* text) const noexcept { zu_free(text); }
};

// A conversion of the C interface (MimeToTags, TagsToMime), which the modern interface leaves
// out: text in, text handed out, failures thrown as the modern interface throws them.
std::string Convert(zu_result (*convert)(const char*, char**, std::size_t*), const char* where,
                    const std::string& text) {
    // The C function takes a pointer without a length, so it would see "a\0b" as "a" and the rest
    // would be lost silently; such text is refused instead.
    if (text.find('\0') != std::string::npos) {
        throw error(ZU_E_INVALIDARG, where);
    }
    char* out = nullptr;
    std::size_t length = 0;
    const zu_result result = convert(text.c_str(), &out, &length);
    // Takes ownership before the result is looked at, so the text is freed on the throw below and
    // also if building the returned string runs out of memory.
    const std::unique_ptr<char, FreeText> owner(out);
    // Only negative results are failures; zero and positive codes go on to the text.
    if (result < 0) {
        throw error(result, where);
    }
    // The reported length decides the size, so a NUL inside the output does not end it. A null
    // pointer on success gives an empty string.
    return out != nullptr ? std::string(out, length) : std::string();
}

py::str ListToText(const std::string& form, py::handle tags, py::handle records) {
    const Form chosen = FormOf(form);
    const AttachmentList list = ListOf(tags, records);
    // TextOf makes a Python object, so it stays outside the lambda: its argument is complete, and
    // the GIL held again, before it runs.
    return TextOf(
        Released([&] { return chosen == Form::mime ? to_mime(list) : to_length_prefixed(list); }));
}

py::str RecordToText(const std::string& form, py::handle tags) {
    const Form chosen = FormOf(form);
    const Record record(TagsOf(tags));
    return TextOf(Released(
        [&] { return chosen == Form::mime ? to_mime(record) : to_length_prefixed(record); }));
}

py::tuple ListFromText(const std::string& form, py::handle text) {
    const Form chosen = FormOf(form);
    // An own copy of the bytes, so the lambda can read them without the GIL whatever other Python
    // threads do to the argument.
    const std::string bytes = BytesOf(text);
    return TupleOf(Released(
        [&] { return chosen == Form::mime ? from_mime(bytes) : from_length_prefixed(bytes); }));
}

py::dict RecordFromText(const std::string& form, py::handle text) {
    const Form chosen = FormOf(form);
    const std::string bytes = BytesOf(text);
    // The record is a temporary that lives to the end of this full expression, so its tags are
    // still there while DictOf reads them.
    return DictOf(Released([&] {
                      return chosen == Form::mime ? record_from_mime(bytes)
                                                  : record_from_length_prefixed(bytes);
                  }).tags());
}

void ValidateList(const std::string& form, py::handle tags, py::handle records) {
    const Form chosen = FormOf(form);
    const AttachmentList list = ListOf(tags, records);
    // A fault arrives as an exception out of the lambda; the returned true is ignored, and Python
    // gets None when the list is valid.
    Released([&] {
        validate(chosen, list);
        return true;
    });
}

void ValidateRecord(const std::string& form, py::handle tags) {
    const Form chosen = FormOf(form);
    const Record record(TagsOf(tags));
    Released([&] {
        validate(chosen, record);
        return true;
    });
}

// One of the Format operations, which read an encoded list and hand out a text.
template <std::string (*Format)(Form, std::string_view)>
py::str FormatText(const std::string& form, py::handle encoded) {
    // Format is a template argument, so each operation gets a function of its own with a plain
    // address that module.def can bind.
    const Form chosen = FormOf(form);
    const std::string bytes = BytesOf(encoded);
    return TextOf(Released([&] { return Format(chosen, bytes); }));
}

// Stands apart from FormatText because its operation takes a third argument. pybind11 refuses a
// `limit` that is negative or does not fit in 32 bits before this runs.
py::str TruncateListText(const std::string& form, py::handle encoded, std::uint32_t limit) {
    const Form chosen = FormOf(form);
    const std::string bytes = BytesOf(encoded);
    return TextOf(Released([&] { return truncate_list_text(chosen, bytes, limit); }));
}

py::str WriteTagString(py::handle tags, py::handle records, py::handle text) {
    const AttachmentList list = ListOf(tags, records);
    const std::string bytes = BytesOf(text);
    return TextOf(Released([&] { return write_tag_string(list, bytes); }));
}

// ((list tags, [record tags, ...]), rest).
py::tuple ReadTagString(py::handle text) {
    const std::string bytes = BytesOf(text);
    const TagStringRead read = Released([&] { return read_tag_string(bytes); });
    return py::make_tuple(TupleOf(read.list), TextOf(read.rest));
}

py::tuple Merge(py::handle tags, py::handle records, py::handle otherTags, py::handle otherRecords,
                py::handle link) {
    // Not const, unlike `other`: merge writes its outcome into this list, which is then returned
    // as a new tuple. If merge throws, the half-done list is dropped with the call.
    AttachmentList list = ListOf(tags, records);
    const AttachmentList other = ListOf(otherTags, otherRecords);
    const std::string name = BytesOf(link);
    Released([&] {
        merge(list, other, name);
        return true;
    });
    return TupleOf(list);
}

template <std::string (*Lookup)(std::string_view)>
py::str LookUp(py::handle key) {
    const std::string bytes = BytesOf(key);
    return TextOf(Released([&] { return Lookup(bytes); }));
}

py::str MimeToTags(py::handle mime) {
    const std::string bytes = BytesOf(mime);
    return TextOf(Released([&] { return Convert(zu_mime_to_tags, "MimeToTags", bytes); }));
}

py::str TagsToMime(py::handle tags) {
    const std::string bytes = BytesOf(tags);
    return TextOf(Released([&] { return Convert(zu_tags_to_mime, "TagsToMime", bytes); }));
}

py::object RecordSize(py::handle tags) {
    const Record record(TagsOf(tags));
    const std::optional<std::int32_t> size = Released([&] { return record.size(); });
    // Tests whether a size is present, not its value: a size of 0 gives 0, and only a missing one
    // gives None. The cast to py::object gives both branches a common type, which int_ and none
    // lack.
    return size ? py::int_(*size) : py::object(py::none());
}

py::object RecordDate(py::handle tags) {
    const Record record(TagsOf(tags));
    const std::optional<std::uint32_t> date = Released([&] { return record.date(); });
    return date ? py::int_(*date) : py::object(py::none());
}

}  // namespace

// The py::arg names are the keywords Python callers can use, so renaming one breaks them.
// Parameters of type py::handle accept any object, None included; pybind11 checks only `form` and
// `limit`, and the rest is up to the conversion helpers.
void AddFormFunctions(py::module_& module) {
    module.def("list_to_text", &ListToText, py::arg("form"), py::arg("tags"), py::arg("records"),
               "The text of a list in a form.");
    module.def("record_to_text", &RecordToText, py::arg("form"), py::arg("tags"),
               "The text of a record in a form.");
    module.def("list_from_text", &ListFromText, py::arg("form"), py::arg("text"),
               "(list tags, [record tags, ...]) of a list text in a form.");
    module.def("record_from_text", &RecordFromText, py::arg("form"), py::arg("text"),
               "The tags of a record text in a form.");
    module.def("validate_list", &ValidateList, py::arg("form"), py::arg("tags"), py::arg("records"),
               "Raises the fault that keeps a list from a form.");
    module.def("validate_record", &ValidateRecord, py::arg("form"), py::arg("tags"),
               "Raises the fault that keeps a record from a form.");
    module.def("format_for_tif", &FormatText<format_for_tif>, py::arg("form"), py::arg("encoded"),
               "FormatForTIF of an encoded list.");
    module.def("format_formatted_text", &FormatText<format_formatted_text>, py::arg("form"),
               py::arg("encoded"), "FormatFormattedText of an encoded list.");
    module.def("format_for_display", &FormatText<format_for_display>, py::arg("form"),
               py::arg("encoded"), "FormatForDisplay of an encoded list.");
    module.def("truncate_list_text", &TruncateListText, py::arg("form"), py::arg("encoded"),
               py::arg("limit"), "TruncateAttachmentListText of an encoded list.");
    module.def("write_tag_string", &WriteTagString, py::arg("tags"), py::arg("records"),
               py::arg("text"), "The text with the tag string of a list appended.");
    module.def("read_tag_string", &ReadTagString, py::arg("text"),
               "((list tags, [record tags, ...]), the text without the block) of a text.");
    module.def("merge", &Merge, py::arg("tags"), py::arg("records"), py::arg("other_tags"),
               py::arg("other_records"), py::arg("link"),
               "(list tags, [record tags, ...]) of a list with another merged into it.");
    module.def("mime_type_of", &LookUp<mime_type_of>, py::arg("extension"),
               "The MIME type of an extension, from Mimes.ini.");
    module.def("extension_of", &LookUp<extension_of>, py::arg("type"),
               "The extension of a MIME type, from Mimes.ini.");
    module.def("mime_to_tags", &MimeToTags, py::arg("mime"),
               "The tag string of the list in a MIME list text.");
    module.def("tags_to_mime", &TagsToMime, py::arg("tags"),
               "The MIME list text of the first tag block in a text.");
    module.def("record_size", &RecordSize, py::arg("tags"),
               "The size of a record as the library reads it, or None.");
    module.def("record_date", &RecordDate, py::arg("tags"),
               "The date of a record as the library reads it, or None.");
}

}  // namespace zuattach::python
