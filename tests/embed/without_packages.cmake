# Configures this source on its own, in one build folder, once with each optional package turned
# away (CMAKE_DISABLE_FIND_PACKAGE_<Package>=ON) and once more with none, and builds the library
# each time. With a package turned away the configure must succeed, say which part it turned
# off, and that part's marker (a target or a test) must be gone. In the last configure every
# part is back on, unless it says why not: nothing of a turned-off part sticks in the cache.
#   SOURCE (this source), WORK, CXX
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/../support/run_steps.cmake")

# package | the part's line, after "ZuAttach: " | the part's marker ("" for none)
set(cases
  "GTest|the tests need GoogleTest|zu_conversion_test"
  "benchmark|the benchmarks need Google Benchmark|zu_bench"
  "CLI11|the tool needs CLI11|zu_cli"
  "nlohmann_json|the tool needs nlohmann-json|zu_cli"
  "PkgConfig|the package test needs pkg-config|package_install_consumer"
  # The tests that run Python stay, and report a skip.
  "Python3|the tests written in Python need Python 3|")

set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")

# configure(<package or "">): configures with that package turned away and every other one let
# in again, builds the library, and leaves the configure's output in configure_output and the
# targets and tests that exist in present.
function(configure disabled)
  set(switches)
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 package)
    if(package STREQUAL disabled)
      list(APPEND switches "-DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON")
    else()
      list(APPEND switches "-DCMAKE_DISABLE_FIND_PACKAGE_${package}=OFF")
    endif()
  endforeach()
  run("configure without '${disabled}'"
      "${CMAKE_COMMAND}" -E env --unset=CMAKE_BUILD_TYPE
      "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" -G "Unix Makefiles"
      "-DCMAKE_CXX_COMPILER=${CXX}" ${switches})
  set(configure_output "${run_output}" PARENT_SCOPE)
  run("build the library without '${disabled}'"
      "${CMAKE_COMMAND}" --build "${build}" --target zu_library -j 4)
  run("list the targets" "${CMAKE_COMMAND}" --build "${build}" --target help)
  string(REGEX MATCHALL "\\.\\.\\. [A-Za-z0-9_]+" targets "${run_output}")
  list(TRANSFORM targets REPLACE "^\\.\\.\\. " "")
  run("list the tests" "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -N)
  string(REGEX MATCHALL "Test +#[0-9]+: [A-Za-z0-9_]+" tests "${run_output}")
  list(TRANSFORM tests REPLACE "^Test +#[0-9]+: " "")
  set(present ${targets} ${tests} PARENT_SCOPE)
endfunction()

# said_off(<line> <result>): whether the configure printed "ZuAttach: <line>..., turned off".
function(said_off line result)
  string(REGEX MATCHALL "-- ZuAttach: [^\n]*" said "${configure_output}")
  set(found FALSE)
  foreach(said_line IN LISTS said)
    string(FIND "${said_line}" "-- ZuAttach: ${line}" at)
    if(at EQUAL 0 AND said_line MATCHES ", turned off")
      set(found TRUE)
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

set(first TRUE)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 package)
  list(GET case 1 line)
  list(GET case 2 marker)
  configure(${package})
  if(first)
    # A build on its own, given no build type, is optimised.
    file(STRINGS "${build}/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
    if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=Release")
      message(FATAL_ERROR "a build on its own has '${build_type}', not Release")
    endif()
    set(first FALSE)
  endif()
  said_off("${line}" said)
  if(NOT said)
    message(FATAL_ERROR "without ${package} the configure did not say\n"
                        "  ZuAttach: ${line} ..., turned off\nIt printed:\n${configure_output}")
  endif()
  if(marker AND marker IN_LIST present)
    message(FATAL_ERROR "without ${package} ${marker} is still there")
  endif()
endforeach()

configure("")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 package)
  list(GET case 1 line)
  list(GET case 2 marker)
  said_off("${line}" said)
  if(marker AND NOT said AND NOT marker IN_LIST present)
    message(FATAL_ERROR "with ${package} let in again ${marker} is missing, "
                        "and the configure does not say why:\n${configure_output}")
  endif()
  if(marker AND said AND marker IN_LIST present)
    message(FATAL_ERROR "the configure says '${line}', turned off, yet ${marker} is there")
  endif()
endforeach()
