// The MIME record and list Decode on any text, and two properties of what they accept: the
// list Decode, which reads one body part at a time, gives the fields that a parse of the whole
// message gives; and a decoded list that Encode takes (its "Content-Type" dropped, so that the
// boundary is ours) decodes to the same tags and records again, values compared without the
// white space at their start.
#include <zuattach/encoder_mime.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mime/dw_entity.h"
#include "support/list_support.h"

namespace {

using zuattach::test::RecordsOf;
using zuattach::test::Tags;
using zuattach::test::TagsOf;

std::string WithoutLeadingWhiteSpace(const std::string& value) {
    size_t start = value.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : value.substr(start);
}

// The tags, each value without the white space at its start.
Tags Trimmed(Tags tags) {
    for (auto& tag : tags) {
        tag.second = WithoutLeadingWhiteSpace(tag.second);
    }
    return tags;
}

std::vector<Tags> TrimmedRecordsOf(CZuAttachmentInfoList& list) {
    std::vector<Tags> records = RecordsOf(list);
    for (Tags& record : records) {
        record = Trimmed(record);
    }
    return records;
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

template <typename Tagged>
void StoreFields(zuattach::mime::DwHeaders& headers, Tagged& tagged) {
    for (size_t i = 0; i < headers.NumFields(); ++i) {
        const zuattach::mime::DwField& field = headers.FieldAt(i);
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
    zuattach::mime::DwMessage message(working);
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
    list.RemoveTag("Content-Type");
    std::vector<char> buffer(1 << 16);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    ZuLong result = encoder.Encode(&list, &size, buffer.data());
    if (result == ZU_E_INVALIDDATA || result == TYPE_E_BUFFERTOOSMALL) {
        return;
    }
    CZuAttachmentInfoList again;
    ZuULong one = 1;
    Check(encoder.Decode(&one, buffer.data(), &again) == S_OK);
    Check(TrimmedRecordsOf(again) == TrimmedRecordsOf(list));
    Tags before = Trimmed(TagsOf(list));
    Tags after = Trimmed(TagsOf(again));
    for (const auto& tag : before) {
        bool found = false;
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
