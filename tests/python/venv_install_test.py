#!/usr/bin/env python3
"""The package installs into a virtual environment from the source tree, without the network,
as the README says: a venv made by this interpreter with --system-site-packages (for Debian's
setuptools and wheel), and pip install --no-index --no-build-isolation of python/. The package
that comes out runs from the venv on its own copy of the library and its Mimes.ini, and the
source tree gains no file.

  venv_install_test.py SOURCE_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

SOURCE, WORK = (os.path.abspath(path) for path in sys.argv[1:3])

# Run by the venv's interpreter in a folder of its own.
CHECK = r"""
import os, sys, zuattach
package = os.path.dirname(zuattach.__file__)
assert package.startswith(sys.prefix + os.sep), package
with open("/proc/self/maps") as maps:
    loaded = {line.split()[-1] for line in maps if "libzuattach" in line}
assert loaded == {os.path.join(package, "libzuattach.so.1")}, loaded
assert os.path.isfile(os.path.join(package, "py.typed"))
assert zuattach.mime_type_of("pdf") == "application/pdf"
with open(sys.argv[1], "rb") as message:
    scanned = zuattach.scan(message.read(), hashes=True)
print(zuattach.__version__, len(scanned.attachments), scanned.attachments[1].name)
"""


def files_below(folder):
    found = set()
    for root, folders, names in os.walk(folder):
        folders[:] = [name for name in folders if name != "__pycache__"]
        found.update(os.path.relpath(os.path.join(root, name), folder) for name in names)
    return found


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as lists:
        text = lists.read()
    return text.split("project(ZuAttach VERSION ", 1)[1].split()[0]


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    venv = os.path.join(WORK, "venv")
    before = files_below(os.path.join(SOURCE, "python"))
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", venv], check=True)
    python = os.path.join(venv, "bin", "python")
    environment = dict(os.environ, ZU_PYTHON_BUILD_DIR=os.path.join(WORK, "build"),
                       PIP_NO_CACHE_DIR="1", PIP_DISABLE_PIP_VERSION_CHECK="1")
    environment.pop("PYTHONPATH", None)
    subprocess.run([python, "-m", "pip", "install", "--no-index", "--no-build-isolation",
                    os.path.join(SOURCE, "python")], check=True, env=environment)
    after = files_below(os.path.join(SOURCE, "python"))
    if after != before:
        sys.exit("the install wrote into the source tree: %s" % sorted(after ^ before))
    elsewhere = os.path.join(WORK, "elsewhere")
    os.makedirs(elsewhere)
    done = subprocess.run([python, "-c", CHECK,
                           os.path.join(SOURCE, "examples", "mail", "report.eml")],
                          cwd=elsewhere, env=environment, capture_output=True, text=True)
    print(done.stdout + done.stderr)
    expected = "%s 5 Quartalsbericht Q3.pdf\n" % project_version()
    if done.returncode != 0 or done.stdout != expected:
        sys.exit("the installed package does not run as it should (expected %r)" % expected)
    return 0


if __name__ == "__main__":
    sys.exit(main())
