/*
 * Takes mail input in by two routes. ReadMessageFile fills a reusable MessageBuffer, which either
 * maps the file or collects what fread delivers through MakeRoom, End and Grew. OpenedInput reads
 * a head first and then replays it ahead of the rest of the stream, so ReadRest can drain it like
 * any other ByteSource. An empty Status means success throughout, and the failures carry no file
 * name.
 */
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

Failure CannotRead(const std::string& reason) {
    return Fail(ExitStatus::kIo, "cannot read: " + reason);
}

Failure CannotRead(int code) {
    return CannotRead(std::string(code != 0 ? std::strerror(code) : "read error"));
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

Status ReadRest(ByteSource& source, std::string& bytes, std::uint64_t limit) {
    const std::size_t most = static_cast<std::size_t>(limit) + kReadPiece;
    std::string reason;
    for (;;) {
        if (bytes.size() > limit) {
            return TooLargeMessage();
        }
        const std::size_t at = bytes.size();
        if (bytes.capacity() < at + kReadPiece) {
            // Doubling, but never past the limit and one piece: a string's own growth would
            // double past it (a device read to 2 GiB took 4).
            std::string grown;
            // With the default limit, a capacity of 1.5 GiB would double to 3 GiB but is capped at
            // 2 GiB and 64 KiB. The cap still fits the next piece, since the size was at most
            // `limit` above.
            grown.reserve(std::min(std::max(2 * bytes.capacity(), at + kReadPiece), most));
            grown = bytes;
            bytes.swap(grown);
        }
        bytes.resize(at + kReadPiece);
        std::size_t got = 0;
        if (!source.Read(&bytes[at], kReadPiece, got, reason)) {
            // Drops the unfilled tail, so that `bytes` ends with the last byte read before the
            // error.
            bytes.resize(at);
            return CannotRead(reason);
        }
        bytes.resize(at + got);
        if (got == 0) {
            return bytes.size() > limit ? Status(TooLargeMessage()) : Status();
        }
    }
}

// A buffer of up to 64 MiB stays allocated for the next message; only its size goes back to 0.
void MessageBuffer::Clear() {
    m_mapping.Unmap();
    if (m_capacity > kKeptCapacity) {
        m_bytes.reset();
        m_capacity = 0;
    }
    m_size = 0;
}

// Doubling keeps down the copying for a growing file. At the cap the room may be less than asked,
// so a caller must look at Room() before writing.
void MessageBuffer::MakeRoom(std::size_t room) {
    if (Room() >= room) {
        return;
    }
    const std::size_t capacity =
        std::min(std::max(m_size + room, 2 * m_capacity), static_cast<std::size_t>(kMaxHeld));
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (m_size > 0) {
        std::memcpy(bytes.get(), m_bytes.get(), m_size);
    }
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

Status ReadMessageFile(const ScanInput& input, FolderOpener& folders, MessageBuffer& bytes,
                       bool& notRegular) {
    bytes.Clear();
    notRegular = false;
    std::FILE* stream = nullptr;
    std::string reason;
    const ReadOutcome outcome =
        input.folder != nullptr ? folders.OpenFile(*input.folder, input.fileName, stream, reason)
                                : OpenForReading(input.path, ReadOpening::kRegular, stream, reason);
    if (outcome != ReadOutcome::kOpened) {
        notRegular = outcome == ReadOutcome::kNotRegular;
        return notRegular ? Status() : Status(CannotRead(reason));
    }
    // Read straight into the buffer, without the stream's own.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    OpenFileInfo info;
    // A stream that cannot be described is no failure: its size counts as 0, and the loop below
    // reads it in pieces and checks the limit.
    const bool sized = DescribeOpenStream(stream, info, reason);
    const std::uint64_t size = sized ? info.size : 0;
    if (size > kMaxMessageBytes) {
        std::fclose(stream);
        return TooLargeMessage();
    }
    // A file that the system cannot map is read.
    if (size >= kMapFromBytes && bytes.Map(stream, static_cast<std::size_t>(size))) {
        std::fclose(stream);
        return std::nullopt;
    }
    // The size and one byte more, to see the end in the first read when the file keeps its
    // size; a file that grows meanwhile is read on, in pieces.
    std::size_t room = static_cast<std::size_t>(size) + 1;
    Status status;
    for (;;) {
        bytes.MakeRoom(std::max(room, kReadPiece));
        // A 10,000-byte file asks for 65,536 bytes and a 100,000-byte one for 100,001; both reads
        // come up short, so one is enough. `asked` is never 0, since a size within the limit
        // leaves a piece of room below kMaxHeld.
        const std::size_t asked = std::min(bytes.Room(), std::max(room, kReadPiece));
        const std::size_t got = std::fread(bytes.End(), 1, asked, stream);
        bytes.Grew(got);
        if (bytes.View().size() > kMaxMessageBytes) {
            status = TooLargeMessage();
            break;
        }
        // A short fread means the end or an error, and ferror tells them apart.
        if (got < asked) {
            if (std::ferror(stream)) {
                status = CannotRead(errno);
            }
            break;
        }
        room = kReadPiece;
    }
    std::fclose(stream);
    return status;
}

OpenedInput::~OpenedInput() {
    if (m_owned && m_stream != nullptr) {
        std::fclose(m_stream);
    }
}

Status OpenedInput::Open(const ScanInput& input, FolderOpener& folders) {
    std::string reason;
    if (input.IsStandardInput()) {
        m_stream = stdin;
    } else {
        const ReadOutcome outcome =
            input.folder != nullptr
                ? folders.OpenFile(*input.folder, input.fileName, m_stream, reason)
                : OpenForReading(input.path, ReadOpening::kNamed, m_stream, reason);
        m_owned = outcome == ReadOutcome::kOpened;
        m_notRegular = outcome == ReadOutcome::kNotRegular;
        if (outcome != ReadOutcome::kOpened) {
            return m_notRegular ? Status() : Status(CannotRead(reason));
        }
        if (!DescribeOpenStream(m_stream, m_info, reason)) {
            return CannotRead(reason);
        }
    }
    m_head.resize(kMessageStartBytes);
    std::size_t got = 0;
    StreamSource source(m_stream);
    if (!source.Read(&m_head[0], m_head.size(), got, reason)) {
        // m_head was sized before the read; clearing it keeps those filler bytes from passing for
        // a head.
        m_head.clear();
        return CannotRead(reason);
    }
    m_head.resize(got);
    return std::nullopt;
}

// The head goes out first, and no call mixes it with the stream. With a head of 1,024 bytes and a
// capacity of 65,536, the first call gives 1,024 and the second goes on in the stream after them,
// with no rewinding, which a pipe could not do.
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

// Gives the whole input only before the first Read, as m_headGiven is not set back.
Status OpenedInput::ReadAll(std::string& bytes) {
    bytes.clear();
    return ReadRest(*this, bytes);
}

}  // namespace zuattach::cli
