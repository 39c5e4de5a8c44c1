# The sources of zu_cli_core, the whole tool but main.cpp. The readers of outside text that
# need no library (byte escapes, base64, the JSON form, the detection of the input form, the
# mbox reader and the start of a message) are listed apart: the fuzz build, which has no tool,
# compiles them into its targets.
set(ZU_CLI_CORE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(ZU_CLI_READER_SOURCES
  "${ZU_CLI_CORE_DIR}/base64.cpp"
  "${ZU_CLI_CORE_DIR}/byte_escape.cpp"
  "${ZU_CLI_CORE_DIR}/byte_source.cpp"
  "${ZU_CLI_CORE_DIR}/input_form.cpp"
  "${ZU_CLI_CORE_DIR}/json_form.cpp"
  "${ZU_CLI_CORE_DIR}/mbox_reader.cpp"
  "${ZU_CLI_CORE_DIR}/message_start.cpp")
set(ZU_CLI_CORE_SOURCES
  ${ZU_CLI_READER_SOURCES}
  "${ZU_CLI_CORE_DIR}/commands.cpp"
  "${ZU_CLI_CORE_DIR}/list_codec.cpp"
  "${ZU_CLI_CORE_DIR}/list_faults.cpp"
  "${ZU_CLI_CORE_DIR}/message_files.cpp"
  "${ZU_CLI_CORE_DIR}/mimes_ini_location.cpp"
  "${ZU_CLI_CORE_DIR}/output_file.cpp"
  "${ZU_CLI_CORE_DIR}/path_walker.cpp"
  "${ZU_CLI_CORE_DIR}/result_text.cpp"
  "${ZU_CLI_CORE_DIR}/save_folder.cpp"
  "${ZU_CLI_CORE_DIR}/scan_command.cpp"
  "${ZU_CLI_CORE_DIR}/scan_message.cpp"
  "${ZU_CLI_CORE_DIR}/scan_pipeline.cpp"
  "${ZU_CLI_CORE_DIR}/scan_progress.cpp"
  "${ZU_CLI_CORE_DIR}/show_table.cpp"
  "${ZU_CLI_CORE_DIR}/tool_io.cpp")
# The tool's seam to the operating system: one file per platform.
if(WIN32)
  list(APPEND ZU_CLI_CORE_SOURCES "${ZU_CLI_CORE_DIR}/platform_win32.cpp")
else()
  list(APPEND ZU_CLI_CORE_SOURCES "${ZU_CLI_CORE_DIR}/platform_posix.cpp")
endif()
