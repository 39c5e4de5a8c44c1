#!/usr/bin/env python3
"""The C interface kept whole: the functions <zuattach/zuattach_c.h> declares are the ones
abi/zuattach.def exports from the DLL (with the __stdcall sizes of their arguments), the ones
the C test calls, and, with --library, the zu_ names the shared library exports, beside which
it exports only the plain functions and the CZu* classes.

    check_c_exports.py [--library libzuattach.so] ROOT

Each fault is one line; the exit status is 1 when there is any.
"""

import argparse
import os
import re
import subprocess
import sys

DECLARATION = re.compile(r"ZU_API\s+[^;{}]*?\bZU_CALL\s+(zu_\w+)\s*\(([^)]*)\)\s*;", re.S)
DEF_ENTRY = re.compile(r"^\s+(zu_\w+)@(\d+)\s*$", re.M)
# Types wider than the 4 bytes a __stdcall argument takes on 32-bit Windows, passed by value (a
# pointer to one is 4 bytes).
WIDE_TYPES = re.compile(r"\b(u?int64_t|long\s+long|double)\b(?!\s*\*)")
PLAIN_FUNCTIONS = {"CreateListFromTagString", "CreateTagStringFromList",
                   "FreeAttachmentEncoderDecoder", "GetAttachmentEncoderDecoder",
                   "GetBeginningMarker", "GetEndingMarker", "MimeToTags", "TagsToMime",
                   "ZuLengthPrefixedFaults", "ZuMimeFaults", "ZuTagStringFaults",
                   "ZuValidationFaults"}
CLASS_SYMBOL = re.compile(r"^((typeinfo|typeinfo name|vtable) for )?CZu\w+")


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as text:
        return text.read()


def declared(header):
    """{name: argument bytes} of the header's functions; faults of their arguments."""
    functions, faults = {}, []
    for name, parameters in DECLARATION.findall(header):
        parameters = " ".join(parameters.split())
        if WIDE_TYPES.search(parameters):
            faults.append("%s: an argument wider than 4 bytes (%s)" % (name, parameters))
        count = 0 if parameters in ("", "void") else parameters.count(",") + 1
        functions[name] = 4 * count
    return functions, faults


def def_faults(functions, def_text):
    faults = []
    entries = {name: int(size) for name, size in DEF_ENTRY.findall(def_text)}
    for name, size in sorted(functions.items()):
        if name not in entries:
            faults.append("abi/zuattach.def: %s@%d is missing" % (name, size))
        elif entries[name] != size:
            faults.append("abi/zuattach.def: %s@%d, but its arguments take %d bytes" %
                          (name, entries[name], size))
    for name in sorted(set(entries) - set(functions)):
        faults.append("abi/zuattach.def: %s is not declared in zuattach_c.h" % name)
    return faults


def test_faults(functions, test_text):
    return ["tests/capi/c_interface_test.c never calls %s" % name
            for name in sorted(functions) if not re.search(r"\b%s\s*\(" % name, test_text)]


def library_faults(functions, library):
    output = subprocess.run(["nm", "-D", "--defined-only", "-C", library], check=True,
                            capture_output=True, text=True).stdout
    exported = set()
    for line in output.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3:
            exported.add(parts[2])
    faults = ["%s does not export %s" % (library, name)
              for name in sorted(set(functions) - exported)]
    for name in sorted(exported - set(functions)):
        if name.startswith("zu_"):
            faults.append("%s exports %s, which zuattach_c.h does not declare" % (library, name))
        elif name not in PLAIN_FUNCTIONS and not CLASS_SYMBOL.match(name):
            faults.append("%s exports %s, which is not part of its interface" % (library, name))
    return faults


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--library")
    parser.add_argument("root")
    args = parser.parse_args(argv)
    functions, faults = declared(read(args.root, "include/zuattach/zuattach_c.h"))
    if not functions:
        faults.append("include/zuattach/zuattach_c.h declares no function")
    faults += def_faults(functions, read(args.root, "abi/zuattach.def"))
    faults += test_faults(functions, read(args.root, "tests/capi/c_interface_test.c"))
    if args.library:
        faults += library_faults(functions, args.library)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
