"""The Python examples of README.md and docs/python.md run as written: every indented block
whose first line starts with ">>> ", in order, as one doctest per page, in a folder that holds a
copy of examples/."""

import doctest
import os
import shutil

import pytest

import zuattach
from conftest import SOURCE


PAGES = ("README.md", "docs/python.md")


def python_examples(page):
    """The text of the page's Python blocks, each line with its indent removed."""
    with open(os.path.join(SOURCE, page), encoding="utf-8") as text:
        lines = text.read().split("\n")
    blocks, block = [], None
    for line in lines + [""]:
        indented = line.startswith("    ")
        if block is None and indented and line[4:].startswith(">>> "):
            block = []
        if block is not None:
            if indented:
                block.append(line[4:])
                continue
            blocks.append("\n".join(block) + "\n")
            block = None
    return blocks


@pytest.mark.parametrize("page, least", [("README.md", 3), ("docs/python.md", 10)])
def test_the_examples_of_the_page_run(page, least, tmp_path, monkeypatch):
    blocks = python_examples(page)
    assert blocks, "%s has lost its Python examples" % page
    shutil.copytree(os.path.join(SOURCE, "examples"), tmp_path / "examples")
    monkeypatch.chdir(tmp_path)
    test = doctest.DocTestParser().get_doctest("\n".join(blocks), {"zuattach": zuattach},
                                               page, page, 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    failed, attempted = runner.run(test)
    assert attempted >= least
    assert failed == 0, "%d of %d examples of %s failed (see above)" % (failed, attempted, page)
