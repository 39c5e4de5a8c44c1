// Where Mimes.ini is looked for, given the module paths that GetModuleFileNameA hands out.
#include <gtest/gtest.h>

#include <string>

#include "mimetypes/mimes_ini_path.h"

namespace {

TEST(MimesIniPathOnWindows, TakesTheDriveAndDirectoryOfTheModule) {
    struct Case {
        const char* module;
        const char* ini;
    };
    const Case cases[] = {
        {"C:\\app\\bin\\zuattach.dll", "C:\\app\\bin\\Mimes.ini"},
        {"C:\\app\\bin\\other name.v2.dll", "C:\\app\\bin\\Mimes.ini"},
        {"C:/app/bin/zuattach.dll", "C:/app/bin/Mimes.ini"},
        {"\\\\server\\share\\zuattach.dll", "\\\\server\\share\\Mimes.ini"},
        {"C:\\zuattach.dll", "C:\\Mimes.ini"},
        {"C:zuattach.dll", "C:Mimes.ini"},
        {"zuattach.dll", "Mimes.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        std::string ini;
        EXPECT_TRUE(zuattach::mimetypes::MimesIniPathBeside(c.module, ini));
        EXPECT_EQ(ini, c.ini);
    }
}

TEST(MimesIniPathOnWindows, PathsBeyondThePathBufferAreNotBuilt) {
    const std::string directory = "C:\\" + std::string(240, 'd') + "\\";
    std::string ini = "unchanged";
    // 244 + 12 bytes of module path fit; 244 + 9 of Mimes.ini too.
    EXPECT_TRUE(zuattach::mimetypes::MimesIniPathBeside(directory + "zuattach.dll", ini));
    EXPECT_EQ(ini, directory + "Mimes.ini");

    // The module path fits, but Mimes.ini beside it would not.
    const std::string deep = "C:\\" + std::string(250, 'd') + "\\";
    ini = "unchanged";
    EXPECT_FALSE(zuattach::mimetypes::MimesIniPathBeside(deep + "z.dll", ini));
    EXPECT_EQ(ini, "unchanged");

    EXPECT_FALSE(zuattach::mimetypes::MimesIniPathBeside("C:\\" + std::string(260, 'd'), ini));
    EXPECT_EQ(ini, "unchanged");
}

}  // namespace
