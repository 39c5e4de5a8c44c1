// The walk over the paths of `zuattach scan`: which files each kind of path gives, in which
// order, and what is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mailbox/path_walker.h"
#include "support/temp_folder.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

class PathWalker : public test::TempFolder {
  protected:
    // "kind name" per input, the names below the root without it, and the problems.
    std::vector<std::string> Describe(const Walk& walk) const {
        std::vector<std::string> lines;
        const std::string root = Argument();
        for (const ScanInput& input : walk.inputs) {
            std::string name = input.Name();
            if (name.compare(0, root.size(), root) == 0) {
                name = "ROOT" + name.substr(root.size());
            }
            const char* kinds[] = {"named", "maildir", "found", "unreadable", "not mail"};
            std::string line = std::string(kinds[static_cast<int>(input.kind)]) + " " + name;
            if (input.kind == InputKind::kUnreadable || input.kind == InputKind::kNotMail) {
                line += ": " + input.problem;
            }
            lines.push_back(line);
        }
        return lines;
    }

    void MakeMaildir(const std::string& at) {
        Write(at + "/cur/1700000002.M3P1.example!2,S", "Subject: 2\n");
        Write(at + "/cur/1700000001.M2P1.example!2,RS", "Subject: 1\n");
        Write(at + "/new/1700000000.M1P1.example", "Subject: 0\n");
        Write(at + "/cur/.editor-backup", "Subject: not a message of the Maildir\n");
        Write(at + "/tmp/1700000009.M9P1.example", "Subject: being delivered\n");
        Write(at + "/dovecot-uidlist", "3 V1 N4\n");
        Write(at + "/.Archive/maildirfolder", "");
        Write(at + "/.Archive/cur/1690000000.M4P1.example!2,S", "Subject: a\n");
        Folder(at + "/.Archive/new");
        Folder(at + "/.Archive/tmp");
        Write(at + "/.NotAMaildir/cur/x", "Subject: no new/ beside\n");
    }
};

TEST_F(PathWalker, AMaildirGivesCurNewAndItsSubfoldersInByteOrder) {
    MakeMaildir("Maildir");
    for (bool recursive : {false, true}) {
        SCOPED_TRACE(recursive ? "with -r" : "without -r");
        const Walk walk = WalkPaths({Argument("Maildir")}, recursive);
        const std::vector<std::string> expected = {
            "maildir ROOT/Maildir/.Archive/cur/1690000000.M4P1.example!2,S",
            "maildir ROOT/Maildir/cur/1700000001.M2P1.example!2,RS",
            "maildir ROOT/Maildir/cur/1700000002.M3P1.example!2,S",
            "maildir ROOT/Maildir/new/1700000000.M1P1.example",
        };
        EXPECT_EQ(Describe(walk), expected);
        EXPECT_EQ(walk.skipped, 0u);
        ASSERT_EQ(walk.inputs.size(), 4u);
        EXPECT_EQ(walk.inputs[1].size, 11u);
        EXPECT_EQ(walk.inputs[1].FullPath(),
                  m_root / "Maildir" / "cur" / "1700000001.M2P1.example!2,RS");
    }
}

// The output of the run and its temporary file, in a folder that is walked, are no inputs: the
// run would read its own list as a message. Files of those names elsewhere are.
TEST_F(PathWalker, TheRunsOwnFilesAreLeftOut) {
    MakeMaildir("Maildir");
    Write("tree/list.jsonl", "Subject: an old list\n");
    Write("tree/.zuattach-0123abcd.tmp", "Subject: being written\n");
    Write("tree/other/list.jsonl", "Subject: another folder's\n");
    Write("Maildir/new/list.jsonl", "Subject: in the Maildir\n");
    std::vector<WrittenFile> written;
    for (const char* folder : {"tree", "Maildir/new"}) {
        for (const char* name : {"list.jsonl", ".zuattach-0123abcd.tmp"}) {
            WrittenFile file;
            std::string reason;
            file.placed = IdentifyPath(Argument(folder), file.folder, reason);
            ASSERT_TRUE(file.placed) << reason;
            file.name = name;
            written.push_back(file);
        }
    }
    const Walk tree = WalkPaths({Argument("tree"), Argument("Maildir")}, true, written);
    const std::vector<std::string> expected = {
        "found ROOT/tree/other/list.jsonl",
        "maildir ROOT/Maildir/.Archive/cur/1690000000.M4P1.example!2,S",
        "maildir ROOT/Maildir/cur/1700000001.M2P1.example!2,RS",
        "maildir ROOT/Maildir/cur/1700000002.M3P1.example!2,S",
        "maildir ROOT/Maildir/new/1700000000.M1P1.example",
    };
    EXPECT_EQ(Describe(tree), expected);
    EXPECT_EQ(tree.skipped, 0u);
}

