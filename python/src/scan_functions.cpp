/*
 * Gives Python the functions that work on one message held in a buffer: scanning it, reading the
 * content of an attachment whole or in pieces, and making a local file name. Each wraps the buffer
 * in a ByteView, lets the library work on that view without the GIL, and converts the result
 * afterwards. Only ReadContentPieces() calls back into Python while the library is still running.
 */
#include <zuattach/zuattach.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_view.h"
#include "module_parts.h"
#include "text.h"

namespace zuattach::python {
namespace {

// (part, name, local_name, type, size, disposition, content_id, sha256, tags): the fields of
// zuattach.Attachment in its order.
py::tuple AttachmentTuple(const Attachment& attachment) {
    // Callers read these by position, so the order must match the docstring of `scan`. Values that
    // may be absent become None, and the disposition is looked up among the record's tags.
    return py::make_tuple(TextOf(attachment.part()), TextOf(attachment.name()),
                          TextOf(attachment.local_name()), TextOf(attachment.type()),
                          attachment.size(),
                          OptionalTextOf(attachment.record().get(ZU_TAG_DISPOSITION)),
                          OptionalTextOf(attachment.content_id()),
                          OptionalTextOf(attachment.sha256()), DictOf(attachment.tags()));
}

// (message_id, subject, list tags, [attachment, ...]).
py::tuple MessageTuple(const Message& message) {
    py::list attachments;
    for (const Attachment& attachment : message.attachments()) {
        attachments.append(AttachmentTuple(attachment));
    }
    return py::make_tuple(OptionalTextOf(message.message_id()), OptionalTextOf(message.subject()),
                          DictOf(message.list().tags()), attachments);
}

py::tuple Scan(py::handle data, bool hashes, bool nested) {
    // Lives in the outer scope, so it is created before the GIL is released and destroyed after it
    // has been taken again.
    const ByteView message(data);
    Message scanned;
    {
        py::gil_scoped_release release;
        scanned = scan(message.View(), ScanOptions{hashes, nested});
    }
    return MessageTuple(scanned);
}

// Gathers the whole content in a C++ string; the callback touches no Python object, so the GIL can
// stay released throughout. The bytes object is a copy made at the end.
py::bytes ReadContent(py::handle data, py::handle part, bool nested) {
    const ByteView message(data);
    const std::string path = BytesOf(part);
    std::string content;
    {
        py::gil_scoped_release release;
        // The content is all that is wanted, so hashing is turned off.
        read_content(
            message.View(), path, [&](std::string_view piece) { content.append(piece); },
            ScanOptions{false, nested});
    }
    return py::bytes(content);
}

// The pieces go to `deliver` gathered up to kDeliveredPiece bytes, each call with the GIL taken
// again: a thread that waits for the GIL while others run Python code waits up to the
// interpreter's switch interval each time. What `deliver` raises stops the read and is raised
// again once the library has returned.
void ReadContentPieces(py::handle data, py::handle part, const py::function& deliver, bool nested) {
    // 1048576 bytes. With 700000 pending, a piece of 400000 would make 1100000, so the 700000 go
    // out first and the 400000 start the next delivery.
    constexpr std::size_t kDeliveredPiece = 1 << 20;
    const ByteView message(data);
    const std::string path = BytesOf(part);
    std::string pending;
    const auto flush = [&] {
        py::gil_scoped_acquire acquire;
        // The bytes object copies `pending`, so clearing it afterwards does not affect what Python
        // keeps.
        deliver(py::bytes(pending));
        pending.clear();
    };
    // Declared after `message` and therefore ended before it, so the view is destroyed with the
    // GIL held. It covers the rest of the function, which is why flush() has to take the GIL for
    // itself.
    py::gil_scoped_release release;
    read_content(
        message.View(), path,
        [&](std::string_view piece) {
            // Sends what is pending when the new piece would overflow the limit. The test for
            // empty avoids an empty delivery when a single piece is larger than the limit; such a
            // piece is delivered whole by the test below.
            if (pending.size() + piece.size() > kDeliveredPiece && !pending.empty()) {
                flush();
            }
            pending.append(piece);
            if (pending.size() >= kDeliveredPiece) {
                flush();
            }
        },
        ScanOptions{false, nested});
    // The remainder below the limit. For empty content nothing is pending, and `deliver` is never
    // called.
    if (!pending.empty()) {
        flush();
    }
}

// Converts the name to bytes first, so that the library call needs nothing from Python.
py::str MakeLocalName(py::handle name, std::uint32_t number) {
    const std::string bytes = BytesOf(name);
    std::string local;
    {
        py::gil_scoped_release release;
        local = make_local_name(bytes, number);
    }
    return TextOf(local);
}

}  // namespace

void AddScanFunctions(py::module_& module) {
    module.def("scan", &Scan, py::arg("data"), py::arg("hashes"), py::arg("nested"),
               "(message_id, subject, list tags, [(part, name, local_name, type, size, "
               "disposition, content_id, sha256, tags), ...]) of the message in the buffer "
               "`data`, read in place.");
    module.def("read_content", &ReadContent, py::arg("data"), py::arg("part"), py::arg("nested"),
               "The decoded content of the attachment `part`.");
    module.def("read_content_pieces", &ReadContentPieces, py::arg("data"), py::arg("part"),
               py::arg("deliver"), py::arg("nested"),
               "Calls deliver(bytes) with each piece of the decoded content of `part`.");
    module.def("make_local_name", &MakeLocalName, py::arg("name"), py::arg("number"),
               "The local name the scanner gives the file name `name`, numbered for a number "
               "of 2 or more.");
}

}  // namespace zuattach::python
