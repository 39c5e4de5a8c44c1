"""Failures as exceptions: zuattach.Error with the result code and its name, the subclasses
that are also ValueError and MemoryError, memory running out for real, and pickling."""

import os
import pickle
import subprocess
import sys

import pytest

import zuattach
from zuattach._errors import error_of

CODES = {  # code: (name, class)
    0x80070057: ("E_INVALIDARG", zuattach.InvalidInputError),
    0x80004003: ("E_POINTER", zuattach.InvalidInputError),
    0x8000FFFF: ("E_UNEXPECTED", zuattach.InvalidInputError),
    0x8007000D: ("ZU_E_INVALIDDATA", zuattach.InvalidInputError),
    0x80028019: ("TYPE_E_UNSUPFORMAT", zuattach.InvalidInputError),
    0x8002802B: ("TYPE_E_ELEMENTNOTFOUND", zuattach.InvalidInputError),
    0x8002802D: ("TYPE_E_NAMECONFLICT", zuattach.InvalidInputError),
    0x800288C6: ("TYPE_E_DUPLICATEID", zuattach.InvalidInputError),
    0x80090007: ("NTE_BAD_VER", zuattach.InvalidInputError),
    0x80030109: ("ZU_E_TAGBLOCKLINEBREAK", zuattach.InvalidInputError),
    0x8007000E: ("E_OUTOFMEMORY", zuattach.OutOfMemoryError),
    0x80004005: ("E_FAIL", zuattach.Error),
    0x80004001: ("E_NOTIMPL", zuattach.Error),
    0x80028016: ("TYPE_E_BUFFERTOOSMALL", zuattach.Error),
}


def test_each_code_is_an_error_of_its_class():
    for code, (name, kind) in CODES.items():
        error = error_of(code)
        assert type(error) is kind and isinstance(error, zuattach.Error), name
        assert (error.code, error.name) == (code, name)
        assert isinstance(error, ValueError) == (kind is zuattach.InvalidInputError), name
        assert isinstance(error, MemoryError) == (kind is zuattach.OutOfMemoryError), name
        assert str(error).startswith(name + ": ") and len(str(error)) > len(name) + 10, name
        back = pickle.loads(pickle.dumps(error))
        assert (type(back), back.code, back.name, str(back)) == (kind, code, name, str(error))


def test_a_code_the_library_never_gives():
    error = error_of(0x80001234)
    assert type(error) is zuattach.Error
    assert (error.code, error.name, str(error)) == (0x80001234, "", "result 0x80001234")


def test_a_failing_call_raises_the_code_of_its_failure():
    with pytest.raises(ValueError) as raised:
        zuattach.to_mime(zuattach.AttachmentList([{"Content-ID": "c", "Content-Description": "a"},
                                                  {"Content-ID": "c", "Content-Description": "b"}]))
    assert isinstance(raised.value, zuattach.InvalidInputError)
    assert raised.value.code == 0x800288C6 and raised.value.name == "TYPE_E_DUPLICATEID"
    assert str(raised.value) == ("TYPE_E_DUPLICATEID: Two records of the list share an "
                                 "attachment id.")


# In a process of its own, whose address space is held to what it has plus 32 MiB: the
# scanner's buffer for an enclosed message of 48 MiB (E_OUTOFMEMORY from the library) and the
# package's own copy of a 48 MiB content (std::bad_alloc in the module) do not fit.
EXHAUSTION = """
import base64, resource, zuattach
inner = b"Subject: inner\\n\\n" + b"x" * (48 * 1024 * 1024)
data = (b"Content-Type: multipart/mixed; boundary=b\\n\\n--b\\nContent-Type: message/rfc822\\n"
        b"Content-Transfer-Encoding: base64\\n\\n" + base64.encodebytes(inner) + b"--b--\\n")
del inner
zuattach.scan(data[:1000])
with open("/proc/self/status") as status:
    size = next(int(line.split()[1]) for line in status if line.startswith("VmSize:")) * 1024
resource.setrlimit(resource.RLIMIT_AS, (size + 32 * 1024 * 1024, resource.RLIM_INFINITY))
for what, call in (("scan", lambda: zuattach.scan(data, nested=True)),
                   ("read_content", lambda: zuattach.read_content(data, "1"))):
    try:
        call()
        print(what, "no error")
    except MemoryError as error:
        print(what, type(error).__name__, hex(error.code), error.name)
print("after", len(zuattach.scan(data).attachments))
"""


@pytest.mark.skipif("address" in os.environ.get("ZU_SANITIZE", ""),
                    reason="AddressSanitizer's operator new ends the process instead of throwing "
                           "std::bad_alloc")
def test_memory_running_out_is_an_out_of_memory_error():
    done = subprocess.run([sys.executable, "-c", EXHAUSTION], capture_output=True, text=True,
                          check=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines() == [
        "scan OutOfMemoryError 0x8007000e E_OUTOFMEMORY",
        "read_content OutOfMemoryError 0x8007000e E_OUTOFMEMORY",
        "after 1",
    ]
