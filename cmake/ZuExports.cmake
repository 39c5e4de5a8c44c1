# What the shared library exports, kept to the public interface (abi/): on Linux a version
# script; on Windows the C interface from abi/zuattach.def, undecorated, and the import library
# zuattach.lib made from that file for callers of the C interface, MinGW's and Microsoft's
# linkers alike.
set(ZU_ABI_DIR "${PROJECT_SOURCE_DIR}/abi")

if(WIN32)
  # --kill-at exports the __stdcall functions of the .def as zu_scan, not zu_scan@16. The import
  # library the linker writes then lacks the decorated names callers link against, so the one
  # for the C interface is made by dlltool from the decorated .def: -k has its entries import
  # the undecorated names.
  target_sources(zu_library PRIVATE "${ZU_ABI_DIR}/zuattach.def")
  target_link_options(zu_library PRIVATE "LINKER:--kill-at")
  find_program(ZU_DLLTOOL NAMES ${ZU_MINGW_TRIPLET}-dlltool llvm-dlltool-14 llvm-dlltool REQUIRED)
  set(ZU_C_IMPORT_LIBRARY "${PROJECT_BINARY_DIR}/zuattach.lib")
  add_custom_command(OUTPUT "${ZU_C_IMPORT_LIBRARY}"
    COMMAND "${ZU_DLLTOOL}" -m i386 -k -d "${ZU_ABI_DIR}/zuattach.def" -l "${ZU_C_IMPORT_LIBRARY}"
    DEPENDS "${ZU_ABI_DIR}/zuattach.def"
    COMMENT "The import library zuattach.lib of the C interface"
    VERBATIM)
  add_custom_target(zu_c_import_library ALL DEPENDS "${ZU_C_IMPORT_LIBRARY}")
  # Every caller of the library links it beside libzuattach.dll.a, for the C interface and for
  # <zuattach/zuattach.hpp> on it; both name zuattach.dll.
  add_dependencies(zu_library zu_c_import_library)
  target_link_libraries(zu_library INTERFACE
    "$<BUILD_INTERFACE:${ZU_C_IMPORT_LIBRARY}>"
    "$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/zuattach.lib>")
  # A C caller of the DLL with zuattach.lib alone, as a caller of another compiler has it.
  add_library(zu_c_interface INTERFACE)
  target_include_directories(zu_c_interface INTERFACE "${PROJECT_SOURCE_DIR}/include")
  target_link_libraries(zu_c_interface INTERFACE "${ZU_C_IMPORT_LIBRARY}")
  add_dependencies(zu_c_interface zu_c_import_library zu_library)
  if(ZU_INSTALL)
    install(FILES "${ZU_C_IMPORT_LIBRARY}" DESTINATION ${CMAKE_INSTALL_LIBDIR}
            COMPONENT development)
  endif()
else()
  target_link_options(zu_library PRIVATE "LINKER:--version-script=${ZU_ABI_DIR}/libzuattach.map")
  set_property(TARGET zu_library APPEND PROPERTY LINK_DEPENDS "${ZU_ABI_DIR}/libzuattach.map")
  add_library(zu_c_interface INTERFACE)
  target_link_libraries(zu_c_interface INTERFACE zu_library)
endif()
