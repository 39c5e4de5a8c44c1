// The tool's fault finder on lists built from the input, pair by pair against the library: it
// names validation faults exactly when ValidateAttachmentList fails (the first with the code
// the library returns), a header fault exactly when the MIME Encode refuses the list, a
// length-prefixed limit or a record fault exactly when that Encode refuses it, and a
// tag-string fault exactly when CreateTagStringFromList fails.
#include <zuattach/zuattach.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "list_faults.h"
#include "support/list_support.h"

namespace {

// Names and values that make the faults: the predefined tags, case variants, names that no
// header field has, values with folds, line breaks, control bytes and media types.
const char* const kNames[] = {
    "Content-ID",
    "Content-Description",
    "Message-ID",
    "Content-Type",
    "content-type",
    "MIME-Version",
    "mime-version",
    "X-A",
    "--b",
    "--x:",
    "",
    "a b",
    "a:b",
    "\x7F",
};
const char* const kValues[] = {
    "a",
    "b",
    "",
    " a",
    "\ta",
    "a\r\n b",
    "\r\n a",
    "a\r\nB: c",
    "a\nb",
    "a\r\n",
    "\x01",
    "multipart/mixed",
    "multipart/mixed; boundary=b",
    "multipart/mixed; boundary=\"x:\"",
    "multipart/mixed;\r\n boundary=b",
    "multipart/mixed; x=\"open",
    "multipart/mixed; boundary=",
    "multipart/mixed; boundary=b; boundary=c",
    "text/plain",
    "\r\n multipart/related; boundary=b",
    "--b",
    "b--",
};

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Done() const { return m_at >= m_size; }
    std::uint8_t Byte() { return Done() ? 0 : m_data[m_at++]; }

    // A word of `words`, or from 0x80 up a run of raw input bytes; from 0xC0 up that run is
    // repeated to make a text of more than 999 bytes.
    template <std::size_t N>
    std::string Text(const char* const (&words)[N]) {
        const std::uint8_t choice = Byte();
        if (choice < 0x80) {
            return words[choice % N];
        }
        std::string text;
        for (std::size_t length = choice & 0x0F; length > 0 && !Done(); --length) {
            text += static_cast<char>(Byte());
        }
        if (choice >= 0xC0 && !text.empty()) {
            while (text.size() < 1000) {
                text += text;
            }
        }
        return text;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A name, then a value: in this order, which the arguments of one call would not fix.
std::pair<std::string, std::string> Tag(Input& input) {
    std::string name = input.Text(kNames);
    return {std::move(name), input.Text(kValues)};
}

zuattach::test::ListContent Build(Input& input) {
    zuattach::test::ListContent content;
    while (!input.Done()) {
        const std::uint8_t operation = input.Byte();
        switch (operation % 5) {
            case 0:
                content.listTags.push_back(Tag(input));
                break;
            case 1:
                content.records.emplace_back();
                break;
            case 2:
            case 3:
                if (content.records.empty()) {
                    content.records.emplace_back();
                }
                content.records.back().push_back(Tag(input));
                break;
            default:
                // Copies of the last record, up to past the length-prefixed form's 999.
                if (!content.records.empty()) {
                    const zuattach::test::Tags last = content.records.back();
                    content.records.insert(content.records.end(), operation / 5 * 4u + 1, last);
                }
                break;
        }
    }
    return content;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

template <typename Encoder>
ZuLong EncodeResult(Encoder& encoder, CZuAttachmentInfoList& list) {
    char buffer[1] = {'\0'};
    ZuULong size = sizeof buffer;
    return encoder.Encode(&list, &size, buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuattach::cli;
    Input input(data, size);
    CZuAttachmentInfoList list;
    zuattach::test::Fill(list, Build(input));
    CZuEncoderMIME mime;
    zuattach::test::EncoderIAWithoutLookup ia;

    const std::vector<ListFault> validation = FindValidationFaults(list);
    const ZuLong validated = mime.ValidateAttachmentList(&list);
    Check(validation.empty() ? validated == S_OK : validation.front().code == validated);

    const ZuLong mimeResult = EncodeResult(mime, list);
    Check(mimeResult == TYPE_E_BUFFERTOOSMALL || mimeResult == ZU_E_INVALIDDATA);
    Check(FindMimeHeaderFault(list).empty() == (mimeResult == TYPE_E_BUFFERTOOSMALL));

    // A record without a non-empty id or name, wherever it stands; repeats do not count.
    const bool recordFault =
        std::any_of(validation.begin(), validation.end(),
                    [](const ListFault& fault) { return fault.code == TYPE_E_UNSUPFORMAT; });
    const ZuLong iaResult = EncodeResult(ia, list);
    Check(iaResult == TYPE_E_BUFFERTOOSMALL || iaResult == TYPE_E_UNSUPFORMAT);
    Check((FindIaLimitFault(list).empty() && !recordFault) == (iaResult == TYPE_E_BUFFERTOOSMALL));

    char buffer[1] = {'\0'};
    ZuULong bufferSize = sizeof buffer;
    const ZuLong tagString = CreateTagStringFromList(&list, &bufferSize, buffer);
    Check(FindTagStringFault(list).empty() == (tagString == TYPE_E_BUFFERTOOSMALL));
    return 0;
}
