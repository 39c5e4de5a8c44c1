# A build of the library alone with BUILD_SHARED_LIBS=OFF, installed into the prefix it was
# configured for: the install holds the static library and no shared one, find_package gives
# it as ZuAttach::zuattach, and pkg-config --static links it with the C compiler. The programs
# have no Mimes.ini beside them, so what they print comes from the installed one, which is
# where a program linked with the static library looks next.
#   SOURCE (this source), WORK, CONSUMER_DIR, CXX, CC, PKG_CONFIG
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/../support/run_steps.cmake")

set(build "${WORK}/build")
set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")

run("configure the static library alone" "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}"
    "-DCMAKE_CXX_COMPILER=${CXX}" -DBUILD_SHARED_LIBS=OFF "-DCMAKE_INSTALL_PREFIX=${prefix}"
    -DCMAKE_INSTALL_LIBDIR=lib)
foreach(part tests benchmarks tool examples)
  if(NOT run_output MATCHES "ZuAttach: the ${part} needs? the shared library")
    message(FATAL_ERROR "the ${part} did not turn themselves off:\n${run_output}")
  endif()
endforeach()
run("build it" "${CMAKE_COMMAND}" --build "${build}" -j 4)
run("install it" "${CMAKE_COMMAND}" --install "${build}")
foreach(file lib/libzuattach.a lib/Mimes.ini lib/cmake/ZuAttach/ZuAttachConfig.cmake
             lib/pkgconfig/zuattach.pc include/zuattach/zuattach.h)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${prefix}/${file}")
  endif()
endforeach()
file(GLOB shared "${prefix}/lib/libzuattach.so*")
if(shared)
  message(FATAL_ERROR "a shared library installed with BUILD_SHARED_LIBS=OFF: ${shared}")
endif()

set(expected " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>> <<ZUEND>> \n"
             "001002019Content-Description005a.txt010Content-ID002c1\napplication/pdf\n")
string(CONCAT expected ${expected})

# ZuAttach::zuattach and ZuAttach::zuattach_static, both the static library.
run("configure the find_package consumer" "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}"
    -B "${WORK}/cmake-consumer" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_PREFIX_PATH=${prefix}")
run("build the find_package consumer" "${CMAKE_COMMAND}" --build "${WORK}/cmake-consumer")
foreach(program zuattach_consumer zuattach_static_consumer)
  run("${program}: its dynamic section" readelf --dynamic "${WORK}/cmake-consumer/${program}")
  if(run_output MATCHES "libzuattach")
    message(FATAL_ERROR "${program} loads a libzuattach:\n${run_output}")
  endif()
  run("${program}" "${WORK}/cmake-consumer/${program}")
  expect_output("${program}" "${expected}")
endforeach()

set(pkg_config "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/lib/pkgconfig" "${PKG_CONFIG}")
run("pkg-config cflags" ${pkg_config} --cflags zuattach)
separate_arguments(cflags UNIX_COMMAND "${run_output}")
run("pkg-config static libs" ${pkg_config} --static --libs zuattach)
separate_arguments(static_libs UNIX_COMMAND "${run_output}")
run("compile the pkg-config consumer" "${CXX}" -std=c++17 ${cflags}
    -c "${CONSUMER_DIR}/consumer.cpp" -o "${WORK}/consumer.o")
run("link the pkg-config consumer with ${CC}" "${CC}" -static "${WORK}/consumer.o" ${static_libs}
    -o "${WORK}/pkg-config-consumer")
run("the pkg-config consumer" "${WORK}/pkg-config-consumer")
expect_output("the pkg-config consumer" "${expected}")
