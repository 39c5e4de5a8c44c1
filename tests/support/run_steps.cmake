# Helpers of the test scripts that run other programs (cmake -P): a step that must succeed, and
# the check of what it printed.

# run(what command...): runs the command and stops the script when it fails, with both its
# outputs; its standard output is left in run_output.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# expect_output(what text): stops the script unless the last step printed exactly text.
function(expect_output what text)
  if(NOT run_output STREQUAL text)
    message(FATAL_ERROR "${what} printed\n${run_output}\nexpected\n${text}")
  endif()
endfunction()
