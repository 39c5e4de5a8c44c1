// The folders of a walk opened again: from the argument down, each checked to be the folder
// the walk found, never through a link put in the place of one, and never more than a few
// open at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>

#include "mailbox/folder_opener.h"
#include "support/temp_folder.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

class FolderOpening : public test::TempFolder {
  protected:
    // The folder `relative` below the root, the argument "top" first, each opened the first
    // time by `folders` as a walk opens them.
    const WalkFolder& Found(FolderOpener& folders, const std::string& relative) {
        const WalkFolder* parent = nullptr;
        std::size_t from = 0;
        for (;;) {
            const std::size_t slash = relative.find('/', from);
            const std::string path = relative.substr(0, slash);
            const WalkFolder* known = nullptr;
            for (const WalkFolder& folder : m_folders) {
                if (folder.path == m_root / fs::u8path(path)) {
                    known = &folder;
                }
            }
            if (known == nullptr) {
                WalkFolder& folder = m_folders.emplace_back();
                folder.parent = parent;
                folder.name = parent != nullptr ? relative.substr(from, slash - from) : "";
                folder.path = m_root / fs::u8path(path);
                folder.depth = parent != nullptr ? parent->depth + 1 : 0;
                const FolderHandle* handle = nullptr;
                std::string reason;
                EXPECT_EQ(folders.OpenFirst(folder, handle, reason), FolderOutcome::kOpened)
                    << path << ": " << reason;
                known = &folder;
            }
            if (slash == std::string::npos) {
                return *known;
            }
            parent = known;
            from = slash + 1;
        }
    }

    // The first line of the file `name` of `folder` read through `folders`, "not regular", or
    // the reason it cannot be read.
    static std::string FirstLine(FolderOpener& folders, const WalkFolder& folder,
                                 const std::string& name) {
        std::FILE* stream = nullptr;
        std::string reason;
        switch (folders.OpenFile(folder, name, stream, reason)) {
            case ReadOutcome::kOpened:
                break;
            case ReadOutcome::kNotRegular:
                return "not regular";
            case ReadOutcome::kFailed:
                return reason;
        }
        char line[64] = {};
        const bool read = std::fgets(line, sizeof line, stream) != nullptr;
        std::fclose(stream);
        return read ? std::string(line) : std::string("empty");
    }

    // Renames the folder `relative` away and puts `other` at its name: a link to it, or with
    // `asFolder` a folder of its own holding a file of the name "m" with `other` as its text.
    void Swap(const std::string& relative, const std::string& other, bool asFolder) {
        const fs::path path = m_root / fs::u8path(relative);
        fs::rename(path, path.string() + ".old");
        if (asFolder) {
            Write(relative + "/m", other + "\n");
        } else {
            fs::create_directory_symlink(m_root / fs::u8path(other), path);
        }
    }

    std::deque<WalkFolder> m_folders;
};

TEST_F(FolderOpening, AFolderIsReadAgainFromItsArgumentDown) {
    Write("top/a/b/m", "Subject: b\n");
    FolderOpener walk;
    const WalkFolder& b = Found(walk, "top/a/b");
    walk.Close();
    FolderOpener reader;
    EXPECT_EQ(FirstLine(reader, b, "m"), "Subject: b\n");
    EXPECT_EQ(FirstLine(reader, *b.parent, "b"), "not regular");
}

#if !defined(_WIN32)
// Whichever folder on the line from the argument is swapped after the walk, for a link or for
// another folder: the folder is no longer the one the walk found, and nothing is read in it. An
// argument is followed where it leads, but must lead to the folder the walk found.
TEST_F(FolderOpening, AFolderSwappedAfterTheWalkIsNotReadThrough) {
    struct Case {
        const char* swapped;
        bool asFolder;
    };
    const Case cases[] = {{"top/a/b", false}, {"top/a", false}, {"top", false},
                          {"top/a/b", true},  {"top/a", true},  {"top", true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.swapped) + (test.asFolder ? " for a folder" : " for a link"));
        Write("top/a/b/m", "Subject: b\n");
        // Another user's folders, with a file of the name the walk found.
        Write("secret/a/b/m", "Subject: secret\n");
        Write("secret/b/m", "Subject: secret\n");
        Write("secret/m", "Subject: secret\n");
        FolderOpener walk;
        const WalkFolder& b = Found(walk, "top/a/b");
        walk.Close();
        const std::string below = std::string(test.swapped).substr(3);
        Swap(test.swapped, test.asFolder ? "Subject: planted" : "secret" + below, test.asFolder);
        FolderOpener reader;
        EXPECT_EQ(FirstLine(reader, b, "m"), "not regular");
        const FolderHandle* handle = nullptr;
        std::string reason;
        EXPECT_EQ(reader.Open(b, handle, reason), FolderOutcome::kNotFolder);
        m_folders.clear();
        fs::remove_all(m_root / "top");
        fs::remove_all(m_root / "top.old");
        fs::remove_all(m_root / "secret");
    }
}

// A folder held open from the last call is the folder the walk found, whatever is put at its
// name meanwhile: its files are read there.
TEST_F(FolderOpening, AFolderHeldOpenIsReadWhereverItsNameLeads) {
    Write("top/a/m", "Subject: a\n");
    Write("top/a/n", "Subject: n\n");
    Write("secret/n", "Subject: secret\n");
    FolderOpener folders;
    const WalkFolder& a = Found(folders, "top/a");
    EXPECT_EQ(FirstLine(folders, a, "m"), "Subject: a\n");
    Swap("top/a", "secret", false);
    EXPECT_EQ(FirstLine(folders, a, "n"), "Subject: n\n");
}
#endif

#if defined(__linux__)
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        static_cast<void>(entry);
        ++count;
    }
    return count;
}

// However deep or wide the tree, an opener holds at most kFoldersKept folders open, and
// reaches again a folder whose parents it closed.
TEST_F(FolderOpening, AtMostAFewFoldersAreOpenAtOnce) {
    std::string deepest = "top";
    for (int depth = 0; depth < 3 * static_cast<int>(FolderOpener::kFoldersKept); ++depth) {
        deepest += "/d" + std::to_string(depth);
    }
    Write(deepest + "/m", "Subject: deepest\n");
    for (int i = 0; i < 50; ++i) {
        Write("top/s" + std::to_string(i) + "/m", "Subject: " + std::to_string(i) + "\n");
    }
    const std::size_t before = OpenDescriptors();
    FolderOpener folders;
    const WalkFolder& bottom = Found(folders, deepest);
    EXPECT_LE(OpenDescriptors(), before + FolderOpener::kFoldersKept);
    for (int i = 0; i < 50; ++i) {
        const WalkFolder& sibling = Found(folders, "top/s" + std::to_string(i));
        EXPECT_EQ(FirstLine(folders, sibling, "m"), "Subject: " + std::to_string(i) + "\n");
        EXPECT_LE(OpenDescriptors(), before + FolderOpener::kFoldersKept);
    }
    EXPECT_EQ(FirstLine(folders, bottom, "m"), "Subject: deepest\n");
    EXPECT_LE(OpenDescriptors(), before + FolderOpener::kFoldersKept);
    folders.Close();
    EXPECT_EQ(OpenDescriptors(), before);
}
#endif

}  // namespace
}  // namespace zuattach::cli
