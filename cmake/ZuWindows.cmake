# The Windows build with MinGW-w64 (cmake/toolchain-mingw32.cmake): module names, where the
# modules go, and the compiler runtime they need at run time.

# The library's name on its home platform is zuattach.dll, not libzuattach.dll.
set(CMAKE_SHARED_LIBRARY_PREFIX "")

# The DLL, every program and the runtime DLLs in one folder: the loader looks beside the
# program first.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

# winpthread is linked statically. libstdc++ is named again in front of it so that the thread
# calls of the static libstdc++ bind to the static winpthread and not to the import library that
# the compiler driver adds at the end.
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -Wl,-Bstatic -lstdc++ -lwinpthread -Wl,-Bdynamic")

# libgcc stays shared (the toolchain's -shared-libgcc), so that exceptions cross module
# boundaries; the DLL it lives in imports winpthread's DLL in turn. Both go beside the modules.
set(ZU_WINDOWS_RUNTIME_DLLS)
foreach(dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not ship ${dll}")
  endif()
  get_filename_component(dll_path "${dll_path}" REALPATH)
  file(COPY "${dll_path}" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  list(APPEND ZU_WINDOWS_RUNTIME_DLLS "${dll_path}")
endforeach()

# zu_windows_stage_tool_headers(): the tool's header-only dependencies come from the build
# machine, each by its own folders: a small tree that mirrors /usr with only their headers and
# CMake package files is searched as one more root, so the host's whole /usr/include never
# reaches the compiler. What is missing is left out; the tool's find_package then says so.
function(zu_windows_stage_tool_headers)
  set(staged "${PROJECT_BINARY_DIR}/host-header-packages")
  foreach(part include/nlohmann share/cmake/nlohmann_json include/CLI share/cmake/CLI11)
    if(EXISTS "/usr/${part}")
      get_filename_component(parent "${staged}/usr/${part}" DIRECTORY)
      file(COPY "/usr/${part}" DESTINATION "${parent}")
    endif()
  endforeach()
  set(CMAKE_FIND_ROOT_PATH ${CMAKE_FIND_ROOT_PATH} "${staged}" PARENT_SCOPE)
endfunction()

# zu_windows_ship_runtime(target): for a program built into a folder of its own, copies the
# runtime DLLs, and zuattach.dll when it links the library, beside it.
function(zu_windows_ship_runtime target)
  set(files ${ZU_WINDOWS_RUNTIME_DLLS})
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(zu_library IN_LIST libraries)
    list(APPEND files "$<TARGET_FILE:zu_library>")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} "$<TARGET_FILE_DIR:${target}>"
    VERBATIM)
endfunction()
