# Helpers of the end-to-end scenarios: each scenario is a CMake script that runs the built tool
# with zu_tool() and ends with zu_finish(). Run by tool_e2e_driver.cmake with
#   TOOL      the tool's file
#   LIBRARY   the library's file that it runs with
#   EMULATOR  a command line that runs it (for example wine), may be empty; the environment
#             variable ZU_TOOL_EMULATOR is used when it is not given
#   TOOL_WINDOWS  true when the tool is built for Windows
#   DATA      the folder of the fixtures
#   WORK      an empty folder of the scenario's own

set(ZU_FAILURES 0)

if(NOT EMULATOR AND DEFINED ENV{ZU_TOOL_EMULATOR})
  set(EMULATOR "$ENV{ZU_TOOL_EMULATOR}")
endif()
separate_arguments(ZU_EMULATOR_COMMAND NATIVE_COMMAND "${EMULATOR}")

function(zu_fail text)
  message(SEND_ERROR "${text}")
  math(EXPR count "${ZU_FAILURES} + 1")
  set(ZU_FAILURES ${count} PARENT_SCOPE)
endfunction()

# CMake's file(READ) drops carriage returns from text, so outputs are compared as hex digits.
# True when the bytes of `part` occur in the bytes whose hex digits are `hex`.
function(zu_hex_contains hex part result)
  string(HEX "${part}" needle)
  set(found FALSE)
  set(from 0)
  string(LENGTH "${hex}" length)
  while(from LESS length)
    string(SUBSTRING "${hex}" ${from} -1 rest)
    string(FIND "${rest}" "${needle}" at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR odd "${at} % 2")
    if(odd EQUAL 0)
      set(found TRUE)
      break()
    endif()
    math(EXPR from "${from} + ${at} + 1")
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# zu_tool(NAME what ARGS arg...
#         [STDIN file] [STATUS n (default 0)]
#         [STDOUT file] [STDOUT_TEXT text] [STDOUT_HAS text...] [STDOUT_MATCHES regex]
#         [SAVE file]
#         [STDERR_HAS text...] [STDERR_MATCHES regex] [STDERR_EMPTY])
# Runs the tool and checks its exit status, its standard output (the same bytes as a file, the
# same text, containing each text, or matching a regular expression, which sees no carriage
# returns) and its standard error. SAVE keeps the output for later
# steps. Failures are counted and reported by zu_finish().
function(zu_tool)
  cmake_parse_arguments(T "STDERR_EMPTY"
                        "NAME;STDIN;STATUS;STDOUT;STDOUT_TEXT;STDOUT_MATCHES;STDERR_MATCHES;SAVE"
                        "ARGS;STDOUT_HAS;STDERR_HAS" ${ARGN})
  if(NOT DEFINED T_STATUS)
    set(T_STATUS 0)
  endif()
  set(out "${WORK}/${T_NAME}.stdout")
  set(err "${WORK}/${T_NAME}.stderr")
  set(input)
  if(T_STDIN)
    set(input INPUT_FILE "${T_STDIN}")
  endif()
  execute_process(COMMAND ${ZU_EMULATOR_COMMAND} "${TOOL}" ${T_ARGS}
                  ${input}
                  OUTPUT_FILE "${out}" ERROR_FILE "${err}"
                  RESULT_VARIABLE status
                  WORKING_DIRECTORY "${WORK}")
  file(READ "${out}" stdout)
  file(READ "${err}" stderr)
  file(READ "${out}" stdout_hex HEX)
  file(READ "${err}" stderr_hex HEX)
  set(failures ${ZU_FAILURES})
  set(context "${T_NAME}: zuattach ${T_ARGS}")
  if(NOT status STREQUAL T_STATUS)
    zu_fail("${context}\n  exit status ${status}, expected ${T_STATUS}\n  stderr: ${stderr}")
  endif()
  if(T_STDOUT)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${out}" "${T_STDOUT}"
                    RESULT_VARIABLE differ)
    if(differ)
      file(READ "${T_STDOUT}" expected)
      zu_fail("${context}\n  standard output differs from ${T_STDOUT}\n"
              "--- got:\n${stdout}\n--- expected:\n${expected}")
    endif()
  endif()
  if(DEFINED T_STDOUT_TEXT)
    string(HEX "${T_STDOUT_TEXT}" expected_hex)
    if(NOT stdout_hex STREQUAL expected_hex)
      zu_fail("${context}\n  standard output:\n${stdout}\n  expected:\n${T_STDOUT_TEXT}")
    endif()
  endif()
  if(DEFINED T_STDOUT_MATCHES AND NOT stdout MATCHES "${T_STDOUT_MATCHES}")
    zu_fail("${context}\n  standard output does not match ${T_STDOUT_MATCHES}:\n${stdout}")
  endif()
  foreach(part IN LISTS T_STDOUT_HAS)
    zu_hex_contains("${stdout_hex}" "${part}" found)
    if(NOT found)
      zu_fail("${context}\n  standard output lacks: ${part}\n--- got:\n${stdout}")
    endif()
  endforeach()
  foreach(part IN LISTS T_STDERR_HAS)
    zu_hex_contains("${stderr_hex}" "${part}" found)
    if(NOT found)
      zu_fail("${context}\n  standard error lacks: ${part}\n--- got:\n${stderr}")
    endif()
  endforeach()
  if(DEFINED T_STDERR_MATCHES AND NOT stderr MATCHES "${T_STDERR_MATCHES}")
    zu_fail("${context}\n  standard error does not match ${T_STDERR_MATCHES}:\n${stderr}")
  endif()
  if(T_STDERR_EMPTY AND NOT stderr STREQUAL "")
    zu_fail("${context}\n  standard error is not empty:\n${stderr}")
  endif()
  if(T_SAVE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy "${out}" "${T_SAVE}")
  endif()
  set(ZU_FAILURES ${ZU_FAILURES} PARENT_SCOPE)
