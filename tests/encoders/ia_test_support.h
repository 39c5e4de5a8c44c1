// Helpers for the tests of the length-prefixed encoder.
#ifndef ZUATTACH_TESTS_ENCODERS_IA_TEST_SUPPORT_H
#define ZUATTACH_TESTS_ENCODERS_IA_TEST_SUPPORT_H

#include <zuattach/encoder_ia.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zuattach::test {

using Tags = std::vector<std::pair<std::string, std::string>>;

// CZuEncoderIA leaves QueryMIMEInfo pure; callers, and so the tests, derive a class of their own.
class TestEncoderIA : public CZuEncoderIA {
  public:
    ZuLong QueryMIMEInfo(ZuULong, const unsigned char*, unsigned char*, ZuULong,
                         ZuULong*) override {
        return E_NOTIMPL;
    }
};

inline CZuAttachmentInfo MakeRecord(const Tags& tags) {
    CZuAttachmentInfo record;
    for (const auto& [name, value] : tags) {
        record.AddTag(name.c_str(), value.c_str());
    }
    return record;
}

inline CZuAttachmentInfo MakeRecord(const char* id, const char* description) {
    return MakeRecord(Tags{{"Content-ID", id}, {"Content-Description", description}});
}

inline void AddRecord(CZuAttachmentInfoList& list, const CZuAttachmentInfo& record) {
    list.AddAttachment(record, nullptr);
}

inline Tags TagsOf(CZuAttachmentInfo& record) {
    Tags tags;
    record.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (record.GetNextTag(&name, &value) == S_OK) {
        tags.emplace_back(name, value);
    }
    return tags;
}

inline Tags ListTagsOf(CZuAttachmentInfoList& list) {
    Tags tags;
    list.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (list.GetNextTag(&name, &value) == S_OK) {
        tags.emplace_back(name, value);
    }
    return tags;
}

inline std::vector<Tags> RecordsOf(CZuAttachmentInfoList& list) {
    std::vector<Tags> records;
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        records.push_back(TagsOf(*record));
    }
    return records;
}

// A heap copy of `text` with no byte after its NUL, so that AddressSanitizer reports any read
// past the end.
inline std::unique_ptr<char[]> ExactCopy(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_ENCODERS_IA_TEST_SUPPORT_H
