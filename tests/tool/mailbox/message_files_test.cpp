// Reading the files of a scan: what is read as a file, what is skipped, how much memory a
// stream that never ends takes, and a mapped file that is cut short while it is read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "mailbox/message_files.h"
#include "support/temp_folder.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// Bytes that never end, as a device gives them.
class EndlessSource : public ByteSource {
  public:
    bool Read(char* buffer, std::size_t capacity, std::size_t& got, std::string&) override {
        std::memset(buffer, 'x', capacity);
        got = capacity;
        return true;
    }
};

// A stream larger than the limit is refused holding no more than the limit and one piece: its
// string never doubles past that (a device read to 2 GiB once held 4).
TEST(MessageFiles, AStreamBeyondTheLimitHoldsTheLimitAndOnePieceAtMost) {
    for (const std::uint64_t limit : {std::uint64_t{1} << 20, (std::uint64_t{3} << 20) + 5}) {
        SCOPED_TRACE(limit);
        EndlessSource source;
        std::string bytes;
        const Status status = ReadRest(source, bytes, limit);
        ASSERT_NE(status, std::nullopt);
        EXPECT_EQ(status->status, ExitStatus::kBadInput);
        EXPECT_EQ(status->message, "larger than 2 GiB");
        EXPECT_GT(bytes.size(), limit);
        EXPECT_LE(bytes.capacity(), limit + kReadPiece);
    }
}

// Files named, and files of the test's folder as a walk finds them (entries).
class MessageFileReading : public test::TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        m_top.path = m_root;
        const FolderHandle* handle = nullptr;
        std::string reason;
        ASSERT_EQ(m_folders.OpenFirst(m_top, handle, reason), FolderOutcome::kOpened) << reason;
    }

    void TearDown() override {
        m_folders.Close();
        TempFolder::TearDown();
    }

    static ScanInput Named(const fs::path& path) {
        ScanInput input;
        input.path = path;
        return input;
    }

    ScanInput Entry(const std::string& name) const {
        ScanInput input;
        input.kind = InputKind::kMaildirFile;
        input.folder = &m_top;
        input.fileName = name;
        return input;
    }

    // "read N", "not regular" or the failure's message.
    std::string ReadAs(const ScanInput& input) {
        MessageBuffer buffer;
        bool notRegular = false;
        const Status status = ReadMessageFile(input, m_folders, buffer, notRegular);
        if (status) {
            return status->message;
        }
        return notRegular ? "not regular" : "read " + std::to_string(buffer.View().size());
    }

    WalkFolder m_top;
    FolderOpener m_folders;
};

TEST_F(MessageFileReading, OnlyRegularFilesAreRead) {
    Write("message.eml", "Subject: x\n");
    Folder("folder");
    EXPECT_EQ(ReadAs(Entry("message.eml")), "read 11");
    EXPECT_EQ(ReadAs(Named(m_root / "message.eml")), "read 11");
    EXPECT_EQ(ReadAs(Entry("folder")), "not regular");
    EXPECT_EQ(ReadAs(Named(m_root / "folder")), "not regular");
    EXPECT_EQ(ReadAs(Entry("missing")).rfind("cannot read: ", 0), 0u);
}

#if !defined(_WIN32)
// A link is followed for a path the user named, never for an entry of a folder; a FIFO is not
// waited on (no writer ever comes here) and not read.
TEST_F(MessageFileReading, AnEntryIsNeitherALinkNorAFifo) {
    Write("secret.eml", "Subject: secret\n");
    fs::create_symlink(m_root / "secret.eml", m_root / "link");
    ASSERT_EQ(mkfifo((m_root / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadAs(Entry("link")), "not regular");
    EXPECT_EQ(ReadAs(Named(m_root / "link")), "read 16");
    EXPECT_EQ(ReadAs(Entry("fifo")), "not regular");
    EXPECT_EQ(ReadAs(Named(m_root / "fifo")), "not regular");
    EXPECT_EQ(ReadAs(Named("/dev/null")), "not regular");
}

// A large file is mapped; cut short by another program while it is mapped, its pages past the
// cut read as zeros where they would raise SIGBUS, and the buffer tells it.
TEST_F(MessageFileReading, AMappedFileCutShortReadsZerosAndTellsIt) {
    const std::size_t size = static_cast<std::size_t>(kMapFromBytes) * 3;
    const fs::path path = Write("large.eml", std::string(size, 'x'));
    MessageBuffer buffer;
    bool notRegular = false;
    ASSERT_EQ(ReadMessageFile(Entry("large.eml"), m_folders, buffer, notRegular), std::nullopt);
    EXPECT_FALSE(buffer.Cut());
    const std::string_view view = buffer.View();
    ASSERT_EQ(view.size(), size);
    fs::resize_file(path, 1000);
    EXPECT_EQ(view[999], 'x');
    EXPECT_EQ(view[size - 1], '\0');
    EXPECT_EQ(view[size / 2], '\0');
    EXPECT_TRUE(buffer.Cut());
    // The next file mapped is read as it is.
    Write("other.eml", std::string(size, 'y'));
    ASSERT_EQ(ReadMessageFile(Named(m_root / "other.eml"), m_folders, buffer, notRegular),
              std::nullopt);
    EXPECT_FALSE(buffer.Cut());
    EXPECT_EQ(buffer.View()[size - 1], 'y');
}
#endif

}  // namespace
}  // namespace zuattach::cli
