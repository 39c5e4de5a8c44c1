#!/usr/bin/env python3
"""Tests of the layer check on small trees planted in a temporary folder: each case writes a
few files, runs the check and compares the faults it names, line by line.

    check_layers_test.py PATH_TO_check_layers.py
"""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None


def load_check():
    spec = importlib.util.spec_from_file_location("check_layers", CHECK)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# Headers every planted tree has, one or two per layer and the tool.
BASE_TREE = {
    "include/zuattach/tag_list.h": "",
    "src/platform/platform.h": "",
    "src/platform/platform_posix.cpp": '#include <unistd.h>\n#include "platform/platform.h"\n',
    "src/attach/tag_map.h": "",
    "src/tagstring/tag_block.h": "",
    "src/mime/mime_text.h": "",
    "src/mime/field_rules.h": "",
    "src/util/ascii_case.h": "",
    "src/dw/dw_entity.h": "",
    "src/mimetypes/mime_info.h": "",
    "src/encoders/format_text.h": "",
    "src/conversion/conversion.cpp": "",
    "src/scan/scanned_list.h": "",
    "src/capi/handles.h": "",
    "tools/zuattach/os/input_file.h": "",
    "tools/zuattach/os/platform_win32.cpp": "#include <io.h>\n#include <fcntl.h>\n",
    "tools/zuattach/base/failure.h": "",
    "tools/zuattach/forms/json_form.h": "",
    "tools/zuattach/mailbox/mbox_reader.h": "",
    "tools/zuattach/scan/scan_message.h": "",
    "python/src/text.h": "",
}


def no_arrow(at, layer, header, header_layer):
    return "%s: layer %s includes %s of layer %s: the picture has no arrow from %s to %s" % (
        at, layer, header, header_layer, layer, header_layer)


