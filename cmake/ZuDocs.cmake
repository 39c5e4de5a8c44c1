# The API reference (target zu_docs, with ZU_BUILD_DOCS): Doxygen on the public headers, every
# warning an error.
set(ZU_DOCS_DIR "${PROJECT_BINARY_DIR}/docs")
configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${ZU_DOCS_DIR}/Doxyfile" @ONLY)
add_custom_target(zu_docs
  COMMAND Doxygen::doxygen "${ZU_DOCS_DIR}/Doxyfile"
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  COMMENT "API reference in ${ZU_DOCS_DIR}/html"
  VERBATIM)
