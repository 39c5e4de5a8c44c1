"""The Python examples of README.md run as written: every indented block whose first line
starts with ">>> ", in order, as one doctest, in a folder that holds a copy of examples/."""

import doctest
import os
import shutil

import zuattach
from conftest import SOURCE


def readme_examples():
    """The text of the README's Python blocks, each line with its indent removed."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
        lines = readme.read().split("\n")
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


def test_the_readme_examples_run(tmp_path, monkeypatch):
    blocks = readme_examples()
    assert len(blocks) >= 2, "README.md has lost its Python examples"
    shutil.copytree(os.path.join(SOURCE, "examples"), tmp_path / "examples")
    monkeypatch.chdir(tmp_path)
    test = doctest.DocTestParser().get_doctest("\n".join(blocks), {"zuattach": zuattach},
                                               "README.md", "README.md", 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    failed, attempted = runner.run(test)
    assert attempted > 10
    assert failed == 0, "%d of %d README examples failed (see above)" % (failed, attempted)
