// The DLL's own file and its entry point: only the shared library holds them, so that a
// program or a DLL of a caller's that links the static library keeps its own DllMain.
#include <windows.h>

#include "platform/module_name_win32.h"
#include "platform/platform.h"

namespace {

// This module's own handle, stored by the entry point.
HINSTANCE g_moduleInstance = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_moduleInstance = instance;
    }
    return TRUE;
}

namespace zuattach::platform {

bool GetModuleFilePath(std::string& path) {
    return ModuleFileName(g_moduleInstance, path);
}

}  // namespace zuattach::platform
