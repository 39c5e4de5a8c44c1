# The optional parts and the packages they need, found here once for the whole build. A part
# whose package is missing (or turned away with CMAKE_DISABLE_FIND_PACKAGE_<Package>=ON) turns
# itself off for this run, with one line that names the package, so that a machine with only a
# compiler still builds the library. The option in the cache keeps its value: once the package
# is there, the next configure builds the part again.

# zu_turn_off_without(<option> <what is missing> <found>): sets <option> OFF in the caller's
# scope and says so, unless <found> is true.
function(zu_turn_off_without option missing found)
  if(NOT ${found})
    message(STATUS "ZuAttach: ${missing}, turned off")
    set(${option} OFF PARENT_SCOPE)
  endif()
endfunction()

# The tests, the benchmarks, the tool and the examples run on the shared library.
foreach(part "ZU_BUILD_TESTS|the tests need" "ZU_BUILD_BENCH|the benchmarks need"
             "ZU_BUILD_TOOLS|the tool needs" "ZU_BUILD_EXAMPLES|the examples need")
  string(REPLACE "|" ";" part "${part}")
  list(GET part 0 option)
  list(GET part 1 what)
  if(${option})
    zu_turn_off_without(${option} "${what} the shared library (BUILD_SHARED_LIBS is OFF)"
                        zu_shared)
  endif()
endforeach()

if(ZU_BUILD_TESTS)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    # No GoogleTest package for the target: tests/ builds it from the sources Debian ships.
    set(zu_googletest_sources FALSE)
    if(EXISTS /usr/src/googletest/CMakeLists.txt AND NOT CMAKE_DISABLE_FIND_PACKAGE_GTest)
      set(zu_googletest_sources TRUE)
    endif()
    zu_turn_off_without(ZU_BUILD_TESTS
      "the tests need GoogleTest's sources (Debian: googletest)" zu_googletest_sources)
  else()
    find_package(GTest)
    zu_turn_off_without(ZU_BUILD_TESTS "the tests need GoogleTest (Debian: libgtest-dev)"
                        GTest_FOUND)
    set(zu_gmock_found FALSE)
    if(TARGET GTest::gmock)
      set(zu_gmock_found TRUE)
    endif()
    if(ZU_BUILD_TESTS)
      zu_turn_off_without(ZU_BUILD_TESTS "the tests need GoogleMock (Debian: libgmock-dev)"
                          zu_gmock_found)
    endif()
  endif()
endif()
if(ZU_BUILD_TESTS)
  # The tests written in Python (the layer check, the peer tests, ...): without Python they
  # report a skip (and fail under CI=true), so that the gap shows in every test run.
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(STATUS "ZuAttach: the tests written in Python need Python 3 (Debian: python3), "
                   "turned off: they report a skip")
  endif()
  # The package test installs the build and builds consumers, one of them through pkg-config.
  set(zu_package_test ON)
  if(CMAKE_CROSSCOMPILING)
    set(zu_package_test OFF)
  else()
    zu_turn_off_without(zu_package_test "the package test needs the install rules (ZU_INSTALL)"
                        ZU_INSTALL)
  endif()
  if(zu_package_test)
    find_package(PkgConfig)
    zu_turn_off_without(zu_package_test "the package test needs pkg-config (Debian: pkg-config)"
                        PKG_CONFIG_FOUND)
  endif()
endif()

if(ZU_BUILD_BENCH)
  find_package(benchmark)
  zu_turn_off_without(ZU_BUILD_BENCH
    "the benchmarks need Google Benchmark (Debian: libbenchmark-dev)" benchmark_FOUND)
endif()

if(ZU_BUILD_TOOLS OR ZU_BUILD_FUZZ)
  if(WIN32)
    zu_windows_stage_tool_headers()
  endif()
  find_package(nlohmann_json 3)
endif()
if(ZU_BUILD_TOOLS)
  find_package(CLI11 2 CONFIG)
  zu_turn_off_without(ZU_BUILD_TOOLS "the tool needs nlohmann-json (Debian: nlohmann-json3-dev)"
                      nlohmann_json_FOUND)
  zu_turn_off_without(ZU_BUILD_TOOLS "the tool needs CLI11 (Debian: libcli11-dev)" CLI11_FOUND)
endif()
# The Debian package tests build the packages of the library and the tool, read them with
# dpkg-deb and lintian, and as root install them (tests/package). A build without the tool has
# none, as a cross build has no package test.
set(zu_deb_test OFF)
if(zu_package_test AND ZU_BUILD_TOOLS)
  set(zu_deb_test ON)
  set(zu_deb_programs_found TRUE)
  foreach(program dpkg-deb dpkg-shlibdeps dpkg-buildflags file lintian)
    string(MAKE_C_IDENTIFIER "ZU_${program}" variable)
    string(TOUPPER "${variable}" variable)
    find_program(${variable} ${program})
    if(NOT ${variable})
      set(zu_deb_programs_found FALSE)
    endif()
  endforeach()
  zu_turn_off_without(zu_deb_test
    "the Debian package tests need dpkg-dev, file and lintian (Debian: dpkg-dev file lintian)"
    zu_deb_programs_found)
endif()
# The tool's man page, installed with it (not on Windows), is made from docs/zuattach.1.md by
# pandoc.
set(zu_man_page OFF)
if(ZU_BUILD_TOOLS AND ZU_INSTALL AND NOT WIN32)
  find_program(ZU_PANDOC pandoc)
  set(zu_man_page ON)
  zu_turn_off_without(zu_man_page "the man page needs pandoc (Debian: pandoc)" ZU_PANDOC)
endif()
if(ZU_BUILD_FUZZ)
  set(zu_fuzz_tool ON)
  zu_turn_off_without(zu_fuzz_tool
    "the tool's fuzzers need nlohmann-json (Debian: nlohmann-json3-dev)" nlohmann_json_FOUND)
endif()

# The Python package: the interpreter's headers (FindPython under the prefix Python, apart from
# the Python3 that runs the other tests) and pybind11. It is built for the machine's own
# interpreter, so not in a cross build.
if(ZU_BUILD_PYTHON)
  set(zu_python_native TRUE)
  if(CMAKE_CROSSCOMPILING)
    set(zu_python_native FALSE)
  endif()
  zu_turn_off_without(ZU_BUILD_PYTHON
    "the Python package is built for the build machine's Python, not in a cross build"
    zu_python_native)
endif()
if(ZU_BUILD_PYTHON)
  set(Python_EXECUTABLE "${ZU_PYTHON_EXECUTABLE}")
  find_package(Python 3.9 COMPONENTS Interpreter Development.Module)
  zu_turn_off_without(ZU_BUILD_PYTHON
    "the Python package needs ${ZU_PYTHON_EXECUTABLE} and its headers (Debian: python3-dev)"
    Python_FOUND)
endif()
if(ZU_BUILD_PYTHON)
  find_package(pybind11 2.6 CONFIG)
  zu_turn_off_without(ZU_BUILD_PYTHON "the Python package needs pybind11 (Debian: pybind11-dev)"
                      pybind11_FOUND)
endif()

if(ZU_BUILD_DOCS)
  find_package(Doxygen 1.9)
  zu_turn_off_without(ZU_BUILD_DOCS "the API reference needs Doxygen 1.9 (Debian: doxygen)"
                      DOXYGEN_FOUND)
endif()
