# Installation (ZU_INSTALL): the libraries (the shared one with its SONAME links), the public
# headers, a CMake package (find_package(ZuAttach) -> ZuAttach::zuattach, and
# ZuAttach::zuattach_static with the static library) and a pkg-config file. Each file belongs
# to one component, and each component is one Debian package (cmake/ZuDebianPackages.cmake):
# "library" (the shared library and Mimes.ini), "development" (what building against it
# needs, the static library among it) and "tool" (tools/zuattach).
include(CMakePackageConfigHelpers)

set(ZU_CMAKE_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/ZuAttach")

if(zu_shared)
  install(TARGETS zu_library EXPORT ZuAttachTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
if(zu_static)
  install(TARGETS zu_library_static EXPORT ZuAttachTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  # An install with --strip (cpack's for the Debian packages) strips programs and shared
  # libraries only, since a plain strip takes an archive's symbol table too: the static library
  # loses its debugging sections and notes, as dh_strip does it.
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(zu_installed_archive "${CMAKE_INSTALL_LIBDIR}")
  else()
    set(zu_installed_archive "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
  endif()
  string(APPEND zu_installed_archive "/$<TARGET_FILE_NAME:zu_library_static>")
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
                              --remove-section=.note --enable-deterministic-archives
                              \"\$ENV{DESTDIR}${zu_installed_archive}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT development)
endif()
install(DIRECTORY include/zuattach DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
# Mimes.ini where the libraries look for it (ZU_MIMES_INI_DESTINATION): beside the installed
# library, and on Windows the compiler runtime DLLs too (cmake/ZuWindows.cmake). In the Debian
# packages it is a conffile under /etc, which users may edit and an upgrade keeps, and what lies
# beside the library is a link to it (the library's lookup follows links).
if(WIN32 AND zu_shared)
  install(FILES data/Mimes.ini ${ZU_WINDOWS_RUNTIME_DLLS} DESTINATION ${ZU_MIMES_INI_DESTINATION}
          COMPONENT library)
else()
  install(FILES data/Mimes.ini DESTINATION ${ZU_MIMES_INI_DESTINATION} COMPONENT library)
endif()
if(ZU_DEBIAN_PACKAGES)
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/conffile")
  file(CREATE_LINK "${ZU_INSTALLED_MIMES_INI}" "${PROJECT_BINARY_DIR}/conffile/Mimes.ini"
       SYMBOLIC)
  install(FILES "${PROJECT_BINARY_DIR}/conffile/Mimes.ini" DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT library)
endif()
install(EXPORT ZuAttachTargets NAMESPACE ZuAttach:: DESTINATION ${ZU_CMAKE_PACKAGE_DIR}
        COMPONENT development)

configure_package_config_file(cmake/ZuAttachConfig.cmake.in
  "${PROJECT_BINARY_DIR}/ZuAttachConfig.cmake"
  INSTALL_DESTINATION ${ZU_CMAKE_PACKAGE_DIR})
write_basic_package_version_file("${PROJECT_BINARY_DIR}/ZuAttachConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/ZuAttachConfig.cmake"
              "${PROJECT_BINARY_DIR}/ZuAttachConfigVersion.cmake"
        DESTINATION ${ZU_CMAKE_PACKAGE_DIR} COMPONENT development)

# The prefix is found from the file's own place, so that an install with --prefix (or a copied
# tree) describes itself; the Debian packages name /usr, as the system's own files do, so that
# pkg-config leaves out the system's folders.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR ZU_DEBIAN_PACKAGES)
  set(ZU_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH ZU_PC_UP "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig"
       "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/$" "" ZU_PC_UP "${ZU_PC_UP}")
  set(ZU_PC_PREFIX "\${pcfiledir}/${ZU_PC_UP}")
endif()
# What a static link needs besides the library (pkg-config --static): its system libraries,
# and the C++ runtime for a program that a C compiler links.
if(WIN32)
  set(ZU_PC_REQUIRES_PRIVATE "")
  set(ZU_PC_LIBS_PRIVATE "-lstdc++ -lole32 -lbcrypt")
else()
  set(ZU_PC_REQUIRES_PRIVATE "libcrypto")
  set(ZU_PC_LIBS_PRIVATE "-lstdc++ -lm")
endif()
# Without a DLL, callers on Windows must not ask for dllimport.
set(ZU_PC_CFLAGS "")
if(WIN32 AND NOT zu_shared)
  set(ZU_PC_CFLAGS " -DZUATTACH_STATIC")
endif()
configure_file(cmake/zuattach.pc.in "${PROJECT_BINARY_DIR}/zuattach.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/zuattach.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
