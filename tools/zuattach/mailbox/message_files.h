// Reading the files of a scan: a message whole, or the first bytes of a file to tell what it
// is, then the rest as a stream.
#ifndef ZUATTACH_TOOL_MESSAGE_FILES_H
#define ZUATTACH_TOOL_MESSAGE_FILES_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "mailbox/byte_source.h"
#include "mailbox/folder_opener.h"
#include "mailbox/message_start.h"
#include "mailbox/path_walker.h"
#include "os/platform.h"

namespace zuattach::cli {

// Files of at least this many bytes are mapped, not read: their pages are not copied, and no
// page of a buffer is faulted in for them. Smaller ones are read, which costs less than a
// mapping and its unmapping, above all while other threads map and unmap theirs.
inline constexpr std::uint64_t kMapFromBytes = std::uint64_t{1} << 20;

// The bytes of one message: read into memory kept from one message to the next, which grows
// without being filled first and gives back what one large message took before the next; or
// a mapping of its file.
class MessageBuffer {
  public:
    std::string_view View() const {
        return m_mapping.Data() != nullptr ? std::string_view(m_mapping.Data(), m_mapping.Size())
                                           : std::string_view(m_bytes.get(), m_size);
    }
    // Empties the buffer, and unmaps a file mapped.
    void Clear();
    // Maps the first `size` bytes (at least 1) of `stream` as the bytes; false when the system
    // cannot, and the buffer is empty.
    bool Map(std::FILE* stream, std::size_t size) { return m_mapping.Map(stream, size); }
    // The file mapped was cut short by another program while it was read: the bytes are not its
    // own (see FileMapping).
    bool Cut() const { return m_mapping.Cut(); }
    // Room for at least `room` more bytes after the ones there, but never more than kMaxHeld
    // bytes in all; End() is where they go.
    void MakeRoom(std::size_t room);
    char* End() { return m_bytes.get() + m_size; }
    std::size_t Room() const { return m_capacity - m_size; }
    void Grew(std::size_t count) { m_size += count; }

  private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    FileMapping m_mapping;
};

// The failures of a message over kMaxMessageBytes (status 3, "larger than 2 GiB") and of a
// file whose first line is neither a header field nor a "From " line (status 3, "empty file"
// when `head`, its first bytes, is empty), as a scan tells them.
Failure TooLargeMessage();
Failure NotAMessage(std::string_view head);

// The most a message being read holds: the largest message and one piece read past it, which
// tells that it is too large.
inline constexpr std::size_t kReadPiece = std::size_t{1} << 16;
inline constexpr std::uint64_t kMaxHeld = kMaxMessageBytes + kReadPiece;

// Reads the message file of `input` whole into `bytes`, or maps it when it has kMapFromBytes or
// more: a file named by its path (ReadOpening::kRegular), a file below a folder through
// `folders` (FolderOpener::OpenFile), a regular file only, never waiting. Status 4 when it
// cannot be read, 3 when it is larger than kMaxMessageBytes (told by its size, before it is
// read); the message names no file (the caller does): "cannot read: ...", "larger than 2 GiB".
// `notRegular`: the file is no regular file, or no longer in the folder the walk listed (a
// link, a FIFO, a device put there since the walk, a folder above it swapped); nothing is
// read, and no status is returned.
Status ReadMessageFile(const ScanInput& input, FolderOpener& folders, MessageBuffer& bytes,
                       bool& notRegular);

// Appends the rest of `source` to `bytes`, in pieces of kReadPiece: status 3 when it holds
// more than `limit` bytes, which it learns holding no more than `limit` and one piece; status 4
// on a read error.
Status ReadRest(ByteSource& source, std::string& bytes, std::uint64_t limit = kMaxMessageBytes);

// A file (or standard input, for an empty path) opened for a scan: its first bytes, and then
// the whole of it, those bytes first, as a stream.
class OpenedInput : public ByteSource {
  public:
    OpenedInput() = default;
    ~OpenedInput() override;
    OpenedInput(const OpenedInput&) = delete;
    OpenedInput& operator=(const OpenedInput&) = delete;

    // Opens the input and reads up to kMessageStartBytes of it; status 4 ("cannot read: ...")
    // when it cannot. A file named is opened as ReadOpening::kNamed says, one below a folder
    // through `folders`, as ReadMessageFile opens it: what is no regular file there is not
    // read, NotRegular() tells it, and no status is returned.
    Status Open(const ScanInput& input, FolderOpener& folders);

    const std::string& Head() const { return m_head; }
    bool NotRegular() const { return m_notRegular; }
    // What was opened (not standard input): a regular file can be opened again; anything else
    // (a FIFO, a pipe, a device) is read once, as a stream.
    const OpenFileInfo& Info() const { return m_info; }

    bool Read(char* buffer, std::size_t capacity, std::size_t& got, std::string& reason) override;

    // The whole input, Head() first; status 3 beyond kMaxMessageBytes, 4 on a read error.
    Status ReadAll(std::string& bytes);

  private:
    std::FILE* m_stream = nullptr;
    bool m_owned = false;
    bool m_notRegular = false;
    OpenFileInfo m_info;
    std::string m_head;
    std::size_t m_headGiven = 0;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_MESSAGE_FILES_H
