#include "mailbox/message_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "mailbox/message_start.h"
#include "os/platform.h"

namespace zuattach::cli {
namespace {

// A buffer kept for the next message gives back what one large message took.
constexpr std::size_t kKeptCapacity = std::size_t{64} << 20;
constexpr std::size_t kPiece = std::size_t{1} << 16;

Failure CannotRead(int code) {
    return Fail(ExitStatus::kIo,
                std::string("cannot read: ") + (code != 0 ? std::strerror(code) : "read error"));
}

// Appends the rest of `source` to `bytes`, at most kMaxMessageBytes in all.
Status ReadRest(ByteSource& source, std::string& bytes) {
    std::string reason;
    for (;;) {
        if (bytes.size() > kMaxMessageBytes) {
            return TooLargeMessage();
        }
        const std::size_t at = bytes.size();
        bytes.resize(at + kPiece);
        std::size_t got = 0;
        if (!source.Read(&bytes[at], kPiece, got, reason)) {
            bytes.resize(at);
            return Fail(ExitStatus::kIo, "cannot read: " + reason);
        }
        bytes.resize(at + got);
        if (got == 0) {
            return bytes.size() > kMaxMessageBytes ? Status(TooLargeMessage()) : Status();
        }
    }
}

}  // namespace

Failure TooLargeMessage() {
    return Fail(ExitStatus::kBadInput, "larger than 2 GiB");
}

Failure NotAMessage(std::string_view head) {
    return Fail(
        ExitStatus::kBadInput,
        head.empty()
            ? "empty file"
            : "not a message: its first line is neither a header field nor a \"From \" line");
}

void MessageBuffer::Clear() {
    m_mapping.Unmap();
    if (m_capacity > kKeptCapacity) {
        m_bytes.reset();
        m_capacity = 0;
    }
    m_size = 0;
}

void MessageBuffer::MakeRoom(std::size_t room) {
    if (Room() >= room) {
        return;
    }
    const std::size_t capacity = std::max(m_size + room, 2 * m_capacity);
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (m_size > 0) {
        std::memcpy(bytes.get(), m_bytes.get(), m_size);
    }
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

Status ReadMessageFile(const std::filesystem::path& path, MessageBuffer& bytes) {
    bytes.Clear();
    errno = 0;
    std::FILE* stream = OpenForReading(path);
    if (stream == nullptr) {
        return CannotRead(errno);
    }
    // Read straight into the buffer, without the stream's own.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    std::uint64_t size = 0;
    const bool sized = SizeOfOpenFile(stream, size);
    if (sized && size > kMaxMessageBytes) {
        std::fclose(stream);
        return TooLargeMessage();
    }
    // A file that the system cannot map is read.
    if (sized && size >= kMapFromBytes && bytes.Map(stream, static_cast<std::size_t>(size))) {
        std::fclose(stream);
        return std::nullopt;
    }
    // The size and one byte more, to see the end in the first read when the file keeps its
    // size; a file that grows meanwhile is read on.
    std::size_t room = static_cast<std::size_t>(size) + 1;
    Status status;
    for (;;) {
        bytes.MakeRoom(std::max(room, kPiece));
        const std::size_t asked = bytes.Room();
        const std::size_t got = std::fread(bytes.End(), 1, asked, stream);
        bytes.Grew(got);
        if (bytes.View().size() > kMaxMessageBytes) {
            status = TooLargeMessage();
            break;
        }
        if (got < asked) {
            if (std::ferror(stream)) {
                status = CannotRead(errno);
            }
            break;
        }
        room = kPiece;
    }
    std::fclose(stream);
    return status;
}

OpenedInput::~OpenedInput() {
    if (m_owned && m_stream != nullptr) {
        std::fclose(m_stream);
    }
}

Status OpenedInput::Open(const std::filesystem::path& path) {
    if (path.empty()) {
        m_stream = stdin;
    } else {
        errno = 0;
        m_stream = OpenForReading(path);
        m_owned = m_stream != nullptr;
        if (m_stream == nullptr) {
            return CannotRead(errno);
        }
    }
    m_head.resize(kMessageStartBytes);
    std::size_t got = 0;
    std::string reason;
    StreamSource source(m_stream);
    if (!source.Read(&m_head[0], m_head.size(), got, reason)) {
        m_head.clear();
        return Fail(ExitStatus::kIo, "cannot read: " + reason);
    }
    m_head.resize(got);
    return std::nullopt;
}

bool OpenedInput::Read(char* buffer, std::size_t capacity, std::size_t& got, std::string& reason) {
    if (m_headGiven < m_head.size()) {
        got = std::min(capacity, m_head.size() - m_headGiven);
        std::memcpy(buffer, m_head.data() + m_headGiven, got);
        m_headGiven += got;
        return true;
    }
    StreamSource source(m_stream);
    return source.Read(buffer, capacity, got, reason);
}

Status OpenedInput::ReadAll(std::string& bytes) {
    bytes.clear();
    return ReadRest(*this, bytes);
}

}  // namespace zuattach::cli
