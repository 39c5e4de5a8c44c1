# Installation (ZU_INSTALL): the library with its SONAME links, the public headers, a CMake
# package (find_package(ZuAttach) -> ZuAttach::zuattach) and a pkg-config file. Each file
# belongs to one component, and each component is one Debian package
# (cmake/ZuDebianPackages.cmake): "library" (the shared library and Mimes.ini), "development"
# (what building against it needs) and "tool" (tools/zuattach).
include(CMakePackageConfigHelpers)

set(ZU_CMAKE_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/ZuAttach")

install(TARGETS zu_library EXPORT ZuAttachTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/zuattach DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
# Mimes.ini beside the installed library, where the library looks for it; on Windows the
# compiler runtime DLLs too (cmake/ZuWindows.cmake). In the Debian packages it is a conffile
# under /etc, which users may edit and an upgrade keeps, and what lies beside the library is a
# link to it (the library's lookup follows links).
if(WIN32)
  install(FILES data/Mimes.ini ${ZU_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT library)
elseif(ZU_DEBIAN_PACKAGES)
  install(FILES data/Mimes.ini DESTINATION ${ZU_MIMES_INI_CONFDIR} COMPONENT library)
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/conffile")
  file(CREATE_LINK "${ZU_MIMES_INI_CONFDIR}/Mimes.ini" "${PROJECT_BINARY_DIR}/conffile/Mimes.ini"
       SYMBOLIC)
  install(FILES "${PROJECT_BINARY_DIR}/conffile/Mimes.ini" DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT library)
else()
  install(FILES data/Mimes.ini DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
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
configure_file(cmake/zuattach.pc.in "${PROJECT_BINARY_DIR}/zuattach.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/zuattach.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
