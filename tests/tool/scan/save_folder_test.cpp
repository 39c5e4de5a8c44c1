// The folder of --extract: files and folders made by name only, never over what exists, never
// through a link, with the modes asked for, and nothing left of a file that was not finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scan/save_folder.h"
#include "support/temp_folder.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

class SaveFolderTest : public test::TempFolder {};

TEST_F(SaveFolderTest, SavesFilesUnderFreeNamesAndKeepsWhatExists) {
    Write("out/a.txt", "there before");
    SaveFolder out;
    ASSERT_EQ(out.Open(Argument("out"), 0600), std::nullopt);
    for (const char* content : {"first", "second"}) {
        SavedFile file;
        ASSERT_EQ(out.CreateFile("a.txt", file), std::nullopt);
        ASSERT_EQ(file.Write(content, std::char_traits<char>::length(content)), std::nullopt);
        ASSERT_EQ(file.Finish(), std::nullopt);
    }
    EXPECT_EQ(test::NamesIn(m_root / "out"),
              (std::vector<std::string>{"a (2).txt", "a (3).txt", "a.txt"}));
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a.txt"), "there before");
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a (2).txt"), "first");
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a (3).txt"), "second");
}

TEST_F(SaveFolderTest, ShowsWhereEachFileWent) {
    SaveFolder out;
    ASSERT_EQ(out.Open(Argument("made"), 0600), std::nullopt);
    SaveFolder message;
    ASSERT_EQ(out.MakeFolder("mail.mbox#2", message), std::nullopt);
    SavedFile file;
    ASSERT_EQ(message.CreateFile("x.pdf", file), std::nullopt);
    EXPECT_EQ(file.Shown(), Argument("made") + "/mail.mbox#2/x.pdf");
    EXPECT_EQ(message.Shown(), Argument("made") + "/mail.mbox#2");
    EXPECT_EQ(message.Name(), "mail.mbox#2");
    ASSERT_EQ(file.Finish(), std::nullopt);
    EXPECT_EQ(test::ReadFile(m_root / "made" / "mail.mbox#2" / "x.pdf"), "");
}

TEST_F(SaveFolderTest, FoldersOfOneNameAreNumberedAndEmptyOnesGo) {
    SaveFolder out;
    ASSERT_EQ(out.Open(Argument("out"), 0600), std::nullopt);
    SaveFolder first;
    SaveFolder second;
    ASSERT_EQ(out.MakeFolder("report.eml", first), std::nullopt);
    ASSERT_EQ(out.MakeFolder("report.eml", second), std::nullopt);
    EXPECT_EQ(second.Name(), "report (2).eml");
    SavedFile file;
    ASSERT_EQ(second.CreateFile("kept.txt", file), std::nullopt);
    ASSERT_EQ(file.Finish(), std::nullopt);
    out.RemoveEmptyFolder(first.Name());
    out.RemoveEmptyFolder(second.Name());
    EXPECT_EQ(test::NamesIn(m_root / "out"), std::vector<std::string>{"report (2).eml"});
}

TEST_F(SaveFolderTest, AFileNotFinishedIsRemoved) {
    SaveFolder out;
    ASSERT_EQ(out.Open(Argument("out"), 0600), std::nullopt);
    {
        SavedFile file;
        ASSERT_EQ(out.CreateFile("partial.bin", file), std::nullopt);
        ASSERT_EQ(file.Write("abc", 3), std::nullopt);
    }
    EXPECT_EQ(test::NamesIn(m_root / "out"), std::vector<std::string>{});
}

// Every name is made a local name by the library's rule, numbered by it when taken: a path is
// one name in the folder, and a long name keeps to 200 bytes.
TEST_F(SaveFolderTest, NamesBecomeLocalNames) {
    const std::string longName = std::string(300, 'x') + ".pdf";
    const struct {
        std::string name;
        std::string made;
    } cases[] = {
        {"../escaped.txt", "_escaped.txt"},
        {"a/b.txt", "a_b.txt"},
        {"..", "attachment"},
        {"", "attachment (2)"},
        {"C:\\x.exe", "C__x.exe"},
        {"CON", "_CON"},
        {"1700000001.M2P1.example:2,S", "1700000001.M2P1.example_2,S"},
        {longName, std::string(196, 'x') + ".pdf"},
        {longName, std::string(192, 'x') + " (2).pdf"},
    };
    SaveFolder out;
    ASSERT_EQ(out.Open(Argument("out"), 0600), std::nullopt);
    std::vector<std::string> made;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        SavedFile file;
        ASSERT_EQ(out.CreateFile(c.name, file), std::nullopt);
        EXPECT_EQ(file.Shown(), Argument("out") + "/" + c.made);
        ASSERT_EQ(file.Finish(), std::nullopt);
        made.push_back(c.made);
    }
    SaveFolder folder;
    ASSERT_EQ(out.MakeFolder("../up", folder), std::nullopt);
    EXPECT_EQ(folder.Name(), "_up");
    made.push_back("_up");
    std::sort(made.begin(), made.end());
    EXPECT_EQ(test::NamesIn(m_root), std::vector<std::string>{"out"});
    EXPECT_EQ(test::NamesIn(m_root / "out"), made);
}

