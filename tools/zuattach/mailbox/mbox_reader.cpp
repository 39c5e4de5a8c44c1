/*
 * Splits an mbox stream into messages piece by piece. At the start of a line TakeLineStart
 * examines single characters; the rest of the line goes to Append in bulk. Whatever may still
 * prove to be a separator or an escaped "From " is only counted in m_start, and an empty line only
 * noted in m_heldBlank, until later bytes decide whether it is text. This state is kept in members
 * between calls, so a piece may end anywhere in a line.
 */
#include "mailbox/mbox_reader.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace zuattach::cli {
namespace {

constexpr std::string_view kFrom = "From ";

}  // namespace

// A piece of 0 bytes would make every read look like the end of the source, hence at least 1.
MboxReader::MboxReader(ByteSource& source, std::uint64_t maxMessageBytes, std::size_t pieceBytes)
    : m_source(source), m_limit(maxMessageBytes), m_piece(pieceBytes > 0 ? pieceBytes : 1) {}

bool MboxReader::Fill(std::string& reason) {
    std::size_t got = 0;
    m_at = 0;
    m_end = 0;
    if (!m_source.Read(m_piece.data(), m_piece.size(), got, reason)) {
        // After an error the source is not read again; the following call of Next finds no open
        // message and returns kEnd.
        m_sourceDone = true;
        return false;
    }
    m_end = got;
    m_bytesRead += got;
    m_sourceDone = got == 0;
    return true;
}

void MboxReader::OpenMessage() {
    if (!m_open) {
        m_open = true;
        m_message = MboxMessage();
        m_message.number = ++m_number;
    }
}

void MboxReader::Append(const char* data, std::size_t size) {
    // AppendLineStart may pass 0 matched characters, which must not open a message.
    if (size == 0) {
        return;
    }
    OpenMessage();
    // Counts on beyond the limit, so the full size is known even when the bytes are dropped.
    m_message.size += size;
    if (m_message.tooLarge) {
        return;
    }
    if (m_message.size > m_limit) {
        m_message.tooLarge = true;
        // Swapping with a temporary releases the memory, which clear() need not do.
        std::string().swap(m_message.bytes);
        return;
    }
    m_message.bytes.append(data, size);
}

void MboxReader::AppendHeldBlank() {
    if (m_heldBlank != nullptr) {
        const char* blank = m_heldBlank;
        m_heldBlank = nullptr;
        Append(blank, std::strlen(blank));
    }
}

void MboxReader::AppendQuotes(std::size_t count) {
    static const char kQuotes[] = ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>";
    while (count > 0) {
        const std::size_t part = count < sizeof kQuotes - 1 ? count : sizeof kQuotes - 1;
        Append(kQuotes, part);
        count -= part;
    }
}

// Writes out what was held back, in the order it stood in the file, once it is known to be text.
void MboxReader::AppendLineStart() {
    AppendHeldBlank();
    if (m_start.carriageReturn) {
        Append("\r", 1);
    }
    AppendQuotes(m_start.quotes);
    Append(kFrom.data(), m_start.fromMatched);
    m_start = LineStart();
    m_atLineStart = false;
}

void MboxReader::EndBlankLine(const char* blank) {
    // Another empty line follows the held one, which is therefore text. Of two empty lines before
    // a separator, only the second is dropped.
    AppendHeldBlank();
    m_heldBlank = blank;
    m_start = LineStart();
    m_anyLine = true;
}

bool MboxReader::FinishMessage(MboxMessage& finished) {
    if (!m_open) {
        return false;
    }
    finished = std::move(m_message);
    m_message = MboxMessage();
    m_open = false;
    return true;
}

// Returns true when `c` is used up. False means that the held start has been appended and `c` is
// still to be read, as part of the line's text.
bool MboxReader::TakeLineStart(char c, MboxMessage& finished, bool& haveFinished) {
    if (m_start.carriageReturn) {
        if (c == '\n') {
            EndBlankLine("\r\n");
            return true;
        }
        // A carriage return without a line feed after it is ordinary text.
        AppendLineStart();
        return false;
    }
    if (m_start.fromMatched == 0 && c == '>') {
        ++m_start.quotes;
        return true;
    }
    if (m_start.Empty() && c == '\n') {
        EndBlankLine("\n");
        return true;
    }
    if (m_start.Empty() && c == '\r') {
        m_start.carriageReturn = true;
        return true;
    }
    if (m_start.fromMatched < kFrom.size() && c == kFrom[m_start.fromMatched]) {
        if (++m_start.fromMatched < kFrom.size()) {
            return true;
        }
        // ">>From " arrives here with two quotes and is stored as ">From ".
        if (m_start.quotes > 0) {
            // An escaped "From " line: one '>' less.
            --m_start.quotes;
            AppendLineStart();
            return true;
        }
        // "From " separates only after an empty line or on the first line of the file.
        if (m_heldBlank != nullptr || !m_anyLine) {
            // A separator: the empty line before it and the line itself belong to no message.
            m_heldBlank = nullptr;
            haveFinished = FinishMessage(finished);
            // Opened at once, so that a separator with nothing after it still yields a message, of
            // size 0.
            OpenMessage();
            m_start = LineStart();
            m_atLineStart = false;
            m_skipping = true;
            return true;
        }
        AppendLineStart();  // "From " after a line of text: part of the body
        return true;
    }
    // For "Free", the held "Fr" is appended here and the first "e" is left to the bulk path.
    AppendLineStart();
    return false;
}

MboxStep MboxReader::Next(MboxMessage& message, std::string& reason) {
    for (;;) {
        if (m_at == m_end) {
            if (!m_sourceDone) {
                if (!Fill(reason)) {
                    // A message cut off by a read error is discarded, not returned in part.
                    m_open = false;
                    m_heldBlank = nullptr;
                    m_start = LineStart();
                    return MboxStep::kReadError;
                }
                continue;
            }
            // The end of the file: what a line start held is text; the last empty line is the
            // one a writer adds after each message.
            if (m_atLineStart && !m_start.Empty()) {
                AppendLineStart();
            }
            m_heldBlank = nullptr;
            return FinishMessage(message) ? MboxStep::kMessage : MboxStep::kEnd;
        }
        const char* begin = m_piece.data() + m_at;
        const std::size_t available = m_end - m_at;
        if (m_skipping || !m_atLineStart) {
            const void* newline = std::memchr(begin, '\n', available);
            const std::size_t length =
                newline != nullptr
                    ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) + 1
                    : available;
            if (!m_skipping) {
                Append(begin, length);
            }
            m_at += length;
            if (newline != nullptr) {
                m_skipping = false;
                m_atLineStart = true;
                m_anyLine = true;
            }
            continue;
        }
        bool haveFinished = false;
        // When the character is not taken, m_atLineStart is already false, so the next round reads
        // it in bulk.
        if (TakeLineStart(*begin, message, haveFinished)) {
            ++m_at;
        }
        // Returned only after m_at has moved, so that the next call goes on behind the separator's
        // "From ".
        if (haveFinished) {
            return MboxStep::kMessage;
        }
    }
}

}  // namespace zuattach::cli
