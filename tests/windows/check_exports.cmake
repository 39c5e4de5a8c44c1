# Checks the export table of zuattach.dll: the plain functions are exported under their bare
# names (__cdecl, extern "C"), not decorated as MimeToTags@12 or _MimeToTags, so are the
# __stdcall functions of the C interface that abi/zuattach.def lists (zu_scan, not zu_scan@16),
# and the exported classes have their members in it.
#   cmake -DOBJDUMP=<objdump> -DDLL=<zuattach.dll> -DDEF=<zuattach.def> -P check_exports.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed (${status})")
endif()

# The names of the export name table, one "[ n] name" line each.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${DLL} has no export name table")
endif()
string(SUBSTRING "${dump}" ${start} -1 table)
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\r\n]+" entries "${table}")
set(exported)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND exported "${name}")
endforeach()

set(missing)
foreach(name MimeToTags TagsToMime CreateTagStringFromList CreateListFromTagString
             GetBeginningMarker GetEndingMarker GetAttachmentEncoderDecoder
             FreeAttachmentEncoderDecoder ZuValidationFaults ZuLengthPrefixedFaults ZuMimeFaults
             ZuTagStringFaults)
  if(NOT name IN_LIST exported)
    list(APPEND missing "${name}")
  endif()
endforeach()
# The C interface, by the undecorated names of the .def's entries.
file(STRINGS "${DEF}" entries REGEX "^[ \t]+zu_[A-Za-z0-9_]+@[0-9]+")
if(NOT entries)
  message(FATAL_ERROR "${DEF} lists no function")
endif()
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^[ \t]+(zu_[A-Za-z0-9_]+)@[0-9]+.*" "\\1" name "${entry}")
  if(NOT name IN_LIST exported)
    list(APPEND missing "${name}")
  endif()
endforeach()
# The exported classes, by the Itanium-mangled names of their members (g++ callers).
foreach(class CZuTagList CZuAttachmentInfo CZuAttachmentInfoList CZuAttachmentEncoder
              CZuEncoderIA CZuEncoderMIME CZuMessageScanner)
  string(LENGTH "${class}" length)
  set(prefix "_ZN${length}${class}")
  set(members "${exported}")
  list(FILTER members INCLUDE REGEX "^${prefix}")
  if(NOT members)
    list(APPEND missing "${class} (no ${prefix}*)")
  endif()
endforeach()
# Members that callers of other compilers reach by name, checked one by one (const members
# mangle as _ZNK).
foreach(member "_ZNK17CZuMessageScanner13MakeLocalName")
  set(members "${exported}")
  list(FILTER members INCLUDE REGEX "^${member}")
  if(NOT members)
    list(APPEND missing "${member}*")
  endif()
endforeach()
set(decorated)
foreach(name IN LISTS exported)
  if(name MATCHES "^_?[A-Za-z][A-Za-z0-9_]*@[0-9]+$" OR name MATCHES "^_[A-Z][A-Za-z]*$")
    list(APPEND decorated "${name}")
  endif()
endforeach()

if(missing OR decorated)
  message(FATAL_ERROR "export table of ${DLL}:\n  missing: ${missing}\n  decorated: ${decorated}")
endif()
list(LENGTH exported count)
message(STATUS "${count} exports, the plain functions undecorated")
