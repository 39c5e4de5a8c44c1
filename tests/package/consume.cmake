# Builds the consumer against an installed copy, once through find_package and once through
# pkg-config, runs both, and runs the installed tool: a lookup in Mimes.ini and, when the tool
# has the scan subcommand, a scan of the example message installed with it. With the static
# library, the consumer is also linked with it fully statically both ways, by a C compiler
# through pkg-config --static; those programs read the installed Mimes.ini of the system's own
# prefix, and elsewhere (where they would look at the build's configured prefix) one beside
# them. Run with -P, or included by install_and_consume.cmake.
#   PREFIX, LIBDIR, BINDIR, DATAROOTDIR, WORK, CONSUMER_DIR, CXX, CC, PKG_CONFIG, WITH_TOOL,
#   WITH_STATIC,
#   SYSTEM: ON for the system's own prefix (the Debian packages), which the consumers must find
#   without being told where, and whose library the loader must find without an RPATH.

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_steps.cmake")

set(expected " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>> <<ZUEND>> \n"
             "001002019Content-Description005a.txt010Content-ID002c1\napplication/pdf\n")
string(CONCAT expected ${expected})
set(lib "${PREFIX}/${LIBDIR}")
file(REMOVE_RECURSE "${WORK}/cmake-consumer" "${WORK}/pkg-config-consumer"
     "${WORK}/pkg-config-static-consumer")

# run_static_consumer(what program): a consumer linked fully statically, which must load no
# library at run time.
function(run_static_consumer what program)
  run("${what}: its dynamic section" readelf --dynamic "${program}")
  if(NOT run_output MATCHES "no dynamic section")
    message(FATAL_ERROR "${what} is not linked fully statically:\n${run_output}")
  endif()
  if(NOT SYSTEM)
    get_filename_component(folder "${program}" DIRECTORY)
    file(COPY_FILE "${lib}/Mimes.ini" "${folder}/Mimes.ini")
  endif()
  run("${what}" "${program}")
  expect_output("${what}" "${expected}")
endfunction()

# Through find_package: ZuAttach::zuattach, from the package in the prefix.
set(consumer_args "-DCMAKE_CXX_COMPILER=${CXX}")
if(NOT SYSTEM)
  list(APPEND consumer_args "-DCMAKE_PREFIX_PATH=${PREFIX}")
endif()
run("configure the find_package consumer" "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}"
    -B "${WORK}/cmake-consumer" ${consumer_args})
file(STRINGS "${WORK}/cmake-consumer/CMakeCache.txt" found REGEX "^ZuAttach_DIR:")
if(NOT found STREQUAL "ZuAttach_DIR:PATH=${lib}/cmake/ZuAttach")
  message(FATAL_ERROR "find_package found ${found}, not the package in ${lib}/cmake/ZuAttach")
endif()
run("build the find_package consumer" "${CMAKE_COMMAND}" --build "${WORK}/cmake-consumer")
run("the find_package consumer" "${WORK}/cmake-consumer/zuattach_consumer")
expect_output("the find_package consumer" "${expected}")
set(static_consumer "${WORK}/cmake-consumer/zuattach_static_consumer")
if(WITH_STATIC)
  run_static_consumer("the static find_package consumer" "${static_consumer}")
elseif(EXISTS "${static_consumer}")
  message(FATAL_ERROR "ZuAttach::zuattach_static in a package without the static library")
endif()

# Through pkg-config, which finds the prefix the package was installed to.
if(SYSTEM)
  set(pkg_config "${CMAKE_COMMAND}" -E env --unset=PKG_CONFIG_PATH "${PKG_CONFIG}")
  set(rpath "")
else()
  set(pkg_config "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${lib}/pkgconfig" "${PKG_CONFIG}")
  set(rpath "-Wl,-rpath,${lib}")
endif()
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
run("build the pkg-config consumer" "${CXX}" -std=c++17 -Wall -Wextra -Wnon-virtual-dtor -Werror
    "${CONSUMER_DIR}/consumer.cpp" ${flags} ${rpath} -o "${WORK}/pkg-config-consumer")
run("the pkg-config consumer" "${WORK}/pkg-config-consumer")
expect_output("the pkg-config consumer" "${expected}")

# Linked by the C compiler, as a program with a C interface will be: the flags of --static name
# the C++ runtime and libcrypto.
if(WITH_STATIC)
  set(static_dir "${WORK}/pkg-config-static-consumer")
  file(MAKE_DIRECTORY "${static_dir}")
  run("pkg-config cflags" ${pkg_config} --cflags zuattach)
  string(STRIP "${run_output}" cflags)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  run("pkg-config static libs" ${pkg_config} --static --libs zuattach)
  string(STRIP "${run_output}" static_libs)
  separate_arguments(static_libs UNIX_COMMAND "${static_libs}")
  run("compile the static pkg-config consumer" "${CXX}" -std=c++17 -Wall -Wextra
      -Wnon-virtual-dtor -Werror ${cflags} -c "${CONSUMER_DIR}/consumer.cpp"
      -o "${static_dir}/consumer.o")
  run("link the static pkg-config consumer with ${CC}" "${CC}" -static "${static_dir}/consumer.o"
      ${static_libs} -o "${static_dir}/consumer")
  run_static_consumer("the static pkg-config consumer" "${static_dir}/consumer")
endif()

# The installed tool finds the installed library and its Mimes.ini.
if(NOT WITH_TOOL)
  return()
endif()
set(tool "${PREFIX}/${BINDIR}/zuattach")
run("the installed tool" "${tool}" mime-type pdf)
expect_output("the installed tool" "application/pdf\n")

run("the installed tool's help" "${tool}" --help)
if(NOT run_output MATCHES "\n  scan ")
  message(STATUS "the installed tool has no scan subcommand: the example message is not scanned")
  return()
endif()
set(example "${PREFIX}/${DATAROOTDIR}/doc/zuattach/examples/report.eml")
run("scan of the installed example" "${tool}" scan --to mime "${example}"
    -o "${WORK}/report.mime")
run("the names in the example" "${tool}" format display "${WORK}/report.mime")
expect_output("the names in the example"
  "chart.png,Quartalsbericht Q3.pdf,Tafel Übersicht.txt,Zahlen März.csv,Angebot 2023-117.eml\n")
