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

namespace zuattach::cli {

// The bytes of one message, in memory kept from one message to the next: it grows without
// being filled first, and what one large message took is given back before the next.
class MessageBuffer {
  public:
    std::string_view View() const { return std::string_view(m_bytes.get(), m_size); }
    // Empties the buffer.
    void Clear();
    // Room for at least `room` more bytes after the ones there; End() is where they go.
    void MakeRoom(std::size_t room);
    char* End() { return m_bytes.get() + m_size; }
    std::size_t Room() const { return m_capacity - m_size; }
    void Grew(std::size_t count) { m_size += count; }

  private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Reads the message file at `path` whole into `bytes`. Status 4 when it cannot be read, 3 when
// it is larger than kMaxMessageBytes (told by its size, before it is read); the message names
// no file (the caller does): "cannot read: ...", "larger than 2 GiB".
Status ReadMessageFile(const std::filesystem::path& path, MessageBuffer& bytes);

// A file (or standard input, for an empty path) opened for a scan: its first bytes, and then
// the whole of it, those bytes first, as a stream.
class OpenedInput : public ByteSource {
  public:
    OpenedInput() = default;
    ~OpenedInput() override;
    OpenedInput(const OpenedInput&) = delete;
    OpenedInput& operator=(const OpenedInput&) = delete;

    // Opens the input and reads up to kMessageStartBytes of it; status 4 ("cannot read: ...")
    // when it cannot.
    Status Open(const std::filesystem::path& path);

    const std::string& Head() const { return m_head; }

    bool Read(char* buffer, std::size_t capacity, std::size_t& got, std::string& reason) override;

    // The whole input, Head() first; status 3 beyond kMaxMessageBytes, 4 on a read error.
    Status ReadAll(std::string& bytes);

  private:
    std::FILE* m_stream = nullptr;
    bool m_owned = false;
    std::string m_head;
    std::size_t m_headGiven = 0;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_MESSAGE_FILES_H
