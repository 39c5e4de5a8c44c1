# Builds the project in parent/, which takes this source with add_subdirectory and sets none of
# its options, and runs the parent's program. Inside another project ZuAttach defines only the
# library's targets, writes no build type into the parent's cache, and still puts Mimes.ini
# beside the library.
#   SOURCE (this source), PARENT (the parent project), WORK, CXX
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/../support/run_steps.cmake")

set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")

# No build type from the environment either: the parent's cache must show CMake's own empty one.
run("configure the parent"
    "${CMAKE_COMMAND}" -E env --unset=CMAKE_BUILD_TYPE
    "${CMAKE_COMMAND}" -S "${PARENT}" -B "${build}" -G "Unix Makefiles"
    "-DCMAKE_CXX_COMPILER=${CXX}" "-DZUATTACH_SOURCE=${SOURCE}")
file(STRINGS "${build}/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=")
  message(FATAL_ERROR "the parent's cache holds '${build_type}', not an empty build type")
endif()

# Of ZuAttach's targets only the library, its layers, its static copy and the copy of Mimes.ini.
file(STRINGS "${build}/zuattach_layers.txt" allowed)
list(APPEND allowed zu_library zu_library_internal zu_mimes_ini)
run("list the parent's targets" "${CMAKE_COMMAND}" --build "${build}" --target help)
string(REGEX MATCHALL "\\.\\.\\. zu_[A-Za-z0-9_]+" targets "${run_output}")
list(TRANSFORM targets REPLACE "^\\.\\.\\. " "")
set(extra ${targets})
list(REMOVE_ITEM extra ${allowed})
if(extra)
  message(FATAL_ERROR "the parent's build has targets beyond the library: ${extra}")
endif()
if(NOT zu_library IN_LIST targets)
  message(FATAL_ERROR "the parent's build has no zu_library; its targets:\n${run_output}")
endif()

run("build the parent" "${CMAKE_COMMAND}" --build "${build}" -j 4)
run("the parent's program" "${build}/parent")
expect_output("the parent's program" "\
text left: [See the report.]
Message-ID: m1
record: c1 report.pdf
pdf: application/pdf
")
