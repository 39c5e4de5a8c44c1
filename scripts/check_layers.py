#!/usr/bin/env python3
"""The layer check: every include in src/, tools/ and python/ follows the picture of
src/README.md.

    check_layers.py [ROOT]

ROOT is the source tree (by default the one that holds this script). Each fault is one line,
"file:line: what", and the exit status is 1 when there is any:
- a file of a layer includes a header of a layer that the table below does not let it use
  (one above it, or one beside it with no arrow between them);
- a tool file includes a header of src/ that is not named in TOOL_MAY_INCLUDE, or a header
  named there includes one of ours that is neither public nor named there;
- a file of a tool includes a file of a folder of the tool that TOOL_FOLDERS does not let it
  use, or a folder without the library includes a library header;
- a file of the Python package's compiled module (python/) includes a file of ours that is
  neither public nor its own: it stands on the public headers, as any caller of the library;
- a file outside src/platform/ and tools/*/os/platform_*.cpp includes an OS header;
- a source file lies outside src/<layer>/ and tools/<tool>/, in a folder of src/ that is not a
  layer, or in a folder of a tool that is not one of its folders; a layer includes a file of
  ours that is neither a layer's header nor a public one.
An include is taken to mean the file that the compiler finds for it: beside the including file
(quoted form only), then, for a tool's file, under the tool's folder, then under src/, then
under include/.
"""

import fnmatch
import os
import re
import sys

# Each layer of src/ and the layers its files may include besides their own, as the picture
# draws the arrows.
LAYERS = {
    "util": (),
    "platform": ("util",),
    "attach": ("util",),
    "tagstring": ("util", "attach"),
    "mime": ("util", "platform"),
    "dw": ("util", "mime"),
    "mimetypes": ("util", "platform"),
    "encoders": ("util", "platform", "attach", "mime", "dw", "mimetypes"),
    "conversion": ("attach", "tagstring", "encoders"),
    "scan": ("util", "platform", "attach", "mime", "mimetypes"),
    # The C interface stands on the classes and plain functions as every caller sees them, and
    # tells where the lookups read Mimes.ini.
    "capi": ("mimetypes",),
}

# The headers of src/ that a tool may include besides the public ones: header-only rules that
# the library and the tool share, so that the tool does not copy them. Each by its path. They
# include nothing of ours but public headers and each other, so the tool gets nothing more.
TOOL_MAY_INCLUDE = (
    "src/util/base64_alphabet.h",
    "src/util/c_space.h",
    "src/util/hex_digit.h",
    "src/util/utf8_sequence.h",
    "src/encoders/encoder_ia_without_lookup.h",
    "src/encoders/length_prefixed.h",
    "src/mime/field_rules.h",
    "src/mime/field_line.h",
)

# The folders of a tool and the folders each may include besides its own; "" is the tool's own
# folder, where main.cpp builds the app. The mailbox folder includes no library header: what
# reads mail files and folders stands apart from the library, so that other programs link it.
TOOL_FOLDERS = {
    "base": (),
    "os": ("base",),
    "mailbox": ("base", "os"),
    "forms": ("base",),
    "scan": ("base", "os", "mailbox", "forms"),
    "commands": ("base", "os", "mailbox", "forms", "scan"),
    "": ("base", "os", "commands"),
}
TOOL_FOLDERS_WITHOUT_LIBRARY = ("mailbox",)

# OS and system headers, by the name an include gives them (letter case ignored), and the
# files that may include them.
OS_HEADERS = ("windows.h", "io.h", "fcntl.h", "dlfcn.h", "unistd.h", "sys/*", "iconv.h",
              "openssl/*", "objbase.h", "bcrypt.h")
OS_HEADER_PLACES = ("src/platform/*", "tools/*/os/platform_*.cpp")

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inc", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_os_header(name):
    name = name.lower()
    return any(fnmatch.fnmatchcase(name, pattern) for pattern in OS_HEADERS)


