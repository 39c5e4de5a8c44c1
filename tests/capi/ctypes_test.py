#!/usr/bin/env python3
"""The C interface from Python's ctypes, as a foreign-function caller uses it: the shared
library is loaded by its path, nothing is compiled. It scans a message, walks its records and
its parts, names a result code and takes the faults of a list in a callback.

    ctypes_test.py PATH_TO_libzuattach.so
"""

import ctypes
import sys
import unittest

LIBRARY = sys.argv.pop(1) if len(sys.argv) > 1 else None

MESSAGE = (b"Subject: Two files\r\n"
           b"Message-ID: <m1@example.org>\r\n"
           b"Content-Type: multipart/mixed; boundary=b\r\n"
           b"\r\n"
           b"--b\r\n"
           b"Content-Type: text/plain\r\n"
           b"\r\n"
           b"Hello.\r\n"
           b"--b\r\n"
           b"Content-Type: image/png; name=a.png\r\n"
           b"Content-Transfer-Encoding: base64\r\n"
           b"\r\n"
           b"iVBORw0KGgo=\r\n"
           b"--b\r\n"
           b"Content-Type: application/octet-stream\r\n"
           b"Content-Disposition: attachment; filename*=UTF-8''%C3%BCber%00.bin\r\n"
           b"\r\n"
           b"\x00\x01\x02\r\n"
           b"--b--\r\n")

E_INVALIDARG = -2147024809  # 0x80070057
TYPE_E_ELEMENTNOTFOUND = -2147319765  # 0x8002802B
E_FAIL = -2147467259  # 0x80004005

Handle = ctypes.c_void_p
SINK = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_void_p, ctypes.POINTER(ctypes.c_char),
                        ctypes.c_size_t)
ZU_PART_MULTIPART = 1
ZU_PART_ATTACHMENT = 2
ZU_LIST_RULE_VALIDATION = 1
TYPE_E_DUPLICATEID = -2147317562  # 0x800288C6


class ListFault(ctypes.Structure):
    """zu_list_fault, as a caller of another language lays it out."""
    _fields_ = [("code", ctypes.c_int32), ("kind", ctypes.c_int32), ("record", ctypes.c_int32),
                ("other_record", ctypes.c_int32), ("tag", ctypes.c_char_p),
                ("value", ctypes.c_char_p), ("number", ctypes.c_uint32)]


FAULT_SINK = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_void_p, ctypes.POINTER(ListFault))


def load(path):
    lib = ctypes.CDLL(path)
    signatures = {
        "zu_version": (ctypes.c_char_p, []),
        "zu_result_name": (ctypes.c_char_p, [ctypes.c_int32]),
        "zu_result_message": (ctypes.c_char_p, [ctypes.c_int32]),
        "zu_free": (None, [ctypes.c_void_p]),
        "zu_list_create": (ctypes.c_int32, [ctypes.POINTER(Handle)]),
        "zu_list_free": (None, [Handle]),
        "zu_list_record_count": (ctypes.c_int32, [Handle, ctypes.POINTER(ctypes.c_uint32)]),
        "zu_list_record": (ctypes.c_int32, [Handle, ctypes.c_uint32, ctypes.POINTER(Handle)]),
        "zu_list_get_tag": (ctypes.c_int32,
                            [Handle, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p)]),
        "zu_record_get_tag": (ctypes.c_int32,
                              [Handle, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p)]),
        "zu_record_set_tag": (ctypes.c_int32, [Handle, ctypes.c_char_p, ctypes.c_char_p]),
        "zu_scan": (ctypes.c_int32, [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint32, Handle]),
        "zu_read_content": (ctypes.c_int32, [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint32,
                                             ctypes.c_char_p, SINK, ctypes.c_void_p]),
        "zu_make_local_name": (ctypes.c_int32, [ctypes.c_char_p, ctypes.c_uint32,
                                                ctypes.POINTER(ctypes.c_void_p),
                                                ctypes.POINTER(ctypes.c_size_t)]),
        "zu_scan_message": (ctypes.c_int32, [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint32,
                                             ctypes.POINTER(Handle)]),
        "zu_message_free": (None, [Handle]),
        "zu_message_list": (ctypes.c_int32, [Handle, ctypes.POINTER(Handle)]),
        "zu_message_part_count": (ctypes.c_int32, [Handle, ctypes.POINTER(ctypes.c_uint32)]),
        "zu_message_part": (ctypes.c_int32, [Handle, ctypes.c_uint32, ctypes.POINTER(Handle)]),
        "zu_part_path": (ctypes.c_int32, [Handle, ctypes.POINTER(ctypes.c_char_p)]),
        "zu_part_flags": (ctypes.c_int32, [Handle, ctypes.POINTER(ctypes.c_uint32)]),
        "zu_part_size": (ctypes.c_int32, [Handle, ctypes.POINTER(ctypes.c_uint64)]),
        "zu_list_faults": (ctypes.c_int32, [Handle, ctypes.c_int32, FAULT_SINK,
                                            ctypes.c_void_p]),
    }
    for name, (restype, argtypes) in signatures.items():
        function = getattr(lib, name)
        function.restype = restype
        function.argtypes = argtypes
    return lib


