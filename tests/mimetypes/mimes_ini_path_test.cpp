// Where the libraries look for Mimes.ini: beside the shared library's file, given its path;
// beside the program, then the installed file, for a program linked with the static library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mimetypes/mimes_ini_path.h"
#include "support/temp_folder.h"

namespace {

using zuattach::mimetypes::kMaxPathLength;
using zuattach::mimetypes::MimesIniForProgram;
using zuattach::mimetypes::MimesIniPathBeside;
using zuattach::mimetypes::ReadableMimesIniBeside;

// The module's file name goes and the settings file's name takes its place, while the folder and
// its slash stay as they were.
TEST(MimesIniPath, ReplacesTheModuleFileName) {
    std::string ini;
    ASSERT_TRUE(MimesIniPathBeside("/opt/app/lib/libzuattach.so.1.0.0", ini));
    EXPECT_EQ(ini, "/opt/app/lib/Mimes.ini");
    // Directly under the root the kept part is the slash alone, so the result is still an absolute
    // path.
    ASSERT_TRUE(MimesIniPathBeside("/x", ini));
    EXPECT_EQ(ini, "/Mimes.ini");
}

TEST(MimesIniPath, PathsBeyondTheWindowsBufferCountAsMissing) {
    const std::string file = "/libzuattach.so.1";
    // The slash, the filler and `file` add up to 1 + (kMaxPathLength - 1 - 17) + 17, so the path
    // lies exactly on the limit, which still counts as allowed.
    const std::string longest = "/" + std::string(kMaxPathLength - 1 - file.size(), 'd') + file;
    ASSERT_EQ(longest.size(), kMaxPathLength);
    std::string ini;
    EXPECT_TRUE(MimesIniPathBeside(longest, ini));

    // Two bytes over the limit. "Mimes.ini" is 7 bytes shorter than "libzuattach.so.1", so the
    // settings path would still fit; the refusal comes from the module path's own length.
    const std::string tooLong = "/d" + longest;
    ini = "unchanged";
    EXPECT_FALSE(MimesIniPathBeside(tooLong, ini));
    EXPECT_EQ(ini, "unchanged");

    // A module file name shorter than "Mimes.ini" can make only the settings path too long.
    const std::string shortName = "/" + std::string(kMaxPathLength - 3, 'd') + "/z";
    // Putting the 9 bytes of "Mimes.ini" in place of "z" gives kMaxPathLength + 8, so the length
    // has to be checked after the replacement as well as before.
    ASSERT_EQ(shortName.size(), kMaxPathLength);
    EXPECT_FALSE(MimesIniPathBeside(shortName, ini));
}

class MimesIniSearch : public zuattach::test::TempFolder {
  protected:
    // Which file a search found: "beside", "installed", or "none" (with `found` untouched).
    template <typename Search>
    std::string Found(Search search) {
        // A marker no search would give as a path, so that a failed search which still writes to
        // its output shows.
        std::string found = "untouched";
        if (!search(found)) {
            EXPECT_EQ(found, "untouched");
            return "none";
        }
        // The searches give UTF-8, which the plain path constructor would read in the local code
        // page on Windows.
        const std::filesystem::path path = std::filesystem::u8path(found);
        for (const char* name : {"beside", "installed"}) {
            const std::filesystem::path candidate = m_root / name / "Mimes.ini";
            // The files are compared, not the spelling of their paths, so another separator does
            // no harm. Existence comes first because equivalent() may throw for a missing file.
            if (std::filesystem::exists(candidate) &&
                std::filesystem::equivalent(path, candidate)) {
                return name;
            }
        }
        // Not one of the expected words, so the comparison in the test fails and prints the path
        // that was found.
        return "elsewhere: " + found;
    }
};

TEST_F(MimesIniSearch, BesideAFileOnlyWhenItIsThere) {
    const std::string program = Write("beside/program", "").u8string();
    const auto search = [&](std::string& found) { return ReadableMimesIniBeside(program, found); };
    EXPECT_EQ(Found(search), "none");
    Folder("beside/Mimes.ini/");  // a folder of that name is no file to read
#ifndef _WIN32
    EXPECT_EQ(Found(search), "none");
#endif
    // The folder has to go first, as a file cannot be created under a name that a folder holds.
    std::filesystem::remove(m_root / "beside" / "Mimes.ini");
    Write("beside/Mimes.ini", "[MIMEToExtension]\n");
    EXPECT_EQ(Found(search), "beside");
}

TEST_F(MimesIniSearch, AProgramLooksBesideItselfThenAtTheInstalledFile) {
    struct Case {
        const char* what;
        bool besideThere;
        bool installedThere;
        bool programKnown;
        bool installedNamed;
        const char* found;
    };
    // In the fourth row a file does lie beside the program, yet the search must pass it by, since
    // it was not told where the program is. The fifth row is the counterpart for an installed file
    // that exists but is not named.
    const Case cases[] = {
        {"beside the program first", true, true, true, true, "beside"},
        {"the installed file next", false, true, true, true, "installed"},
        {"neither there", false, false, true, true, "none"},
        {"a program whose path is not known", true, true, false, true, "installed"},
        {"no installed file named (the tests' copy)", false, true, true, false, "none"},
        {"only beside the program", true, false, true, false, "beside"},
    };
    const std::string program = (m_root / "beside" / "program").u8string();
    const std::string installed = (m_root / "installed" / "Mimes.ini").u8string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_root / "beside");
        std::filesystem::remove_all(m_root / "installed");
        Write("beside/program", "");
        if (c.besideThere) {
            Write("beside/Mimes.ini", "[MIMEToExtension]\n");
        }
        if (c.installedThere) {
            Write("installed/Mimes.ini", "[MIMEToExtension]\n");
        }
        // An empty string stands for a program path that is not known, or for no installed file.
        EXPECT_EQ(Found([&](std::string& found) {
                      return MimesIniForProgram(c.programKnown ? program : "",
                                                c.installedNamed ? installed : "", found);
                  }),
                  c.found);
    }
}

#ifndef _WIN32
TEST_F(MimesIniSearch, AnInstalledPathBeyondTheWindowsBufferCountsAsMissing) {
    // Folders of 100 bytes each until the file's path is just within the limit, then one more.
    std::filesystem::path folder = m_root;
    // Each round adds 101 bytes, a slash and a name of 100. Many short folders are needed because
    // common file systems limit a single name to about 255 bytes.
    while ((folder / "Mimes.ini").u8string().size() + 101 <= kMaxPathLength) {
        folder /= std::string(100, 'd');
    }
    // The last folder costs its name and one slash. With 40 bytes left under the limit, for
    // example, room is 39, and `tooLong` gets a name of 40.
    const std::size_t room = kMaxPathLength - (folder / "Mimes.ini").u8string().size() - 1;
    const std::filesystem::path longest = folder / std::string(room, 'e') / "Mimes.ini";
    const std::filesystem::path tooLong = folder / std::string(room + 1, 'e') / "Mimes.ini";
    ASSERT_EQ(longest.u8string().size(), kMaxPathLength);
    // Both files really exist, so the second can count as missing only through the length of its
    // path.
    for (const std::filesystem::path& file : {longest, tooLong}) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "[MIMEToExtension]\n";
    }
    std::string found;
    EXPECT_TRUE(MimesIniForProgram("", longest.u8string(), found));
    EXPECT_EQ(found, longest.u8string());
    found = "untouched";
    EXPECT_FALSE(MimesIniForProgram("", tooLong.u8string(), found));
    EXPECT_EQ(found, "untouched");
}
#endif

}  // namespace
