"""The package's types and documentation: the stub of the compiled module matches it,
mypy --strict passes over the package and a program that uses it, and every public name has
a docstring."""

import ast
import importlib.util
import inspect
import os
import subprocess
import sys

import pytest

import zuattach
from zuattach import _core

PACKAGE = os.path.dirname(zuattach.__file__)

# A program on the public interface, with the types a caller sees.
USAGE = '''
import io
import mmap
from typing import List, Optional

import zuattach

def names(data: bytes) -> List[str]:
    message: zuattach.Message = zuattach.scan(data, hashes=True, nested=False)
    sizes: List[int] = [attachment.size for attachment in message.attachments]
    digest: Optional[str] = message.attachments[0].sha256
    return [attachment.name for attachment in message.attachments if sizes and digest]

def forms(attachments: zuattach.AttachmentList) -> str:
    record: zuattach.Record = attachments[0]
    size: Optional[int] = record.size
    record.display_name = "a.txt"
    attachments.merge(zuattach.from_mime(zuattach.to_mime(attachments)), "X-Link")
    read: zuattach.TagStringRead = zuattach.read_tag_string(
        zuattach.write_tag_string(attachments, b"text"))
    written: int = zuattach.write_content(b"", "2", io.BytesIO())
    return zuattach.format_for_tif(read.rest, zuattach.Form.LENGTH_PREFIXED) + str(size) + str(
        written)

def failure(error: zuattach.Error) -> str:
    return "%s %x" % (error.name, error.code)
'''


def mypy():
    if importlib.util.find_spec("mypy") is None:
        pytest.skip("no mypy for %s (Debian: python3-mypy)" % sys.executable)
    return [sys.executable, "-m", "mypy"]


def test_the_stub_of_the_compiled_module_matches_it(tmp_path):
    done = subprocess.run([*mypy()[:-1], "mypy.stubtest", "zuattach._core", "--concise"],
                          capture_output=True, text=True, cwd=tmp_path, check=False)
    assert done.returncode == 0, done.stdout + done.stderr
    # stubtest cannot read the parameters of pybind11's functions; their docstrings name them.
    with open(os.path.join(PACKAGE, "_core.pyi"), encoding="utf-8") as stub:
        stubbed = {node.name: [argument.arg for argument in node.args.args]
                   for node in ast.parse(stub.read()).body if isinstance(node, ast.FunctionDef)}
    compiled = {name: function for name, function in vars(_core).items()
                if callable(function) and not name.startswith("_")}
    assert set(stubbed) == set(compiled)
    for name, function in compiled.items():
        signature = function.__doc__.split("\n", 1)[0]
        assert signature.startswith(name + "(")
        parameters = signature[len(name) + 1:signature.index(")")]
        assert [part.split(":")[0].strip() for part in parameters.split(",")] == stubbed[name]


def test_mypy_strict_passes_over_the_package_and_a_program_on_it(tmp_path):
    program = tmp_path / "usage.py"
    program.write_text(USAGE)
    done = subprocess.run([*mypy(), "--strict", "--no-incremental", "--cache-dir",
                           str(tmp_path / "cache"), PACKAGE, str(program)],
                          capture_output=True, text=True, cwd=tmp_path, check=False)
    assert done.returncode == 0, done.stdout + done.stderr


def public_objects():
    for name in zuattach.__all__:
        value = getattr(zuattach, name)
        yield name, value
        if inspect.isclass(value):
            for member, attribute in vars(value).items():
                if not member.startswith("_") and (callable(attribute) or isinstance(
                        attribute, property) or hasattr(attribute, "__get__")):
                    yield name + "." + member, attribute


def test_every_public_name_is_documented():
    assert os.path.isfile(os.path.join(PACKAGE, "py.typed"))
    assert sorted(zuattach.__all__) == sorted(name for name in dir(zuattach)
                                              if not name.startswith("_") and not inspect.ismodule(
                                                  getattr(zuattach, name)))
    undocumented = [name for name, value in public_objects()
                    if not (getattr(value, "__doc__", None) or "").strip()]
    assert undocumented == []
    assert zuattach.__doc__ and _core.__doc__
