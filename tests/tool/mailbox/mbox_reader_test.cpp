// The mbox reader: where messages are split, the mboxrd escapes, line ends, limits and read
// errors, whatever the size of the pieces the file comes in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mailbox/mbox_reader.h"
#include "mailbox/message_start.h"
#include "support/string_source.h"

namespace zuattach::cli {
namespace {

using test::StringSource;

// What one pass over an mbox gave, gathered so that passes with different piece sizes can be held
// to the same expectation.
struct Read {
    std::vector<std::string> messages;
    std::vector<std::uint64_t> numbers;
    std::uint64_t bytesRead = 0;
};

// The same piece size goes to the source and to the reader. Only inputs that should read to the
// end without a message over the limit belong here, as the checks inside fail on others.
Read ReadAll(const std::string& mbox, std::size_t piece) {
    StringSource source(mbox, piece);
    MboxReader reader(source, kMaxMessageBytes, piece);
    Read read;
    MboxMessage message;
    std::string reason;
    MboxStep step;
    while ((step = reader.Next(message, reason)) == MboxStep::kMessage) {
        // The size is counted apart from the bytes kept, and the two agree only for a message
        // within the limit.
        EXPECT_EQ(message.size, message.bytes.size());
        EXPECT_FALSE(message.tooLarge);
        read.messages.push_back(message.bytes);
        read.numbers.push_back(message.number);
    }
    // The loop also stops at a read error, which would otherwise pass for a shorter mbox.
    EXPECT_EQ(step, MboxStep::kEnd);
    read.bytesRead = reader.BytesRead();
    return read;
}

TEST(MboxReader, SplitsAndUnescapesInAnyPieces) {
    struct Case {
        const char* label;
        std::string mbox;
        std::vector<std::string> messages;
    };
    // A From line starts a message at the start of the file or after an empty line, and one empty
    // line before it, or at the end of the file, is dropped: "b", two empty lines and a From line
    // leave "b" and one empty line. An escape needs the space after From, so ">From" alone on a
    // line keeps its >. The case with NUL bytes gives its lengths, 14 and 7, because a string
    // built from the literal alone would end at the first NUL.
    const Case cases[] = {
        {"empty file", "", {}},
        {"one message", "From a@b Mon Nov 13 08:02:11 2023\nX: 1\n\nbody\n\n", {"X: 1\n\nbody\n"}},
        {"two messages",
         "From a\nX: 1\n\none\n\nFrom b\nY: 2\n\ntwo\n\n",
         {"X: 1\n\none\n", "Y: 2\n\ntwo\n"}},
        {"no empty line at the end", "From a\nX: 1\n", {"X: 1\n"}},
        {"no line end at the end", "From a\nX: 1", {"X: 1"}},
        {"a From line alone", "From a", {""}},
        {"empty message", "From a\n\nFrom b\nY: 2\n", {"", "Y: 2\n"}},
        {"empty lines inside stay", "From a\nX\n\n\nb\n\n\nFrom b\n", {"X\n\n\nb\n\n", ""}},
        {"mboxrd escapes lose one >",
         "From a\nX: 1\n\n>From the minutes\n>>From the minutes\n>>>From x\n\n",
         {"X: 1\n\nFrom the minutes\n>From the minutes\n>>From x\n"}},
        {"lines that only look escaped",
         "From a\nX\n\nFromage\n>Fromage\n> From\n>From\n>\n\n",
         {"X\n\nFromage\n>Fromage\n> From\n>From\n>\n"}},
        {"From after a line of text is body",
         "From a\nX\n\ntext\nFrom here on\n\n",
         {"X\n\ntext\nFrom here on\n"}},
        {"text before the first From line",
         "X: 0\n\nzero\n\nFrom a\nX: 1\n",
         {"X: 0\n\nzero\n", "X: 1\n"}},
        {"empty lines before the first From line", "\n\nFrom a\nX: 1\n", {"\n", "X: 1\n"}},
        {"CRLF lines",
         "From a\r\nX: 1\r\n\r\nb\r\n>From c\r\n\r\nFrom b\r\nY: 2\r\n\r\n",
         {"X: 1\r\n\r\nb\r\nFrom c\r\n", "Y: 2\r\n"}},
        {"a lone CR starts a line", "From a\n\rX\n\r\n\r", {"\rX\n\r\n\r"}},
        {"a long run of >",
         "From a\nX\n\n" + std::string(100, '>') + "From x\n",
         {"X\n\n" + std::string(99, '>') + "From x\n"}},
        {"a cut prefix of an escape at the end", "From a\nX\n\n>>Fro", {"X\n\n>>Fro"}},
        {"NUL bytes are bytes",
         std::string("From a\nX\n\n\0b\0\n", 14),
         {std::string("X\n\n\0b\0\n", 7)}},
    };
    for (const Case& c : cases) {
        // Pieces of 1 and 2 bytes cut through "From ", runs of > and CRLF pairs, so the reader
        // must carry its state across reads; 65536 holds each of these files whole.
        for (std::size_t piece :
             {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{65536}}) {
            SCOPED_TRACE(std::string(c.label) + ", pieces of " + std::to_string(piece));
            const Read read = ReadAll(c.mbox, piece);
            EXPECT_EQ(read.messages, c.messages);
            std::vector<std::uint64_t> numbers;
            // Numbers count from 1, and text before the first From line takes number 1 like a
            // message with such a line.
            for (std::size_t i = 1; i <= c.messages.size(); ++i) {
                numbers.push_back(i);
            }
            EXPECT_EQ(read.numbers, numbers);
            // The count is of the file's bytes, so From lines, dropped empty lines and removed >
            // are in it.
            EXPECT_EQ(read.bytesRead, c.mbox.size());
        }
    }
}

TEST(MboxReader, AMessageOverTheLimitIsCountedNotKept) {
    const std::string mbox = "From a\nX: 123456\n\nFrom b\nX: 1\n\nFrom c\nX: 12345\n";
    StringSource source(mbox, 3);
    // The limit is 8 bytes. "X: 123456" with its line end is 10 and "X: 12345" is 9, just over,
    // while "X: 1" is 5 and is kept.
    MboxReader reader(source, 8, 3);
    std::string reason;
    MboxMessage message;
    struct Expected {
        std::uint64_t number;
        std::uint64_t size;
        bool tooLarge;
        std::string bytes;
    };
    // A message over the limit still takes its number and tells its full size, without the empty
    // line that separates it from the next. Its bytes are empty, also after a message that left
    // some in the same object.
    const Expected expected[] = {{1, 10, true, ""}, {2, 5, false, "X: 1\n"}, {3, 9, true, ""}};
    for (const Expected& e : expected) {
        SCOPED_TRACE("message " + std::to_string(e.number));
        ASSERT_EQ(reader.Next(message, reason), MboxStep::kMessage);
        EXPECT_EQ(message.number, e.number);
        EXPECT_EQ(message.size, e.size);
        EXPECT_EQ(message.tooLarge, e.tooLarge);
        EXPECT_EQ(message.bytes, e.bytes);
    }
    EXPECT_EQ(reader.Next(message, reason), MboxStep::kEnd);
}

TEST(MboxReader, AReadErrorLosesTheMessageBeingRead) {
    const std::string mbox = "From a\nX: 1\n\nFrom b\nX: 2\n\n";
    // The source fails after 20 bytes, which is just past the second From line: 7 for the first, 5
    // for the field, 1 for the empty line and 7 for the second. The first message is thus complete
    // and the second has begun.
    StringSource source(mbox, 4, 20);
    MboxReader reader(source, kMaxMessageBytes, 4);
    std::string reason;
    MboxMessage message;
    ASSERT_EQ(reader.Next(message, reason), MboxStep::kMessage);
    EXPECT_EQ(message.bytes, "X: 1\n");
    EXPECT_EQ(reader.Next(message, reason), MboxStep::kReadError);
    EXPECT_EQ(reason, "Input/output error");
    // The error is told once; after it the reader is at its end, so a loop over Next finishes.
    EXPECT_EQ(reader.Next(message, reason), MboxStep::kEnd);
    EXPECT_EQ(reader.BytesRead(), 20u);
}

TEST(MessageStart, TellsMessagesAndMboxesFromOtherFiles) {
    struct Case {
        std::string head;
        bool message;
        bool fromLine;
    };
    // A field needs a name of visible ASCII characters and a colon on the first line; blanks
    // around the name are allowed, but not inside it. The space decides for a From line: "From "
    // is one and "From" is nothing.
    const Case cases[] = {
        {"From: a@b\n", true, false},
        {"From a@b Mon Nov 13 08:02:11 2023\n", true, true},
        {"Received: from x\r\n", true, false},
        {"X-Odd!#$%&'*+-.^_`{|}~: 1\n", true, false},
        {"Subject \t: obsolete blanks\n", true, false},
        {"From:x", true, false},
        {"From ", true, true},
        {"From", false, false},
        {"", false, false},
        {":no name\n", false, false},
        {" Folded: read as a field\n", true, false},
        {"\t Subject : both\n", true, false},
        {" no field\n", false, false},
        {"\nX: 1\n", false, false},
        {"dovecot-uidlist 3 V1 N2\n1 a\n", false, false},
        {"Name with space: 1\n", false, false},
        {"Caf\xC3\xA9: 1\n", false, false},
        {"NoColon\nX: 1\n", false, false},
        {"X\x7F: 1\n", false, false},
        {"%PDF-1.4\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(StartsLikeMessage(c.head), c.message);
        EXPECT_EQ(StartsWithFromLine(c.head), c.fromLine);
    }
}

}  // namespace
}  // namespace zuattach::cli
