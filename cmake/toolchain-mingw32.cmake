# Cross build for 32-bit Windows with MinGW-w64 (i686). The POSIX thread model compiler is the
# one with std::mutex and std::thread; Debian's plain i686-w64-mingw32-g++ is the win32 model.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake
#
# ctest then runs every test program under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZU_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZU_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZU_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZU_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the MinGW tree only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZU_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++ and winpthread are linked into each module, libgcc stays shared: with a static
# libgcc every module has its own unwinder, and an exception thrown in zuattach.dll could not
# be caught by its caller. cmake/ZuWindows.cmake links winpthread statically and ships
# libgcc_s_dw2-1.dll beside the modules.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -shared-libgcc")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libstdc++ -shared-libgcc")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
