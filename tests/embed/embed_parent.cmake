# Builds the project in parent/, which takes this source with add_subdirectory and sets none of
# its options, and runs the parent's program. Inside another project ZuAttach defines only the
# library's targets, writes no build type into the parent's cache, and still puts Mimes.ini
# beside the library. With SHARED_LIBS OFF the parent sets BUILD_SHARED_LIBS=OFF, as for all of
# its libraries: ZuAttach::zuattach is then the static library, no shared one is built, and the
# program reads the Mimes.ini beside itself.
#   SOURCE (this source), PARENT (the parent project), WORK, CXX, SHARED_LIBS
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/../support/run_steps.cmake")

set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")
set(shared_libs_switch)
if(NOT SHARED_LIBS)
  set(shared_libs_switch -DBUILD_SHARED_LIBS=OFF)
endif()

# No build type from the environment either: the parent's cache must show CMake's own empty one.
run("configure the parent"
    "${CMAKE_COMMAND}" -E env --unset=CMAKE_BUILD_TYPE
    "${CMAKE_COMMAND}" -S "${PARENT}" -B "${build}" -G "Unix Makefiles"
    "-DCMAKE_CXX_COMPILER=${CXX}" "-DZUATTACH_SOURCE=${SOURCE}" ${shared_libs_switch})
file(STRINGS "${build}/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=")
  message(FATAL_ERROR "the parent's cache holds '${build_type}', not an empty build type")
endif()

# Of ZuAttach's targets only the libraries, their layers, the tests' static copy and the copy of
# Mimes.ini beside the shared library.
file(STRINGS "${build}/zuattach_layers.txt" allowed)
list(APPEND allowed zu_library_static zu_library_internal)
if(SHARED_LIBS)
  set(library zu_library)
  list(APPEND allowed zu_library zu_mimes_ini)
else()
  set(library zu_library_static)
endif()
run("list the parent's targets" "${CMAKE_COMMAND}" --build "${build}" --target help)
string(REGEX MATCHALL "\\.\\.\\. zu_[A-Za-z0-9_]+" targets "${run_output}")
list(TRANSFORM targets REPLACE "^\\.\\.\\. " "")
set(extra ${targets})
list(REMOVE_ITEM extra ${allowed})
if(extra)
  message(FATAL_ERROR "the parent's build has targets beyond the library: ${extra}")
endif()
if(NOT library IN_LIST targets)
  message(FATAL_ERROR "the parent's build has no ${library}; its targets:\n${run_output}")
endif()

run("build the parent" "${CMAKE_COMMAND}" --build "${build}" -j 4)
if(NOT SHARED_LIBS)
  file(GLOB_RECURSE shared "${build}/*libzuattach.so*")
  if(shared)
    message(FATAL_ERROR "BUILD_SHARED_LIBS=OFF, and still a shared library: ${shared}")
  endif()
  file(COPY_FILE "${SOURCE}/data/Mimes.ini" "${build}/Mimes.ini")
endif()
run("the parent's program" "${build}/parent")
expect_output("the parent's program" "\
text left: [See the report.]
Message-ID: m1
record: c1 report.pdf
pdf: application/pdf
")
