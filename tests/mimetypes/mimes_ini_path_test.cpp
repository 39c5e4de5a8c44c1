// Where the library looks for Mimes.ini, given the path of its own file.
#include <gtest/gtest.h>

#include <string>

#include "mimetypes/mimes_ini_path.h"

namespace {

using zuattach::mimetypes::kMaxPathLength;
using zuattach::mimetypes::MimesIniPathBeside;

TEST(MimesIniPath, ReplacesTheModuleFileName) {
    std::string ini;
    ASSERT_TRUE(MimesIniPathBeside("/opt/app/lib/libzuattach.so.1.0.0", ini));
    EXPECT_EQ(ini, "/opt/app/lib/Mimes.ini");
    ASSERT_TRUE(MimesIniPathBeside("/x", ini));
    EXPECT_EQ(ini, "/Mimes.ini");
}

TEST(MimesIniPath, PathsBeyondTheWindowsBufferCountAsMissing) {
    const std::string file = "/libzuattach.so.1";
    const std::string longest = "/" + std::string(kMaxPathLength - 1 - file.size(), 'd') + file;
    ASSERT_EQ(longest.size(), kMaxPathLength);
    std::string ini;
    EXPECT_TRUE(MimesIniPathBeside(longest, ini));

    const std::string tooLong = "/d" + longest;
    ini = "unchanged";
    EXPECT_FALSE(MimesIniPathBeside(tooLong, ini));
    EXPECT_EQ(ini, "unchanged");

    // A module file name shorter than "Mimes.ini" can make only the settings path too long.
    const std::string shortName = "/" + std::string(kMaxPathLength - 3, 'd') + "/z";
    ASSERT_EQ(shortName.size(), kMaxPathLength);
    EXPECT_FALSE(MimesIniPathBeside(shortName, ini));
}

}  // namespace
