// The MIME record and list Decode on any text, and two properties of what they accept: the
// list Decode, which reads one body part at a time, gives the fields that a parse of the whole
// message gives; and a decoded list that Encode takes (its content type dropped, so that the
// boundary is ours) decodes to the same records and list tags again, but for the version and
// content type, whose fields the encoder owns.
#include <zuattach/encoder_mime.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dw/dw_entity.h"
#include "support/list_support.h"

namespace {

using zuattach::test::RecordsOf;
using zuattach::test::Tags;
using zuattach::test::TagsOf;

std::string Lower(const std::string& text) {
    std::string lower;
    for (char c : text) {
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    return lower;
}

// Any spelling of the two names is the message's own field.
bool OwnedByTheEncoder(const std::string& name) {
    return Lower(name) == "content-type" || Lower(name) == "mime-version";
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

template <typename Tagged>
void StoreFields(zuattach::dw::DwHeaders& headers, Tagged& tagged) {
    for (size_t i = 0; i < headers.NumFields(); ++i) {
        const zuattach::dw::DwField& field = headers.FieldAt(i);
        tagged.AddTag(std::string(field.FieldNameStr()).c_str(),
                      std::string(field.FieldBodyStr()).c_str());
    }
}

// What the list Decode stores, from a parse of the whole message: 0x1F read as CR LF, the
// text up to its first NUL.
void CheckAgainstWholeParse(const std::string& text, CZuAttachmentInfoList& list) {
    std::string working;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        working += text[i] == '\x1F' ? std::string("\r\n") : std::string(1, text[i]);
    }
    zuattach::dw::DwMessage message(working);
    message.Parse();
    CZuAttachmentInfoList expected;
    StoreFields(message.Headers(), expected);
    for (size_t i = 0; i < message.Body().NumBodyParts(); ++i) {
        CZuAttachmentInfo record;
        StoreFields(message.Body().BodyPartAt(i).Headers(), record);
        expected.AddAttachment(record, nullptr);
    }
    Check(TagsOf(list) == TagsOf(expected));
    Check(RecordsOf(list) == RecordsOf(expected));
}

void CheckReencoding(CZuEncoderMIME& encoder, CZuAttachmentInfoList& list) {
    for (const auto& [name, value] : TagsOf(list)) {
        if (Lower(name) == "content-type") {
            list.RemoveTag(name.c_str());
        }
    }
    std::vector<char> buffer(1 << 16);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    ZuLong result = encoder.Encode(&list, &size, buffer.data());
    if (result == ZU_E_INVALIDDATA || result == TYPE_E_BUFFERTOOSMALL) {
        return;
    }
    CZuAttachmentInfoList again;
    ZuULong one = 1;
    Check(encoder.Decode(&one, buffer.data(), &again) == S_OK);
    Check(RecordsOf(again) == RecordsOf(list));
    const Tags after = TagsOf(again);
    for (const auto& tag : TagsOf(list)) {
        bool found = OwnedByTheEncoder(tag.first);
        for (const auto& other : after) {
            found = found || other == tag;
        }
        Check(found);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CZuEncoderMIME encoder;
    ZuULong nonZero = 1;

    CZuAttachmentInfo record;
    encoder.Decode(&nonZero, text.c_str(), &record);

    CZuAttachmentInfoList list;
    if (encoder.Decode(&nonZero, text.c_str(), &list) == S_OK) {
        CheckAgainstWholeParse(text, list);
        CheckReencoding(encoder, list);
    }
    return 0;
}