TEST_F(SaveFolderTest, AFolderInAMissingFolderCannotBeOpened) {
    SaveFolder out;
    const Status failure = out.Open(Argument("none/out"), 0600);
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->status, ExitStatus::kIo);
    EXPECT_EQ(failure->message.rfind("cannot save in '" + Argument("none/out") + "': ", 0), 0u)
        << failure->message;
}

#if !defined(_WIN32)
TEST_F(SaveFolderTest, PlantedLinksAreNeverFollowed) {
    Write("outside/target.txt", "not to be touched");
    Folder("outside/folder");
    Folder("out");
    fs::create_symlink(m_root / "outside" / "target.txt", m_root / "out" / "a.txt");
    fs::create_symlink(m_root / "outside" / "missing.txt", m_root / "out" / "b.txt");
    fs::create_directory_symlink(m_root / "outside" / "folder", m_root / "out" / "m.eml");
    SaveFolder out;
    ASSERT_EQ(out.Open(Argument("out"), 0600), std::nullopt);
    for (const char* name : {"a.txt", "b.txt"}) {
        SavedFile file;
        ASSERT_EQ(out.CreateFile(name, file), std::nullopt);
        ASSERT_EQ(file.Write("saved", 5), std::nullopt);
        ASSERT_EQ(file.Finish(), std::nullopt);
    }
    SaveFolder message;
    ASSERT_EQ(out.MakeFolder("m.eml", message), std::nullopt);
    EXPECT_EQ(message.Name(), "m (2).eml");
    SavedFile inMessage;
    ASSERT_EQ(message.CreateFile("c.txt", inMessage), std::nullopt);
    ASSERT_EQ(inMessage.Finish(), std::nullopt);
    EXPECT_EQ(test::ReadFile(m_root / "outside" / "target.txt"), "not to be touched");
    EXPECT_FALSE(fs::exists(m_root / "outside" / "missing.txt"));
    EXPECT_EQ(test::NamesIn(m_root / "outside" / "folder"), std::vector<std::string>{});
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a (2).txt"), "saved");
    EXPECT_EQ(test::ReadFile(m_root / "out" / "b (2).txt"), "saved");
    EXPECT_EQ(test::NamesIn(m_root / "out" / "m (2).eml"), std::vector<std::string>{"c.txt"});
}

TEST_F(SaveFolderTest, ModesAreThoseAskedForWhateverTheUmask) {
    struct Case {
        unsigned fileMode;
        fs::perms file;
        fs::perms folder;
    };
    using P = fs::perms;
    const Case cases[] = {
        {0600, P::owner_read | P::owner_write, P::owner_all},
        {0666,
         P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read |
             P::others_write,
         P::all},
        {0640, P::owner_read | P::owner_write | P::group_read,
         P::owner_all | P::group_read | P::group_exec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileMode));
        const std::string name = "mode" + std::to_string(c.fileMode);
        SaveFolder out;
        ASSERT_EQ(out.Open(Argument(name), c.fileMode), std::nullopt);
        SaveFolder message;
        ASSERT_EQ(out.MakeFolder("m", message), std::nullopt);
        SavedFile file;
        ASSERT_EQ(message.CreateFile("f", file), std::nullopt);
        ASSERT_EQ(file.Finish(), std::nullopt);
        EXPECT_EQ(fs::status(m_root / name / "m" / "f").permissions(), c.file);
        EXPECT_EQ(fs::status(m_root / name / "m").permissions(), c.folder);
        EXPECT_EQ(fs::status(m_root / name).permissions(), c.folder);
    }
}
#endif

}  // namespace
}  // namespace zuattach::cli
