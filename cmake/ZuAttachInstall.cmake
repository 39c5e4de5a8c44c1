# Installation (ZU_INSTALL): the library with its SONAME links, the public headers, a CMake
# package (find_package(ZuAttach) -> ZuAttach::zuattach) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(ZU_CMAKE_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/ZuAttach")

install(TARGETS zu_library EXPORT ZuAttachTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/zuattach DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Mimes.ini beside the installed library, where the library looks for it; on Windows the
# compiler runtime DLLs too (cmake/ZuWindows.cmake).
if(WIN32)
  install(FILES data/Mimes.ini ${ZU_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  install(FILES data/Mimes.ini DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
install(EXPORT ZuAttachTargets NAMESPACE ZuAttach:: DESTINATION ${ZU_CMAKE_PACKAGE_DIR})

configure_package_config_file(cmake/ZuAttachConfig.cmake.in
  "${PROJECT_BINARY_DIR}/ZuAttachConfig.cmake"
  INSTALL_DESTINATION ${ZU_CMAKE_PACKAGE_DIR})
write_basic_package_version_file("${PROJECT_BINARY_DIR}/ZuAttachConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/ZuAttachConfig.cmake"
              "${PROJECT_BINARY_DIR}/ZuAttachConfigVersion.cmake"
        DESTINATION ${ZU_CMAKE_PACKAGE_DIR})

# The prefix is found from the file's own place, so that an install with --prefix (or a copied
# tree) describes itself.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ZU_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH ZU_PC_UP "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig"
       "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/$" "" ZU_PC_UP "${ZU_PC_UP}")
  set(ZU_PC_PREFIX "\${pcfiledir}/${ZU_PC_UP}")
endif()
configure_file(cmake/zuattach.pc.in "${PROJECT_BINARY_DIR}/zuattach.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/zuattach.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
