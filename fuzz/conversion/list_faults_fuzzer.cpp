// The rules of the library's list operations against the operations themselves, on lists built
// from the input: whenever ZuValidationFaults, ZuLengthPrefixedFaults, ZuMimeFaults or
// ZuTagStringFaults reports no fault, its operation takes the list; when it reports faults, the
// operation fails with the first one's code. A sink that stops gets that first fault alone, and
// every fault names a record of the list and an earlier one for a repeat.
#include <zuattach/text.h>
#include <zuattach/zuattach.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/fault_support.h"
#include "support/fuzz_bytes.h"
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

class Input : public zuattach::test::FuzzBytes {
  public:
    using FuzzBytes::FuzzBytes;

    // A word of `words`, or from 0x80 up a run of raw input bytes; from 0xC0 up that run is
    // repeated to make a text of more than 999 bytes.
    template <std::size_t N>
    std::string Text(const char* const (&words)[N]) {
        const std::uint8_t choice = Byte();
        if (choice < 0x80) {
            return words[choice % N];
        }
        std::string text = Raw(choice & 0x0F);
        if (choice >= 0xC0 && !text.empty()) {
            while (text.size() < 1000) {
                text += text;
            }
        }
        return text;
    }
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

// The rule against the operation's answer, S_OK when it takes the list.
void CheckRule(zuattach::test::RuleFunction rule, CZuAttachmentInfoList& list, ZuLong answer) {
    using zuattach::test::Fault;
    ZuLong result = E_FAIL;
    const std::vector<Fault> all = zuattach::test::FaultsOf(rule, list, result);
    Check(result == S_OK);
    Check(all.empty() ? answer == S_OK : answer == all.front().code);
    const std::vector<Fault> first = zuattach::test::FaultsOf(rule, list, result, ZU_FAULTS_STOP);
    Check(first.size() == (all.empty() ? 0u : 1u));
    Check(first.empty() || first.front() == all.front());

    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (const Fault& fault : all) {
        Check(ZU_FAILED(fault.code));
        Check(fault.record >= -1 && fault.record < static_cast<ZuLong>(count));
        Check(fault.kind == ZU_FAULT_TAG_REPEATED
                  ? fault.otherRecord >= 0 && fault.otherRecord < fault.record
                  : fault.otherRecord == -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    CZuAttachmentInfoList list;
    zuattach::test::Fill(list, Build(input));
    CZuEncoderMIME mime;
    zuattach::test::EncoderIAWithoutLookup ia;

    CheckRule(ZuValidationFaults, list, mime.ValidateAttachmentList(&list));
    CheckRule(ZuLengthPrefixedFaults, list, zuattach::Encode(ia, list).result);
    CheckRule(ZuMimeFaults, list, zuattach::Encode(mime, list).result);
    CheckRule(ZuTagStringFaults, list, zuattach::CreateTagStringFromList(list).result);
    return 0;
}