class CTypesCaller(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = load(LIBRARY)

    def scan(self, options=0):
        lib = self.lib
        handle = Handle()
        self.assertEqual(lib.zu_list_create(ctypes.byref(handle)), 0)
        self.addCleanup(lib.zu_list_free, handle)
        self.assertEqual(lib.zu_scan(MESSAGE, len(MESSAGE), options, handle), 0)
        return handle

    def tag(self, record, name):
        value = ctypes.c_char_p()
        result = self.lib.zu_record_get_tag(record, name, ctypes.byref(value))
        return value.value if result == 0 else result

    def test_a_scan_lists_the_attachments_with_their_tags(self):
        lib = self.lib
        handle = self.scan()
        count = ctypes.c_uint32()
        self.assertEqual(lib.zu_list_record_count(handle, ctypes.byref(count)), 0)
        self.assertEqual(count.value, 2)
        records = []
        for index in range(count.value):
            record = Handle()
            self.assertEqual(lib.zu_list_record(handle, index, ctypes.byref(record)), 0)
            records.append(record)
        self.assertEqual(self.tag(records[0], b"Content-Description"), b"a.png")
        self.assertEqual(self.tag(records[0], b"Content-Type"), b"image/png")
        self.assertEqual(self.tag(records[0], b"X-ZU-Content-Size"), b"8")
        self.assertEqual(self.tag(records[1], b"X-ZU-Part"), b"3")
        # The RFC 2231 name is UTF-8; the NUL byte in it becomes U+FFFD.
        self.assertEqual(self.tag(records[1], b"Content-Description").decode("utf-8"),
                         "\u00fcber\ufffd.bin")
        self.assertEqual(self.tag(records[1], b"CONTENTHASH"), TYPE_E_ELEMENTNOTFOUND)
        subject = ctypes.c_char_p()
        self.assertEqual(lib.zu_list_get_tag(handle, b"Subject", ctypes.byref(subject)), 0)
        self.assertEqual(subject.value, b"Two files")
        record = Handle()
        self.assertEqual(lib.zu_list_record(handle, 2, ctypes.byref(record)), E_INVALIDARG)

    def test_results_have_names_and_sentences(self):
        lib = self.lib
        handle = self.scan()
        result = lib.zu_scan(MESSAGE, len(MESSAGE), 0x80, handle)
        self.assertEqual(result, E_INVALIDARG)
        self.assertEqual(lib.zu_result_name(result), b"E_INVALIDARG")
        self.assertTrue(lib.zu_result_message(result).endswith(b"."))
        self.assertEqual(lib.zu_result_name(0), b"S_OK")
        self.assertEqual(lib.zu_result_name(TYPE_E_ELEMENTNOTFOUND), b"TYPE_E_ELEMENTNOTFOUND")
        self.assertIsNone(lib.zu_result_name(0x1234))
        self.assertRegex(lib.zu_version(), rb"^\d+\.\d+\.\d+$")

    def test_content_goes_to_a_python_sink_and_a_failure_of_its_own_comes_back(self):
        lib = self.lib
        pieces = []

        @SINK
        def keep(context, data, length):
            pieces.append(ctypes.string_at(data, length))
            return 0

        self.assertEqual(lib.zu_read_content(MESSAGE, len(MESSAGE), 0, b"2", keep, None), 0)
        self.assertEqual(b"".join(pieces), b"\x89PNG\r\n\x1a\n")

        @SINK
        def refuse(context, data, length):
            return E_FAIL

        self.assertEqual(lib.zu_read_content(MESSAGE, len(MESSAGE), 0, b"3", refuse, None),
                         E_FAIL)
        self.assertEqual(lib.zu_read_content(MESSAGE, len(MESSAGE), 0, b"9", keep, None),
                         TYPE_E_ELEMENTNOTFOUND)

    def test_a_scanned_message_tells_every_part(self):
        lib = self.lib
        message = Handle()
        self.assertEqual(lib.zu_scan_message(MESSAGE, len(MESSAGE), 0, ctypes.byref(message)), 0)
        self.addCleanup(lib.zu_message_free, message)
        count = ctypes.c_uint32()
        self.assertEqual(lib.zu_message_part_count(message, ctypes.byref(count)), 0)
        told = []
        for index in range(count.value):
            part = Handle()
            path = ctypes.c_char_p()
            flags = ctypes.c_uint32()
            size = ctypes.c_uint64()
            self.assertEqual(lib.zu_message_part(message, index, ctypes.byref(part)), 0)
            self.assertEqual(lib.zu_part_path(part, ctypes.byref(path)), 0)
            self.assertEqual(lib.zu_part_flags(part, ctypes.byref(flags)), 0)
            found = lib.zu_part_size(part, ctypes.byref(size)) == 0
            told.append((path.value, flags.value & (ZU_PART_MULTIPART | ZU_PART_ATTACHMENT),
                         size.value if found else None))
        self.assertEqual(told, [(b"", ZU_PART_MULTIPART, None), (b"1", 0, 6),
                                (b"2", ZU_PART_ATTACHMENT, 8), (b"3", ZU_PART_ATTACHMENT, 3)])
        # The list belongs to the message: it is read, not freed.
        records = ctypes.c_uint32()
        listed = Handle()
        self.assertEqual(lib.zu_message_list(message, ctypes.byref(listed)), 0)
        self.assertEqual(lib.zu_list_record_count(listed, ctypes.byref(records)), 0)
        self.assertEqual(records.value, 2)

    def test_the_faults_of_a_list_come_to_a_python_sink(self):
        lib = self.lib
        handle = self.scan()
        # The scanner makes names and ids unique: a list of it has no fault.
        faults = []

        @FAULT_SINK
        def keep(context, fault):
            faults.append((fault.contents.code, fault.contents.record, fault.contents.tag))
            return 1

        self.assertEqual(lib.zu_list_faults(handle, ZU_LIST_RULE_VALIDATION, keep, None), 0)
        self.assertEqual(faults, [])
        # Both records under one id: the second repeats the first's.
        for index in (0, 1):
            record = Handle()
            self.assertEqual(lib.zu_list_record(handle, index, ctypes.byref(record)), 0)
            self.assertEqual(self.lib.zu_record_set_tag(record, b"Content-ID", b"same"), 0)
        self.assertEqual(lib.zu_list_faults(handle, ZU_LIST_RULE_VALIDATION, keep, None), 0)
        self.assertEqual(faults, [(TYPE_E_DUPLICATEID, 1, b"Content-ID")])
        self.assertEqual(lib.zu_list_faults(handle, 9, keep, None), E_INVALIDARG)

    def test_text_handed_out_is_freed_with_zu_free(self):
        lib = self.lib
        text = ctypes.c_void_p()
        length = ctypes.c_size_t()
        self.assertEqual(lib.zu_make_local_name(b"CON.txt", 3, ctypes.byref(text),
                                                ctypes.byref(length)), 0)
        self.assertEqual(ctypes.string_at(text, length.value), b"_CON (3).txt")
        lib.zu_free(text)


if __name__ == "__main__":
    unittest.main()
