# Installs the build into a fresh prefix and builds the consumer against it, once through
# find_package and once through pkg-config, and runs both and the installed tool.
#   BUILD_DIR, WORK, CONSUMER_DIR, CXX, PKG_CONFIG, LIBDIR, BINDIR, INCLUDEDIR, WITH_TOOL

set(prefix "${WORK}/prefix")
set(expected " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>> <<ZUEND>> \napplication/pdf\n")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_steps.cmake")

run("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

# The library with its SONAME links, the headers, both package descriptions, Mimes.ini
# beside the library, the tool.
set(lib "${prefix}/${LIBDIR}")
set(installed "${lib}/libzuattach.so.1.0.0" "${INCLUDEDIR}/zuattach/zuattach.h"
              "${lib}/cmake/ZuAttach/ZuAttachConfig.cmake" "${lib}/pkgconfig/zuattach.pc"
              "${lib}/Mimes.ini")
if(WITH_TOOL)
  list(APPEND installed "${BINDIR}/zuattach")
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

# Through find_package: ZuAttach::zuattach.
run("configure the find_package consumer" "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}"
    -B "${WORK}/cmake-consumer" "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}")
run("build the find_package consumer" "${CMAKE_COMMAND}" --build "${WORK}/cmake-consumer")
run("the find_package consumer" "${WORK}/cmake-consumer/zuattach_consumer")
expect_output("the find_package consumer" "${expected}")

# Through pkg-config, which finds the prefix the package was installed to.
set(pkg_config "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${lib}/pkgconfig" "${PKG_CONFIG}")
run("pkg-config libdir" ${pkg_config} --variable=libdir zuattach)
string(STRIP "${run_output}" libdir)
file(REAL_PATH "${libdir}" libdir)
file(REAL_PATH "${lib}" real_lib)
if(NOT libdir STREQUAL real_lib)
  message(FATAL_ERROR "pkg-config names the library folder ${libdir}, not ${real_lib}")
endif()
run("pkg-config flags" ${pkg_config} --cflags --libs zuattach)
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run("build the pkg-config consumer" "${CXX}" -std=c++17 "${CONSUMER_DIR}/consumer.cpp"
    ${flags} "-Wl,-rpath,${lib}" -o "${WORK}/pkg-config-consumer")
run("the pkg-config consumer" "${WORK}/pkg-config-consumer")
expect_output("the pkg-config consumer" "${expected}")

# The installed tool finds the installed library and its Mimes.ini.
if(NOT WITH_TOOL)
  return()
endif()
run("the installed tool" "${prefix}/${BINDIR}/zuattach" mime-type pdf)
expect_output("the installed tool" "application/pdf\n")
