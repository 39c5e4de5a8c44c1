"""The compiled part of the package zuattach, made by the project's CMake build.

build_ext configures the source tree this folder belongs to (its parent) for the interpreter
that runs it, builds the target zu_python, and copies the files the build makes into the
package (package_files.txt names them: the module, the shared library it loads from beside
itself, and Mimes.ini). Everything is written below ZU_PYTHON_BUILD_DIR, or else below
build/python-setup/ of the source tree, so that the source folders stay as they are; CMake's
CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs.
"""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
WORK = os.path.abspath(os.environ.get("ZU_PYTHON_BUILD_DIR")
                       or os.path.join(SOURCE, "build", "python-setup"))


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as lists:
        found = re.search(r"project\(ZuAttach VERSION ([0-9.]+)", lists.read())
    if not found:
        sys.exit("%s is not the ZuAttach source tree" % SOURCE)
    return found.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.join(WORK, "cmake")
        subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DZU_BUILD_PYTHON=ON", "-DZU_PYTHON_EXECUTABLE=" + sys.executable,
                        "-DZU_BUILD_TESTS=OFF", "-DZU_BUILD_TOOLS=OFF", "-DZU_BUILD_BENCH=OFF",
                        "-DZU_BUILD_EXAMPLES=OFF", "-DZU_INSTALL=OFF"], check=True)
        subprocess.run(["cmake", "--build", build, "--target", "zu_python"], check=True)
        made = os.path.join(build, "python")
        package = os.path.dirname(os.path.abspath(self.get_ext_fullpath(ext.name)))
        os.makedirs(package, exist_ok=True)
        with open(os.path.join(made, "package_files.txt"), encoding="utf-8") as names:
            for name in names.read().split():
                shutil.copyfile(os.path.join(made, "zuattach", name),
                                os.path.join(package, name))


os.makedirs(WORK, exist_ok=True)
setup(
    version=project_version(),
    ext_modules=[Extension("zuattach._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": os.path.join(WORK, "setuptools")},
             "egg_info": {"egg_base": WORK}},
)
