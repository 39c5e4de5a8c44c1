# Functions shared by the library, the tests, the benchmarks and the fuzzers.

# Warnings are errors in the project's own code.
function(zu_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  endif()
endfunction()

# zu_add_layer(NAME n SOURCES ... [BELOW layer...])
# One layer of the library (src/README.md): an object library whose objects go into the shared
# library and its static copy. It links the layers below it that it uses, for their usage
# requirements only; which headers it may include is checked by scripts/check_layers.py.
function(zu_add_layer)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;BELOW" ${ARGN})
  add_library(${ARG_NAME} OBJECT ${ARG_SOURCES})
  target_include_directories(${ARG_NAME}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${ARG_NAME} PRIVATE ZUATTACH_BUILDING)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_BELOW})
  zu_warnings(${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY ZU_LAYERS ${ARG_NAME})
endfunction()

# zu_add_library_part(target SOURCES ... [DEFINITIONS ...])
# Sources that only one kind of library has, beside the layers' objects that they all share:
# compiled for `target` alone, as the layers are.
function(zu_add_library_part target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEFINITIONS" ${ARGN})
  target_sources(${target} PRIVATE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/include
                                               ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PRIVATE ZUATTACH_BUILDING ${ARG_DEFINITIONS})
  zu_warnings(${target})
endfunction()

# zu_add_gtest(NAME n SOURCES ... [LIBS ...] [LABELS ...] [INTERNAL | STATIC])
# One GoogleTest executable, the target zu_<n>, registered with CTest as the test <n>. INTERNAL
# links the tests' static copy of the library, so the test may use internal headers; STATIC
# links the static library as callers do, fully statically (-static) but under the sanitizers,
# which cannot be linked so; otherwise it links the shared library through the public interface
# only.
function(zu_add_gtest)
  cmake_parse_arguments(ARG "INTERNAL;STATIC" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  set(target zu_${ARG_NAME})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_INTERNAL)
    target_link_libraries(${target} PRIVATE zu_library_internal)
  elseif(ARG_STATIC)
    target_link_libraries(${target} PRIVATE zu_library_static)
    if(NOT ZU_SANITIZE)
      target_link_options(${target} PRIVATE -static)
    endif()
  else()
    target_link_libraries(${target} PRIVATE zu_library)
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
  # src/ for the header-only parts that tests share with the library (tests/support).
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  zu_warnings(${target})
  if(WIN32 AND NOT ARG_STATIC)
    zu_windows_ship_runtime(${target})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${target})
  if(ARG_LABELS)
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# zu_add_missing_test(NAME n MISSING text)
# The test <n> in a build that lacks what it needs: it names what is missing and reports a skip
# (status 77, which the caller makes the test's SKIP_RETURN_CODE), or fails under CI=true, so
# that the gap shows in every test run.
function(zu_add_missing_test)
  cmake_parse_arguments(ARG "" "NAME;MISSING" "" ${ARGN})
  add_test(NAME ${ARG_NAME}
    COMMAND sh -c "echo '${ARG_MISSING}' >&2; [ \"$CI\" = true ] && exit 1; exit 77")
endfunction()

# zu_add_fuzzer(NAME n SOURCES ... CORPUS dir)
# A libFuzzer target zu_<n>, run as the CTest test <n> for ZU_FUZZ_SECONDS from its seed corpus
# (label "fuzz").
function(zu_add_fuzzer)
  cmake_parse_arguments(ARG "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  set(target zu_${ARG_NAME})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE zu_library_internal ${ARG_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  # tests/ for the support the fuzzers share with the tests and benchmarks.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  zu_warnings(${target})
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.corpus")
  file(MAKE_DIRECTORY "${work}")
  add_test(NAME ${ARG_NAME}
    COMMAND ${target} -max_total_time=${ZU_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
            -print_final_stats=1 "${work}" "${ARG_CORPUS}")
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS fuzz)
endfunction()

# zu_add_benchmark(NAME n SOURCES ... [LIBS ...] [INTERNAL])
# A Google Benchmark program, the target zu_<n>; the target zu_bench runs them all, the tests
# never do.
function(zu_add_benchmark)
  cmake_parse_arguments(ARG "INTERNAL" "NAME" "SOURCES;LIBS" ${ARGN})
  set(target zu_${ARG_NAME})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_INTERNAL)
    target_link_libraries(${target} PRIVATE zu_library_internal)
  else()
    target_link_libraries(${target} PRIVATE zu_library)
  endif()
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LIBS})
  # tests/ and src/ for the support the benchmarks share with the tests (tests/support).
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench
    ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  zu_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY ZU_BENCHMARKS ${target})
endfunction()

# zu_check_target_names(): fails when a target of this project is not named zu_..., the prefix
# that keeps them apart from the targets of a project that builds this one inside itself.
# Folders from outside the source tree (GoogleTest's sources in the Windows build) are not ours.
function(zu_check_target_names)
  set(folders "${PROJECT_SOURCE_DIR}")
  set(misnamed)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    list(FILTER targets EXCLUDE REGEX "^zu_")
    list(APPEND misnamed ${targets})
    get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    foreach(child IN LISTS children)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${child}" ours)
      if(ours)
        list(APPEND folders "${child}")
      endif()
    endforeach()
  endwhile()
  if(misnamed)
    message(FATAL_ERROR "targets not named zu_...: ${misnamed}")
  endif()
endfunction()
