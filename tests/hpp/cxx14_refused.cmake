# Compiles a file that includes <zuattach/HEADER> as C++14: the compiler must fail, and its
# first error must be the header's own, which names C++17.
#   cmake -DCXX=<compiler> -DHEADER=<name> -DINCLUDE=<include dir> -DWORK=<dir> -P cxx14_refused.cmake
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/uses.cpp" "#include <zuattach/${HEADER}>\nint main() { return 0; }\n")
execute_process(COMMAND "${CXX}" -std=c++14 -fsyntax-only -I "${INCLUDE}" "${WORK}/uses.cpp"
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "<zuattach/${HEADER}> compiles as C++14")
endif()
string(REGEX MATCH "error:[^\n]*" first "${errors}")
if(NOT first MATCHES "needs C\\+\\+17")
  message(FATAL_ERROR "the first error of <zuattach/${HEADER}> as C++14 does not name C++17:\n"
                      "${first}")
endif()
message(STATUS "<zuattach/${HEADER}> as C++14: ${first}")
