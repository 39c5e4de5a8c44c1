// The mbox reader and the start of a message: any bytes, no crash; the start of a message is
// told by its first bytes; the messages do not depend on the size of the pieces the file comes
// in; and messages written as an mboxrd writer writes them (the input cut at each NUL byte into
// messages) come back as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "mailbox/mbox_reader.h"
#include "mailbox/message_start.h"
#include "support/string_source.h"

namespace {

using namespace zuattach::cli;

std::vector<std::string> ReadAll(std::string_view mbox, std::size_t piece) {
    zuattach::test::StringSource source(mbox, piece);
    MboxReader reader(source, kMaxMessageBytes, piece);
    std::vector<std::string> messages;
    MboxMessage message;
    std::string reason;
    std::uint64_t total = 0;
    while (reader.Next(message, reason) == MboxStep::kMessage) {
        if (message.number != messages.size() + 1 || message.size != message.bytes.size()) {
            std::abort();
        }
        total += message.size;
        messages.push_back(message.bytes);
    }
    if (total > mbox.size() || reader.BytesRead() != mbox.size()) {
        std::abort();
    }
    return messages;
}

// Each line that is a run of '>' and "From " gets one '>' more; each message ends with a line
// end and an empty line.
std::string WriteMboxrd(const std::vector<std::string>& messages) {
    std::string mbox;
    for (const std::string& message : messages) {
        mbox += "From fuzz@example.org Mon Nov 13 08:02:11 2023\n";
        std::size_t start = 0;
        while (start < message.size()) {
            std::size_t end = message.find('\n', start);
            end = end == std::string::npos ? message.size() : end + 1;
            const std::string_view line(message.data() + start, end - start);
            const std::size_t quotes = line.find_first_not_of('>');
            if (quotes != std::string_view::npos && line.substr(quotes, 5) == "From ") {
                mbox += '>';
            }
            mbox += line;
            start = end;
        }
        mbox += "\n";
    }
    return mbox;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The start of a message is decided by its first bytes: more bytes never change a yes.
    if (StartsLikeMessage(text.substr(0, kMessageStartBytes)) && !StartsLikeMessage(text)) {
        std::abort();
    }
    if (ReadAll(text, 1) != ReadAll(text, 4096)) {
        std::abort();
    }
    std::vector<std::string> messages;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\0', start);
        std::string message(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (!message.empty() && message.back() != '\n') {
            message += '\n';
        }
        messages.push_back(message);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (ReadAll(WriteMboxrd(messages), 7) != messages) {
        std::abort();
    }
    return 0;
}
