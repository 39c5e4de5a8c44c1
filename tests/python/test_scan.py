"""zuattach.scan over buffers of each kind, its options, the Message and Attachment values,
read_content, write_content and make_local_name."""

import array
import base64
import copy
import dataclasses
import hashlib
import io
import mmap
import pickle
import subprocess
import sys

import pytest

import zuattach
from conftest import PDF


def fields(message):
    return [(a.part, a.name, a.type, a.size, a.sha256) for a in message.attachments]


def test_buffers_of_each_kind_scan_as_bytes(report, tmp_path):
    path = tmp_path / "report.eml"
    path.write_bytes(report)
    framed = b"garbage before" + report + b"garbage after"
    with open(path, "rb") as file, mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ) as mapped:
        buffers = {
            "bytearray": bytearray(report),
            "memoryview": memoryview(report),
            "a slice of a larger buffer": memoryview(framed)[14:14 + len(report)],
            "memoryview of another item size": memoryview(report[:len(report) // 4 * 4]).cast("I"),
            "array": array.array("B", report),
            "mmap": mapped,
        }
        expected = {name: fields(zuattach.scan(bytes(buffer), hashes=True))
                    for name, buffer in buffers.items()}
        for name, buffer in buffers.items():
            assert fields(zuattach.scan(buffer, hashes=True)) == expected[name], name
    assert expected["mmap"] == fields(zuattach.scan(report, hashes=True))
    assert len(expected["mmap"]) == 5


def test_what_is_no_contiguous_buffer_is_refused(report):
    cases = {
        "str": (report.decode("utf-8", "replace"), TypeError),
        "int": (5, TypeError),
        "None": (None, TypeError),
        "a strided memoryview": (memoryview(report)[::2], BufferError),
    }
    for name, (data, error) in cases.items():
        with pytest.raises(error):
            zuattach.scan(data)
        with pytest.raises(error):
            zuattach.read_content(data, "2")


def test_the_message_is_read_in_place(tmp_path):
    """The peak memory of a scan of a 128 MiB message grows by far less than its size."""
    script = """
import resource, zuattach
body = b"QUJD" * (32 * 1024 * 1024)
data = (b"Content-Type: multipart/mixed; boundary=b\\n\\n--b\\nContent-Type: text/plain\\n\\nx\\n"
        b"--b\\nContent-Type: application/pdf\\nContent-Transfer-Encoding: base64\\n\\n"
        + body + b"\\n--b--\\n")
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
for kind in (bytes, bytearray):
    buffer = data if kind is bytes else bytearray(data)
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    size = zuattach.scan(buffer).attachments[0].size
    grown = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before
    print(kind.__name__, size, grown)
    del buffer
"""
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          check=True)
    for line in done.stdout.splitlines():
        kind, size, grown_kib = line.split()
        assert int(size) == 3 * 32 * 1024 * 1024, kind
        assert int(grown_kib) < 32 * 1024, "%s: the scan grew the peak by %s KiB" % (kind,
                                                                                  grown_kib)


def test_hashes_are_the_sha256_of_the_content(report, composed):
    for data in [report] + [data for _, data, _ in composed]:
        for attachment in zuattach.scan(data, hashes=True).attachments:
            content = zuattach.read_content(data, attachment.part)
            assert attachment.sha256 == hashlib.sha256(content).hexdigest()
            assert attachment.size == len(content)
        assert all(a.sha256 is None for a in zuattach.scan(data).attachments)


def test_nested_adds_the_attachments_of_enclosed_messages(composed):
    data = dict((label, data) for label, data, _ in composed)["forwarded"]
    plain = [a.part for a in zuattach.scan(data).attachments]
    nested = [a.part for a in zuattach.scan(data, nested=True).attachments]
    assert plain == ["2", "3"]
    assert nested == ["2", "2.2", "2.3", "2.4", "2.5", "2.6", "3"]


def test_options_are_keywords_only(report):
    with pytest.raises(TypeError):
        zuattach.scan(report, True)
    with pytest.raises(TypeError):
        zuattach.read_content(report, "2", True)


def test_message_and_attachment_values(report):
    message = zuattach.scan(report)
    assert message.message_id == "<report.q3.20231114@example.org>"
    assert message.subject == "Quartalsbericht Q3 – Zahlen und Übersicht"
    assert dict(message.tags) == {"Message-ID": message.message_id, "Subject": message.subject}
    pdf = message.attachments[1]
    assert (pdf.part, pdf.name, pdf.local_name, pdf.type, pdf.size, pdf.disposition,
            pdf.content_id, pdf.sha256) == ("2", "Quartalsbericht Q3.pdf",
                                            "Quartalsbericht Q3.pdf", "application/pdf", 683,
                                            "attachment", "zu-part-2", None)
    assert list(pdf.tags) == sorted(pdf.tags, key=lambda name: name.encode())
    with pytest.raises(dataclasses.FrozenInstanceError):
        pdf.size = 1
    with pytest.raises(TypeError):
        pdf.tags["Content-Type"] = "text/plain"
    assert message == zuattach.scan(report)
    assert hash(pdf) == hash(zuattach.scan(report).attachments[1])
    for made in (pickle.loads(pickle.dumps(message)), copy.deepcopy(message)):
        assert made == message and dict(made.attachments[1].tags) == dict(pdf.tags)
        with pytest.raises(TypeError):
            made.attachments[1].tags["Content-Type"] = "text/plain"


def test_a_message_gives_its_list_and_an_attachment_its_record(report):
    message = zuattach.scan(report, hashes=True)
    made = message.attachment_list()
    assert made == zuattach.AttachmentList([a.tags for a in message.attachments], message.tags)
    assert made.message_id == message.message_id
    record = message.attachments[0].record()
    assert isinstance(record, zuattach.Record)
    assert record == message.attachments[0].tags
    record["X-Note"] = "changed"
    made[0]["X-Note"] = "changed"
    assert "X-Note" not in message.attachments[0].tags
    assert "X-Note" not in message.attachment_list()[0]


def test_read_content_gives_the_content_put_in(composed):
    for label, data, contents in composed:
        listed = [attachment.part for attachment in zuattach.scan(data).attachments]
        for part, content in contents.items():
            assert zuattach.read_content(data, part, nested=True) == content, (label, part)
            if part in listed:  # not inside an enclosed message
                assert zuattach.read_content(data, part) == content, (label, part)


def test_read_content_refuses_what_names_no_attachment(composed):
    data = dict((label, data) for label, data, _ in composed)["forwarded"]
    cases = {
        "no such part": ("9", False, "TYPE_E_ELEMENTNOTFOUND"),
        "an enclosed part without nested": ("2.2", False, "TYPE_E_ELEMENTNOTFOUND"),
        "a multipart": ("", False, "TYPE_E_ELEMENTNOTFOUND"),
        "a NUL in the path": ("2\0", False, "E_INVALIDARG"),
    }
    for name, (part, nested, code) in cases.items():
        with pytest.raises(zuattach.InvalidInputError) as raised:
            zuattach.read_content(data, part, nested=nested)
        assert raised.value.name == code, name
    assert zuattach.read_content(data, b"2.2", nested=True) == PDF


class Pieces(io.BytesIO):
    def __init__(self):
        super().__init__()
        self.sizes = []

    def write(self, data):
        self.sizes.append(len(data))
        return super().write(data)


def test_write_content_writes_in_pieces(composed):
    """Pieces of at most 1 MiB, as the scanner decodes them."""
    big = b"".join(bytes([n % 251]) * 1000 for n in range(8000))
    data = (b"Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nx\n"
            b"--b\nContent-Type: application/zip\nContent-Transfer-Encoding: base64\n\n" +
            base64.encodebytes(big) + b"--b--\n")
    out = Pieces()
    assert zuattach.write_content(data, "2", out) == len(big)
    assert out.getvalue() == big
    assert len(out.sizes) >= 8 and max(out.sizes) <= 1 << 20
    for _, data, contents in composed:
        for part, content in contents.items():
            out = io.BytesIO()
            assert zuattach.write_content(data, part, out, nested=True) == len(content)
            assert out.getvalue() == content


def test_what_the_file_raises_stops_the_read(report):
    class Full:
        calls = 0

        def write(self, data):
            self.calls += 1
            raise OSError(28, "No space left on device")

    full = Full()
    with pytest.raises(OSError) as raised:
        zuattach.write_content(report, "2", full)
    assert raised.value.errno == 28 and full.calls == 1
    with pytest.raises(zuattach.InvalidInputError):
        zuattach.write_content(report, "9", io.BytesIO())


def test_make_local_name():
    cases = {
        ("../x", 0): "_x",
        ("a:b?.txt", 0): "a_b_.txt",
        ("CON.txt", 0): "_CON.txt",
        (" .profile", 0): "profile",
        ("image001.png", 2): "image001 (2).png",
        ("README", 3): "README (3)",
        ("", 0): "attachment",
        ("Übersicht.txt", 0): "Übersicht.txt",
        (b"Gr\xfc\xdfe.txt", 0): "Gr\ufffd\ufffde.txt",
    }
    for (name, number), expected in cases.items():
        assert zuattach.make_local_name(name, number) == expected, name
    assert len(zuattach.make_local_name("x" * 300 + ".txt").encode()) <= 200
    with pytest.raises(zuattach.InvalidInputError):
        zuattach.make_local_name("a\0b")
    with pytest.raises(OverflowError):
        zuattach.make_local_name("a", -1)
    with pytest.raises(TypeError):
        zuattach.make_local_name(5)