def os_header(at, name):
    return ("%s: %s is an OS header, which only src/platform/ and tools/*/os/platform_*.cpp "
            "include" % (at, name))


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.check = load_check()
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)

    def plant(self, files):
        """A fresh tree of the base files and `files`; returns its root."""
        root = tempfile.mkdtemp(dir=self.work.name)
        for path, text in {**BASE_TREE, **files}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        return root

    def faults(self, files, **table):
        return self.check.find_faults(self.plant(files), **table)

    def test_includes_that_follow_the_picture_pass(self):
        cases = {
            "own layer": ("src/mime/header_fields.cpp", '#include "mime/mime_text.h"\n'),
            "beside the file": ("src/mime/header_fields.cpp", '#include "mime_text.h"\n'),
            "a public header": ("src/attach/tag_list.cpp", "#include <zuattach/tag_list.h>\n"),
            "tagstring on attach": ("src/tagstring/t.cpp", '#include "attach/tag_map.h"\n'),
            "mime on platform": ("src/mime/m.cpp", '#include "platform/platform.h"\n'),
            "encoders on mime": ("src/encoders/e.cpp", '#include "mime/mime_text.h"\n'),
            "conversion on encoders": ("src/conversion/c.cpp",
                                       '#include "encoders/format_text.h"\n'),
            "dw on mime": ("src/dw/d.cpp", '#include "mime/mime_text.h"\n'),
            "scan on mimetypes": ("src/scan/s.cpp", '#include "mimetypes/mime_info.h"\n'),
            "platform on util": ("src/platform/p.cpp", '#include "util/ascii_case.h"\n'),
            "capi on the classes' headers": ("src/capi/c.cpp",
                                             '#include <zuattach/tag_list.h>\n'
                                             '#include "capi/handles.h"\n'),
            "the tool's own header": ("tools/zuattach/main.cpp", '#include "os/input_file.h"\n'),
            "a tool folder on one below": ("tools/zuattach/scan/s.cpp",
                                           '#include "mailbox/mbox_reader.h"\n'),
            "beside in the tool's folder": ("tools/zuattach/forms/f.cpp",
                                            '#include "json_form.h"\n'),
            "the tool on the public headers": ("tools/zuattach/main.cpp",
                                               "#include <zuattach/tag_list.h>\n"),
            "standard and package headers": ("src/attach/a.cpp",
                                             "#include <string>\n#include <gtest/gtest.h>\n"),
            "an include in a comment": ("src/attach/a.cpp",
                                        '// #include "encoders/format_text.h"\n'),
        }
        for label, (path, text) in cases.items():
            with self.subTest(label):
                self.assertEqual(self.faults({path: text}), [])

    def test_an_include_without_an_arrow_is_named_with_file_line_and_both_layers(self):
        cases = {
            "upward": ("src/attach/tag_list.cpp",
                       '#include <string>\n#include "encoders/format_text.h"\n',
                       [no_arrow("src/attach/tag_list.cpp:2", "attach",
                                 "src/encoders/format_text.h", "encoders")]),
            "beside, no arrow": ("src/tagstring/t.cpp", '#include "mime/mime_text.h"\n',
                                 [no_arrow("src/tagstring/t.cpp:1", "tagstring",
                                           "src/mime/mime_text.h", "mime")]),
            "scan on encoders": ("src/scan/s.cpp", '#include "encoders/format_text.h"\n',
                                 [no_arrow("src/scan/s.cpp:1", "scan",
                                           "src/encoders/format_text.h", "encoders")]),
            "capi on the scanner's internals": ("src/capi/c.cpp",
                                                '#include "scan/scanned_list.h"\n',
                                                [no_arrow("src/capi/c.cpp:1", "capi",
                                                          "src/scan/scanned_list.h", "scan")]),
            "a layer on capi": ("src/scan/s.cpp", '#include "capi/handles.h"\n',
                                [no_arrow("src/scan/s.cpp:1", "scan", "src/capi/handles.h",
                                          "capi")]),
            "mime on dw": ("src/mime/m.cpp", '#include "dw/dw_entity.h"\n',
                           [no_arrow("src/mime/m.cpp:1", "mime", "src/dw/dw_entity.h", "dw")]),
            "below, but no arrow": ("src/conversion/c.cpp", '#include "platform/platform.h"\n',
                                    [no_arrow("src/conversion/c.cpp:1", "conversion",
                                              "src/platform/platform.h", "platform")]),
            "angle form": ("src/platform/p.cpp", "#include <attach/tag_map.h>\n",
                           [no_arrow("src/platform/p.cpp:1", "platform", "src/attach/tag_map.h",
                                     "attach")]),
            "a relative path": ("src/attach/a.cpp", '#  include "../mime/mime_text.h"\n',
                                [no_arrow("src/attach/a.cpp:1", "attach", "src/mime/mime_text.h",
                                          "mime")]),
            "a tool header": ("src/mime/m.cpp", '#include "../../tools/zuattach/os/input_file.h"\n',
                              ["src/mime/m.cpp:1: layer mime includes "
                               "tools/zuattach/os/input_file.h, "
                               "which is neither a layer's header nor a public one"]),
        }
        for label, (path, text, expected) in cases.items():
            with self.subTest(label):
                self.assertEqual(self.faults({path: text}), expected)

    def test_the_tool_includes_from_src_only_the_files_named(self):
        text = '#include "mime/field_rules.h"\n'
        refused = ["tools/zuattach/forms/list_faults.cpp:1: the tool zuattach includes "
                   "src/mime/field_rules.h of layer mime: a tool includes the public headers, "
                   "its own, and from src/ only the shared rules named in TOOL_MAY_INCLUDE"]
        cases = {
            "nothing named": ((), refused),
            "another file named": (("src/mime/mime_text.h",), refused),
            "the file named": (("src/mime/field_rules.h",), []),
        }
        for label, (named, expected) in cases.items():
            with self.subTest(label):
                self.assertEqual(
                    self.faults({"tools/zuattach/forms/list_faults.cpp": text}, tool_may_include=named),
                    expected)

    def test_the_tool_folders_include_only_what_their_picture_draws(self):
        cases = {
            "upward": ("tools/zuattach/mailbox/m.cpp", '#include "scan/scan_message.h"\n',
                       ["tools/zuattach/mailbox/m.cpp:1: the tool's folder mailbox includes "
                        "tools/zuattach/scan/scan_message.h of its folder scan: the picture of "
                        "the tool has no arrow from mailbox to scan"]),
            "beside, no arrow": ("tools/zuattach/forms/f.cpp", '#include "os/input_file.h"\n',
                                 ["tools/zuattach/forms/f.cpp:1: the tool's folder forms "
                                  "includes tools/zuattach/os/input_file.h of its folder os: "
                                  "the picture of the tool has no arrow from forms to os"]),
            "a library header in mailbox": (
                "tools/zuattach/mailbox/m.cpp", "#include <zuattach/tag_list.h>\n",
                ["tools/zuattach/mailbox/m.cpp:1: the tool's folder mailbox includes "
                 "include/zuattach/tag_list.h: it reads mail without the library and includes "
                 "no library header"]),
            "a folder not drawn": ("tools/zuattach/misc/x.cpp", "",
                                   ["tools/zuattach/misc/x.cpp: lies in tools/zuattach/misc/, "
                                    "which is not a folder of the tool's picture"]),
        }
        for label, (path, text, expected) in cases.items():
            with self.subTest(label):
                self.assertEqual(self.faults({path: text}), expected)

    def test_a_header_the_tool_may_include_brings_in_nothing_more(self):
        named = ("src/mime/field_rules.h", "src/platform/platform.h")
        cases = {
            "a public header": ("#include <zuattach/tag_list.h>\n", []),
            "another named header": ('#include "platform/platform.h"\n', []),
            "a standard header": ("#include <cstring>\n", []),
            "a header not named": ('#include "mime/mime_text.h"\n',
                                   ["src/mime/field_rules.h:1: src/mime/field_rules.h, which "
                                    "the tool may include, includes src/mime/mime_text.h: a "
                                    "header the tool shares includes only public headers and "
                                    "the others named in TOOL_MAY_INCLUDE"]),
        }
        for label, (text, expected) in cases.items():
            with self.subTest(label):
                self.assertEqual(
                    self.faults({"src/mime/field_rules.h": text}, tool_may_include=named),
                    expected)

    def test_the_python_package_stands_on_the_public_headers(self):
        def refused(at, header):
            return ("%s: the Python package includes %s: its module includes the public "
                    "headers and its own files only" % (at, header))

        cases = {
            "a public header": ("python/src/m.cpp", "#include <zuattach/tag_list.h>\n", []),
            "its own header": ("python/src/m.cpp", '#include "text.h"\n', []),
            "pybind11 and Python": ("python/src/m.cpp",
                                    "#include <pybind11/pybind11.h>\n#include <Python.h>\n", []),
            "a layer's header": ("python/src/m.cpp", '#include "mime/mime_text.h"\n',
                                 [refused("python/src/m.cpp:1", "src/mime/mime_text.h")]),
            "a shared rule of the tool": ("python/src/m.cpp", '#include "mime/field_rules.h"\n',
                                          [refused("python/src/m.cpp:1",
                                                   "src/mime/field_rules.h")]),
            "a tool header": ("python/src/m.cpp",
                              '#include "../../tools/zuattach/os/input_file.h"\n',
                              [refused("python/src/m.cpp:1", "tools/zuattach/os/input_file.h")]),
            "an OS header": ("python/src/m.cpp", "#include <unistd.h>\n",
                             [os_header("python/src/m.cpp:1", "unistd.h")]),
            "a layer on the package": ("src/mime/m.cpp", '#include "../../python/src/text.h"\n',
                                       ["src/mime/m.cpp:1: layer mime includes python/src/text.h, "
                                        "which is neither a layer's header nor a public one"]),
        }
        for label, (path, text, expected) in cases.items():
            with self.subTest(label):
                self.assertEqual(self.faults({path: text}), expected)

    def test_os_headers_only_in_the_platform_seams(self):
        cases = {
            "windows.h in a layer": ("src/encoders/e.cpp", "#include <Windows.h>\n",
                                     [os_header("src/encoders/e.cpp:1", "Windows.h")]),
            "sys/ in a layer": ("src/mime/m.cpp", "#include <sys/stat.h>\n",
                                [os_header("src/mime/m.cpp:1", "sys/stat.h")]),
            "openssl/ in a layer": ("src/attach/a.h", "#include <openssl/evp.h>\n",
                                    [os_header("src/attach/a.h:1", "openssl/evp.h")]),
            "fcntl.h in the tool": ("tools/zuattach/os/input_file.cpp",
                                    "#if defined(_WIN32)\n#include <fcntl.h>\n#endif\n",
                                    [os_header("tools/zuattach/os/input_file.cpp:2", "fcntl.h")]),
            "iconv.h in the platform layer": ("src/platform/charset.cpp", "#include <iconv.h>\n",
                                              []),
            "io.h in the tool's seam": ("tools/zuattach/os/platform_win32.cpp", "#include <io.h>\n",
                                        []),
        }
        for label, (path, text, expected) in cases.items():
            with self.subTest(label):
                self.assertEqual(self.faults({path: text}), expected)

    def test_source_files_outside_the_picture(self):
        cases = {
            "a folder that is no layer": ("src/module/globals.cpp", "",
                                          ["src/module/globals.cpp: lies in src/module/, which is "
                                           "not a layer of the picture"]),
            "directly in src/": ("src/globals.cpp", "",
                                 ["src/globals.cpp: lies outside the folders of the layers and "
                                  "the tools"]),
        }
        for label, (path, text, expected) in cases.items():
            with self.subTest(label):
                self.assertEqual(self.faults({path: text}), expected)

    def test_the_command_fails_on_a_planted_fault_and_passes_without_it(self):
        planted = self.plant({"src/attach/a.cpp": '#include "mime/mime_text.h"\n'})
        run = subprocess.run([sys.executable, CHECK, planted], capture_output=True, text=True)
        expected = no_arrow("src/attach/a.cpp:1", "attach", "src/mime/mime_text.h", "mime")
        self.assertEqual((run.returncode, run.stdout), (1, expected + "\n"))
        run = subprocess.run([sys.executable, CHECK, self.plant({})], capture_output=True,
                             text=True)
        self.assertEqual((run.returncode, run.stdout), (0, ""))


if __name__ == "__main__":
    if CHECK is None:
        sys.exit("usage: check_layers_test.py PATH_TO_check_layers.py")
    unittest.main()
