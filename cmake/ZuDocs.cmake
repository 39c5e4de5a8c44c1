# The API reference (target zu_docs, with ZU_BUILD_DOCS): Doxygen on the public headers, every
# warning an error. It is part of the build, made again when a header, the main page or the
# configuration changes (a stamp marks a run that succeeded), and with ZU_INSTALL installed in
# ZU_API_REFERENCE_DIR (the Debian packages put it in libzuattach-dev's documentation).
set(ZU_DOCS_DIR "${PROJECT_BINARY_DIR}/docs")
configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${ZU_DOCS_DIR}/Doxyfile" @ONLY)
file(GLOB zu_public_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/include/zuattach/*.h"
     "${PROJECT_SOURCE_DIR}/include/zuattach/*.hpp")
set(zu_docs_stamp "${ZU_DOCS_DIR}/html.stamp")
add_custom_command(OUTPUT "${zu_docs_stamp}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${ZU_DOCS_DIR}/html"
  COMMAND Doxygen::doxygen "${ZU_DOCS_DIR}/Doxyfile"
  COMMAND "${CMAKE_COMMAND}" -E touch "${zu_docs_stamp}"
  DEPENDS ${zu_public_headers} "${PROJECT_SOURCE_DIR}/docs/api.md" "${ZU_DOCS_DIR}/Doxyfile"
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  COMMENT "API reference in ${ZU_DOCS_DIR}/html"
  VERBATIM)
add_custom_target(zu_docs ALL DEPENDS "${zu_docs_stamp}")

if(ZU_INSTALL)
  if(NOT DEFINED ZU_API_REFERENCE_DIR)
    set(ZU_API_REFERENCE_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/zuattach/html")
  endif()
  install(DIRECTORY "${ZU_DOCS_DIR}/html/" DESTINATION "${ZU_API_REFERENCE_DIR}"
          COMPONENT development)
endif()
