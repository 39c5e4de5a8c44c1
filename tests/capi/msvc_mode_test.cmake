# The C test as a caller built with Microsoft's conventions would be: compiled by clang in MSVC
# mode against Wine's C runtime headers, linked by lld-link against zuattach.lib (the import
# library of the C interface) and Wine's import libraries, and run under Wine beside the DLL.
#   cmake -DSOURCE=<c_interface_test.c> -DINCLUDE=<include dir> -DIMPORT_LIBRARY=<zuattach.lib>
#         -DOUT=<exe beside zuattach.dll> -DVERSION=<project version> -P msvc_mode_test.cmake
# Without clang-14, lld-link-14 or Wine's development files it says what is missing and skips
# (77), except under CI=true, where it fails.
set(wine_headers /usr/include/wine/wine)
set(wine_libraries /usr/lib/i386-linux-gnu/wine/i386-windows)
find_program(CLANG clang-14)
find_program(LLD_LINK lld-link-14)
find_program(WINE wine)
set(missing)
foreach(need CLANG LLD_LINK WINE)
  if(NOT ${need})
    list(APPEND missing ${need})
  endif()
endforeach()
foreach(file "${wine_headers}/msvcrt/stdio.h" "${wine_headers}/windows/sal.h"
             "${wine_libraries}/libucrtbase.a" "${wine_libraries}/libkernel32.a")
  if(NOT EXISTS "${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  message("missing (Debian: clang-14 lld-14 libwine-dev:i386): ${missing}")
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "under CI=true a missing tool is a failure")
  endif()
  cmake_language(EXIT 77)
endif()

get_filename_component(out_dir "${OUT}" DIRECTORY)
set(object "${OUT}.obj")
execute_process(
  COMMAND "${CLANG}" --target=i686-pc-windows-msvc -std=c11 -Wall -Wextra -pedantic -Werror
          -isystem "${wine_headers}/msvcrt" -isystem "${wine_headers}/windows" -I "${INCLUDE}"
          "-DZU_EXPECTED_VERSION=\"${VERSION}\"" -c "${SOURCE}" -o "${object}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "clang in MSVC mode failed (${status})")
endif()
# /safeseh:no: Wine's import libraries carry no SEH table.
execute_process(
  COMMAND "${LLD_LINK}" /machine:x86 /subsystem:console /entry:mainCRTStartup /nodefaultlib
          /safeseh:no "/out:${OUT}" "${object}" "${IMPORT_LIBRARY}"
          "${wine_libraries}/libucrtbase.a" "${wine_libraries}/libkernel32.a"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lld-link failed (${status})")
endif()
execute_process(COMMAND "${WINE}" "${OUT}" WORKING_DIRECTORY "${out_dir}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the MSVC-mode C test failed under Wine (${status})")
endif()