endfunction()

# zu_expect_same_file(NAME what GOT file EXPECTED file)
function(zu_expect_same_file)
  cmake_parse_arguments(T "" "NAME;GOT;EXPECTED" "" ${ARGN})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${T_GOT}" "${T_EXPECTED}"
                  RESULT_VARIABLE differ)
  if(differ)
    zu_fail("${T_NAME}: ${T_GOT} differs from ${T_EXPECTED}")
  endif()
  set(ZU_FAILURES ${ZU_FAILURES} PARENT_SCOPE)
endfunction()

# zu_expect_text(NAME what FILE file TEXT text): the file holds exactly the text.
function(zu_expect_text)
  cmake_parse_arguments(T "" "NAME;FILE;TEXT" "" ${ARGN})
  if(NOT EXISTS "${T_FILE}")
    zu_fail("${T_NAME}: ${T_FILE} does not exist")
  else()
    file(READ "${T_FILE}" got)
    file(READ "${T_FILE}" got_hex HEX)
    string(HEX "${T_TEXT}" expected_hex)
    if(NOT got_hex STREQUAL expected_hex)
      zu_fail("${T_NAME}: ${T_FILE} holds\n${got}\n  expected\n${T_TEXT}")
    endif()
  endif()
  set(ZU_FAILURES ${ZU_FAILURES} PARENT_SCOPE)
endfunction()

# zu_expect_folder(NAME what FOLDER dir FILES name...): the folder holds exactly these files,
# so that no temporary file was left behind.
function(zu_expect_folder)
  cmake_parse_arguments(T "" "NAME;FOLDER" "FILES" ${ARGN})
  file(GLOB present RELATIVE "${T_FOLDER}" "${T_FOLDER}/*")
  list(SORT present)
  set(expected ${T_FILES})
  list(SORT expected)
  if(NOT present STREQUAL expected)
    zu_fail("${T_NAME}: ${T_FOLDER} holds [${present}], expected [${expected}]")
  endif()
  set(ZU_FAILURES ${ZU_FAILURES} PARENT_SCOPE)
endfunction()

macro(zu_finish)
  if(ZU_FAILURES GREATER 0)
    message(FATAL_ERROR "${ZU_FAILURES} check(s) failed")
  endif()
endmacro()
