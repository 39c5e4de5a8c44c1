// Helpers for the tests of the MIME encoder and the conversions: building lists from tables and
// reading them back as tables.
#ifndef ZUATTACH_TESTS_ENCODERS_MIME_TEST_SUPPORT_H
#define ZUATTACH_TESTS_ENCODERS_MIME_TEST_SUPPORT_H

#include <zuattach/attachment_info_list.h>

#include <string>
#include <utility>
#include <vector>

namespace zuattach::test {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Moves attachment lists to and from plain tables of strings, so that a test can state a list as
// data and compare a result by value. Fill turns a table into records through MakeRecord,
// ContentOf reads a list back through TagsOf, and Describe renders a table as text. Equality
// depends on order: the same tags or records in another sequence make two tables differ.
struct ListContent {
    Tags listTags;
    std::vector<Tags> records;

    bool operator==(const ListContent& other) const {
        return listTags == other.listTags && records == other.records;
    }
};

inline CZuAttachmentInfo MakeRecord(const Tags& tags) {
    CZuAttachmentInfo record;
    for (const auto& tag : tags) {
        record.AddTag(tag.first.c_str(), tag.second.c_str());
    }
    return record;
}

// Nothing is cleared first, so pass an empty list when its content is to be compared with the
// table afterwards.
inline void Fill(CZuAttachmentInfoList& list, const ListContent& content) {
    for (const auto& tag : content.listTags) {
        list.AddTag(tag.first.c_str(), tag.second.c_str());
    }
    for (const Tags& record : content.records) {
        list.AddAttachment(MakeRecord(record), nullptr);
    }
}

// Works on a list and on a record alike. Reading moves the object's own tag iterator and leaves it
// at the end, so a caller in the middle of a tag walk loses its place.
template <typename Tagged>
Tags TagsOf(Tagged& tagged) {
    Tags tags;
    tagged.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (tagged.GetNextTag(&name, &value) == S_OK) {
        tags.emplace_back(name, value);
    }
    return tags;
}

inline ListContent ContentOf(CZuAttachmentInfoList& list) {
    ListContent content;
    content.listTags = TagsOf(list);
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        content.records.push_back(TagsOf(*record));
    }
    return content;
}

// A list tag a=1 and one record with b=2 give the lines "a = 1", "--" and "  b = 2".
inline std::string Describe(const ListContent& content) {
    std::string text;
    for (const auto& tag : content.listTags) {
        text += tag.first + " = " + tag.second + "\n";
    }
    for (const Tags& record : content.records) {
        text += "--\n";
        for (const auto& tag : record) {
            text += "  " + tag.first + " = " + tag.second + "\n";
        }
    }
    return text;
}

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_ENCODERS_MIME_TEST_SUPPORT_H
