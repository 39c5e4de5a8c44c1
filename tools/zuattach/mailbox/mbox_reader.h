// The messages of an mbox, split as the file is read, in pieces of bounded size.
#ifndef ZUATTACH_TOOL_MBOX_READER_H
#define ZUATTACH_TOOL_MBOX_READER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mailbox/byte_source.h"
#include "mailbox/message_start.h"

namespace zuattach::cli {

struct MboxMessage {
    std::uint64_t number = 0;  // from 1, in the order of the file
    // The message without its "From " line and without the empty line that ends it, with the
    // mboxrd escapes undone; empty when it is too large.
    std::string bytes;
    std::uint64_t size = 0;  // the length of `bytes`, also when they were not kept
    bool tooLarge = false;   // larger than the reader's limit: its bytes were not kept
};

enum class MboxStep { kMessage, kEnd, kReadError };

// An mbox is split at each "From " line that starts the file or follows an empty line; that
// empty line belongs to no message (writers add it after each one, the last included). A line
// ">From ", ">>From ", ... loses one ">" (mboxrd); a "From " line after a non-empty line stays
// as it is. Lines before the first "From " line, if any, are message 1. LF and CRLF lines are
// both read. Memory: one piece of the file and the message being read; a message over the
// limit is counted but not kept.
class MboxReader {
  public:
    explicit MboxReader(ByteSource& source, std::uint64_t maxMessageBytes = kMaxMessageBytes,
                        std::size_t pieceBytes = std::size_t{1} << 16);

    // The next message, End after the last, or ReadError (with the source's reason; the message
    // being read is lost, and the reader stays at its end).
    MboxStep Next(MboxMessage& message, std::string& reason);

    // Bytes taken from the source so far.
    std::uint64_t BytesRead() const { return m_bytesRead; }

  private:
    // What the start of the current line has shown so far, before it is known what the line
    // is: a run of '>', then a prefix of "From ", or a lone CR.
    struct LineStart {
        std::size_t quotes = 0;
        std::size_t fromMatched = 0;
        bool carriageReturn = false;
        bool Empty() const { return quotes == 0 && fromMatched == 0 && !carriageReturn; }
    };

    bool Fill(std::string& reason);
    // One more byte at the start of a line; true when it was taken.
    bool TakeLineStart(char c, MboxMessage& finished, bool& haveFinished);
    void Append(const char* data, std::size_t size);
    void AppendHeldBlank();
    void AppendQuotes(std::size_t count);
    void AppendLineStart();
    void OpenMessage();
    void EndBlankLine(const char* blank);
    bool FinishMessage(MboxMessage& finished);

    ByteSource& m_source;
    std::uint64_t m_limit;
    std::vector<char> m_piece;
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    bool m_sourceDone = false;
    std::uint64_t m_bytesRead = 0;

    MboxMessage m_message;
    bool m_open = false;
    std::uint64_t m_number = 0;
    bool m_anyLine = false;  // a line of the file has been seen
    bool m_atLineStart = true;
    bool m_skipping = false;  // the rest of a "From " line
    LineStart m_start;
    const char* m_heldBlank = nullptr;  // an empty line not yet known to be part of a message
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_MBOX_READER_H
