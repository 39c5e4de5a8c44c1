// The MIME record and list Decode on any text, and a property of what they accept: a decoded
// list that Encode takes (its "Content-Type" dropped, so that the boundary is ours) decodes to
// the same tags and records again, values compared without the white space at their start.
#include <zuattach/encoder_mime.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

std::string WithoutLeadingWhiteSpace(const std::string& value) {
    size_t start = value.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : value.substr(start);
}

template <typename Tagged>
Tags TagsOf(Tagged& tagged) {
    Tags tags;
    tagged.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (tagged.GetNextTag(&name, &value) == S_OK) {
        tags.emplace_back(name, WithoutLeadingWhiteSpace(value));
    }
    return tags;
}

std::vector<Tags> RecordsOf(CZuAttachmentInfoList& list) {
    std::vector<Tags> records;
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (list.GetNextAttachment(&record) == S_OK) {
        records.push_back(TagsOf(*record));
    }
    return records;
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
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
    Check(RecordsOf(again) == RecordsOf(list));
    Tags before = TagsOf(list);
    Tags after = TagsOf(again);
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
        CheckReencoding(encoder, list);
    }
    return 0;
}
