# Installs the build into a fresh prefix, checks what is there, and builds the consumer against
# it and runs it and the installed tool (consume.cmake).
#   BUILD_DIR, WORK, CONSUMER_DIR, CXX, CC, PKG_CONFIG, LIBDIR, BINDIR, INCLUDEDIR, DATAROOTDIR,
#   MANDIR, WITH_TOOL, WITH_MAN_PAGE, WITH_STATIC, WITH_PYTHON (with PYTHON, the interpreter,
#   and PYTHON_DIR, where the package zuattach is installed below the prefix)

set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_steps.cmake")

run("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

# The library with its SONAME links, the headers, both package descriptions, Mimes.ini
# beside the library, the static library (when it is built), the tool with its bash completion
# and its man page (when it is built), the Python package (when it is built).
set(lib "${prefix}/${LIBDIR}")
set(installed "${lib}/libzuattach.so.1.0.0" "${INCLUDEDIR}/zuattach/zuattach.h"
              "${lib}/cmake/ZuAttach/ZuAttachConfig.cmake" "${lib}/pkgconfig/zuattach.pc"
              "${lib}/Mimes.ini")
if(WITH_STATIC)
  list(APPEND installed "${lib}/libzuattach.a")
endif()
if(WITH_TOOL)
  list(APPEND installed "${BINDIR}/zuattach"
       "${DATAROOTDIR}/bash-completion/completions/zuattach")
endif()
if(WITH_MAN_PAGE)
  list(APPEND installed "${MANDIR}/man1/zuattach.1.gz")
endif()
if(WITH_PYTHON)
  list(APPEND installed "${PYTHON_DIR}/zuattach/__init__.py" "${PYTHON_DIR}/zuattach/dask.py"
       "${PYTHON_DIR}/zuattach/py.typed")
endif()
foreach(file IN LISTS installed)
  if(NOT IS_ABSOLUTE "${file}")
    set(file "${prefix}/${file}")
  endif()
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(link "libzuattach.so:libzuattach.so.1" "libzuattach.so.1:libzuattach.so.1.0.0")
  string(REPLACE ":" ";" pair "${link}")
  list(GET pair 0 name)
  list(GET pair 1 target)
  file(READ_SYMLINK "${lib}/${name}" points_to)
  if(NOT points_to STREQUAL target)
    message(FATAL_ERROR "${lib}/${name} points to '${points_to}', expected '${target}'")
  endif()
endforeach()

# The installed Python package loads the installed library, which has no copy beside the
# module, and reads the installed Mimes.ini.
if(WITH_PYTHON)
  file(WRITE "${WORK}/use_python_package.py" [=[
import sys
sys.path.insert(0, sys.argv[1])
import zuattach
assert zuattach.__file__.startswith(sys.argv[1]), zuattach.__file__
assert zuattach.extension_of("application/pdf") == ".pdf"
message = zuattach.scan(b"Content-Type: application/pdf; name=a.pdf\n\n%PDF")
assert [a.name for a in message.attachments] == ["a.pdf"], message
]=])
  run("the installed Python package" "${PYTHON}" -B "${WORK}/use_python_package.py"
      "${prefix}/${PYTHON_DIR}")
endif()

set(PREFIX "${prefix}")
set(SYSTEM OFF)
include("${CMAKE_CURRENT_LIST_DIR}/consume.cmake")
