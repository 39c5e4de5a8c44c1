# The sources of zuattach_cli_core: the parts of the tool that read outside text without the
# library (byte escapes, the JSON form, the detection of the input form). The tool links them
# as a static library; the fuzz build, which has no tool, compiles them into its targets.
set(ZU_CLI_CORE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(ZU_CLI_CORE_SOURCES
  "${ZU_CLI_CORE_DIR}/byte_escape.cpp"
  "${ZU_CLI_CORE_DIR}/input_form.cpp"
  "${ZU_CLI_CORE_DIR}/json_form.cpp")