TEST_F(PathWalker, ArgumentsKeepTheirOrder) {
    Write("b.eml", "Subject: b\n");
    Write("a.eml", "Subject: a\n");
    MakeMaildir("Maildir");
    const Walk walk = WalkPaths({Argument("b.eml"), "-", Argument("Maildir/new"), Argument("a.eml"),
                                 Argument("Maildir/cur/1700000001.M2P1.example!2,RS")},
                                false);
    const std::vector<std::string> expected = {
        "named ROOT/b.eml",
        "named -",
        "not mail ROOT/Maildir/new: it is a folder but not a Maildir (-r reads every message "
        "below a folder)",
        "named ROOT/a.eml",
        "named ROOT/Maildir/cur/1700000001.M2P1.example!2,RS",
    };
    EXPECT_EQ(Describe(walk), expected);
    EXPECT_TRUE(walk.inputs[1].IsStandardInput());
    EXPECT_EQ(walk.inputs[0].FullPath(), m_root / "b.eml");
    EXPECT_EQ(walk.inputs[0].size, 11u);
}

TEST_F(PathWalker, AMissingPathIsUnreadable) {
    const Walk walk = WalkPaths({Argument("none.eml")}, true);
    ASSERT_EQ(walk.inputs.size(), 1u);
    EXPECT_EQ(walk.inputs[0].kind, InputKind::kUnreadable);
    EXPECT_EQ(walk.inputs[0].name, Argument("none.eml"));
    EXPECT_EQ(
        walk.inputs[0].problem,
        "cannot read: " + std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST_F(PathWalker, RecursiveFindsEveryFileInByteOrderOfItsPath) {
    Write("mail/a.txt", "x");
    Write("mail/a/z.eml", "x");
    // Around the folder a/: '-' and '.' sort before '/', '0' after it.
    Write("mail/a0.eml", "x");
    Write("mail/a-.eml", "x");
    Write("mail/B.eml", "x");
    Write("mail/\xC3\xA9t\xC3\xA9.eml", "x");
    Write("mail/deep/er/and/deeper/m.eml", "x");
    Write("mail/.hidden/m.eml", "x");
    MakeMaildir("mail/Inbox");
    const Walk walk = WalkPaths({Argument("mail")}, true);
    const std::vector<std::string> expected = {
        "found ROOT/mail/.hidden/m.eml",
        "found ROOT/mail/B.eml",
        "maildir ROOT/mail/Inbox/.Archive/cur/1690000000.M4P1.example!2,S",
        "maildir ROOT/mail/Inbox/cur/1700000001.M2P1.example!2,RS",
        "maildir ROOT/mail/Inbox/cur/1700000002.M3P1.example!2,S",
        "maildir ROOT/mail/Inbox/new/1700000000.M1P1.example",
        "found ROOT/mail/a-.eml",
        "found ROOT/mail/a.txt",
        "found ROOT/mail/a/z.eml",
        "found ROOT/mail/a0.eml",
        "found ROOT/mail/deep/er/and/deeper/m.eml",
        "found ROOT/mail/\xC3\xA9t\xC3\xA9.eml",
    };
    EXPECT_EQ(Describe(walk), expected);
}

// Not mail (status 3), not an I/O error: the folder was read, and it is no Maildir.
TEST_F(PathWalker, AFolderWithoutRecursiveIsNotMail) {
    Write("mail/a.eml", "x");
    const Walk walk = WalkPaths({Argument("mail") + "/"}, false);
    ASSERT_EQ(walk.inputs.size(), 1u);
    EXPECT_EQ(walk.inputs[0].kind, InputKind::kNotMail);
    EXPECT_EQ(walk.inputs[0].name, Argument("mail") + "/");
    // With -r, a trailing separator gives no doubled one.
    EXPECT_EQ(Describe(WalkPaths({Argument("mail") + "/"}, true)),
              std::vector<std::string>{"found ROOT/mail/a.eml"});
}

#if !defined(_WIN32)
TEST_F(PathWalker, LinksBelowAFolderAreSkippedAndCounted) {
    Write("outside/secret.eml", "Subject: outside\n");
    MakeMaildir("Maildir");
    fs::create_symlink(m_root / "outside" / "secret.eml", m_root / "Maildir" / "new" / "link");
    fs::create_directory_symlink(m_root / "outside", m_root / "Maildir" / ".Loop");
    Folder("tree");
    fs::create_directory_symlink(m_root / "tree", m_root / "tree" / "loop");
    fs::create_symlink(m_root / "outside" / "secret.eml", m_root / "tree" / "link.eml");
    Write("tree/m.eml", "x");
    const Walk maildir = WalkPaths({Argument("Maildir")}, false);
    EXPECT_EQ(maildir.inputs.size(), 4u);
    EXPECT_EQ(maildir.skipped, 1u);
    const Walk tree = WalkPaths({Argument("tree")}, true);
    EXPECT_EQ(Describe(tree), std::vector<std::string>{"found ROOT/tree/m.eml"});
    EXPECT_EQ(tree.skipped, 2u);
    // A link given as an argument is followed: the user named it.
    const Walk named = WalkPaths({Argument("tree/link.eml")}, false);
    EXPECT_EQ(Describe(named), std::vector<std::string>{"named ROOT/tree/link.eml"});
    EXPECT_EQ(named.inputs[0].size, 17u);
}

// A Maildir's cur/ or new/ that is a link makes no Maildir: the link is not followed to see
// what it leads to. With -r its folder is an ordinary one, the link skipped and counted.
TEST_F(PathWalker, AMaildirWhoseCurIsALinkIsNoMaildir) {
    Write("outside/cur/1700000005.M5P1.example", "Subject: outside\n");
    Write("Maildir/new/1700000000.M1P1.example", "Subject: 0\n");
    fs::create_directory_symlink(m_root / "outside" / "cur", m_root / "Maildir" / "cur");
    const Walk walk = WalkPaths({Argument("Maildir")}, false);
    EXPECT_EQ(Describe(walk), std::vector<std::string>{
                                  "not mail ROOT/Maildir: it is a folder but not a Maildir (-r "
                                  "reads every message below a folder)"});
    const Walk tree = WalkPaths({Argument("Maildir")}, true);
    EXPECT_EQ(Describe(tree),
              std::vector<std::string>{"found ROOT/Maildir/new/1700000000.M1P1.example"});
    EXPECT_EQ(tree.skipped, 1u);
}

// A folder below the argument swapped for a link to another user's folder after the listing
// before its opening (its parent's, or for a Maildir++ folder's cur/ its Maildir's): it is not
// listed through the link, but skipped and counted; a Maildir++ folder whose cur/ became a link
// is no Maildir++ folder, and left alone. The walk tells each listing, where the test swaps.
TEST_F(PathWalker, AFolderSwappedForALinkBeforeItIsOpenedIsNotListed) {
    struct Case {
        const char* argument;
        const char* listed;   // below the root: the folder whose listing the swap follows
        const char* swapped;  // below the root
        std::vector<std::string> expected;
        std::uint64_t skipped;
    };
    const std::vector<std::string> inbox = {
        "maildir ROOT/tree/Inbox/.Archive/cur/1690000000.M4P1.example!2,S",
        "maildir ROOT/tree/Inbox/cur/1700000001.M2P1.example!2,RS",
        "maildir ROOT/tree/Inbox/cur/1700000002.M3P1.example!2,S",
        "maildir ROOT/tree/Inbox/new/1700000000.M1P1.example",
    };
    const std::vector<std::string> deep = {"found ROOT/tree/deep/er/m.eml",
                                           "found ROOT/tree/deep/m.eml", "found ROOT/tree/m.eml"};
    auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"Maildir",
         "Maildir",
         "Maildir/cur",
         {"maildir ROOT/Maildir/.Archive/cur/1690000000.M4P1.example!2,S",
          "maildir ROOT/Maildir/new/1700000000.M1P1.example"},
         1},
        {"Maildir",
         "Maildir",
         "Maildir/.Archive",
         {"maildir ROOT/Maildir/cur/1700000001.M2P1.example!2,RS",
          "maildir ROOT/Maildir/cur/1700000002.M3P1.example!2,S",
          "maildir ROOT/Maildir/new/1700000000.M1P1.example"},
         1},
        {"Maildir",
         "Maildir",
         "Maildir/.Archive/cur",
         {"maildir ROOT/Maildir/cur/1700000001.M2P1.example!2,RS",
          "maildir ROOT/Maildir/cur/1700000002.M3P1.example!2,S",
          "maildir ROOT/Maildir/new/1700000000.M1P1.example"},
         0},
        {"tree", "tree", "tree/deep", joined(inbox, {"found ROOT/tree/m.eml"}), 1},
        {"tree", "tree/deep", "tree/deep/er",
         joined(inbox, {"found ROOT/tree/deep/m.eml", "found ROOT/tree/m.eml"}), 1},
        {"tree", "tree", "tree/Inbox", deep, 1},
        {"tree", "tree/Inbox", "tree/Inbox/new", joined({inbox[0], inbox[1], inbox[2]}, deep), 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.swapped);
        MakeMaildir("Maildir");
        MakeMaildir("tree/Inbox");
        Write("tree/m.eml", "x");
        Write("tree/deep/m.eml", "x");
        Write("tree/deep/er/m.eml", "x");
        // Another user's folder, with files of the names the walk would take.
        MakeMaildir("secret");
        Write("secret/m.eml", "Subject: secret\n");
        Write("secret/1700000000.M1P1.example", "Subject: secret\n");
        const fs::path swapped = m_root / fs::u8path(test.swapped);
        bool done = false;
        const FolderListed swap = [&](const fs::path& folder) {
            if (!done && folder == m_root / fs::u8path(test.listed)) {
                fs::rename(swapped, swapped.string() + ".old");
                fs::create_directory_symlink(m_root / "secret", swapped);
                done = true;
            }
        };
        const Walk walk = WalkPaths({Argument(test.argument)}, true, {}, swap);
        EXPECT_TRUE(done);
        EXPECT_EQ(Describe(walk), test.expected);
        EXPECT_EQ(walk.skipped, test.skipped);
        for (const char* folder : {"Maildir", "tree", "secret"}) {
            fs::remove_all(m_root / folder);
        }
    }
}
#endif

}  // namespace
}  // namespace zuattach::cli
