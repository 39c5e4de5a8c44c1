# Fails unless PROGRAM loads nothing at run time but the system's own libraries: an ELF program
# names no shared library (NEEDED), a Windows program imports no DLL but those of Windows itself
# (not zuattach.dll, libgcc_s_dw2-1.dll, libwinpthread-1.dll or libstdc++-6.dll).
#   OBJDUMP, PROGRAM
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" RESULT_VARIABLE status
                OUTPUT_VARIABLE headers ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed:\n${errors}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
set(foreign ${needed})
foreach(import IN LISTS imports)
  string(TOLOWER "${import}" import)
  if(import MATCHES "zuattach|libgcc|pthread|libstdc")
    list(APPEND foreign "${import}")
  endif()
endforeach()
if(foreign)
  string(REPLACE ";" "\n  " foreign "${foreign}")
  message(FATAL_ERROR "${PROGRAM} is not linked fully statically:\n  ${foreign}")
endif()
if(NOT headers MATCHES "file format (elf|pei)")
  message(FATAL_ERROR "${OBJDUMP} did not read ${PROGRAM}:\n${headers}")
endif()
message(STATUS "${PROGRAM} loads no library of its own at run time")
