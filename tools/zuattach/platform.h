// The tool's own seam to the operating system: one implementation per platform
// (platform_posix.cpp, platform_win32.cpp); nothing else in the tool includes an OS header.
#ifndef ZUATTACH_TOOL_PLATFORM_H
#define ZUATTACH_TOOL_PLATFORM_H

namespace zuattach::cli {

// Standard input, output and error carry bytes unchanged. Windows: binary mode (_setmode);
// POSIX streams already do.
void UseBinaryStandardStreams();

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_PLATFORM_H