def resolve(root, including, form, name):
    """The path of the file an include names, relative to root, or None for a file not ours."""
    places = [os.path.dirname(including)] if form == '"' else []
    kind, place = owner(including)
    if kind == "tool":
        places.append("tools/" + place)  # a tool's files include each other from its folder
    places += ["src", "include"]
    for place in places:
        candidate = os.path.normpath(os.path.join(place, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def owner(path):
    """("public" | "layer" | "tool" | "binding" | None, the layer, tool or binding folder) of a
    path under root."""
    parts = path.split("/")
    if parts[0] == "include":
        return "public", None
    if parts[0] == "src" and len(parts) > 2:
        return "layer", parts[1]
    if parts[0] == "tools" and len(parts) > 2:
        return "tool", parts[1]
    if parts[0] == "python" and len(parts) > 1:
        return "binding", parts[0]
    return None, None


def tool_folder(path):
    """The folder of a tool's file below the tool's own folder, "" for a file right in it."""
    parts = path.split("/")
    return parts[2] if len(parts) >= 4 else ""


def tool_include_fault(including, target, tool_folders):
    """What is wrong with a tool's file including another file of the same tool, or a public
    header; None when the picture of the tool's folders allows it."""
    folder = tool_folder(including)
    if owner(target)[0] == "public":
        if folder in TOOL_FOLDERS_WITHOUT_LIBRARY:
            return ("the tool's folder %s includes %s: it reads mail without the library and "
                    "includes no library header" % (folder, target))
        return None
    target_folder = tool_folder(target)
    if target_folder == folder or target_folder in tool_folders.get(folder, ()):
        return None
    return ("the tool's folder %s includes %s of its folder %s: the picture of the tool has no "
            "arrow from %s to %s" % (folder or "(top)", target, target_folder or "(top)",
                                     folder or "(top)", target_folder or "(top)"))


def include_fault(including, target, layers, tool_may_include, tool_folders=None):
    """What is wrong with `including` (a file of a layer, a tool or the binding) including
    `target`."""
    kind, place = owner(including)
    target_kind, target_place = owner(target)
    if kind == "tool" and tool_folders is not None and (
            target_kind == "public" or (target_kind == "tool" and target_place == place)):
        return tool_include_fault(including, target, tool_folders)
    if target_kind == "public":
        return None
    if kind == "binding":
        if target_kind == "binding":
            return None
        return ("the Python package includes %s: its module includes the public headers and "
                "its own files only" % target)
    if including in tool_may_include and target not in tool_may_include:
        return ("%s, which the tool may include, includes %s: a header the tool shares includes "
                "only public headers and the others named in TOOL_MAY_INCLUDE" % (including,
                                                                                  target))
    if kind == "layer":
        if target_kind != "layer":
            return "layer %s includes %s, which is neither a layer's header nor a public one" % (
                place, target)
        if target_place == place or target_place in layers[place]:
            return None
        return "layer %s includes %s of layer %s: the picture has no arrow from %s to %s" % (
            place, target, target_place, place, target_place)
    if (target_kind == "tool" and target_place == place) or target in tool_may_include:
        return None
    whose = "layer " + target_place if target_kind == "layer" else "no layer"
    return ("the tool %s includes %s of %s: a tool includes the public headers, its own, and "
            "from src/ only the shared rules named in TOOL_MAY_INCLUDE" % (place, target, whose))


def file_faults(root, path, layers, tool_may_include, tool_folders=TOOL_FOLDERS):
    """The faults of one source file under src/, tools/ or python/."""
    kind, place = owner(path)
    if kind is None:
        return ["%s: lies outside the folders of the layers and the tools" % path]
    if kind == "layer" and place not in layers:
        return ["%s: lies in src/%s/, which is not a layer of the picture" % (path, place)]
    if kind == "tool" and tool_folder(path) not in tool_folders:
        return ["%s: lies in tools/%s/%s/, which is not a folder of the tool's picture" % (
            path, place, tool_folder(path))]
    faults = []
    may_include_os = any(fnmatch.fnmatchcase(path, pattern) for pattern in OS_HEADER_PLACES)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            form, name = match.groups()
            if is_os_header(name):
                if not may_include_os:
                    faults.append("%s:%d: %s is an OS header, which only src/platform/ and "
                                  "tools/*/os/platform_*.cpp include" % (path, number, name))
                continue
            target = resolve(root, path, form, name)
            if target is None:
                continue  # the standard library or a package
            fault = include_fault(path, target, layers, tool_may_include, tool_folders)
            if fault:
                faults.append("%s:%d: %s" % (path, number, fault))
    return faults


def find_faults(root, layers=LAYERS, tool_may_include=TOOL_MAY_INCLUDE, tool_folders=TOOL_FOLDERS):
    """Every fault of the source files under src/, tools/ and python/ of the tree at root."""
    faults = []
    for top in ("src", "tools", "python"):
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.relpath(os.path.join(folder, name), root)
                    faults += file_faults(root, path.replace(os.sep, "/"), layers,
                                          tool_may_include, tool_folders)
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = find_faults(os.path.abspath(root))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
