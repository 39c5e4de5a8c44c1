// What the tests, benchmarks and fuzzers share: tags and lists as tables, lists built from
// tables and read back as tables, and the length-prefixed encoder that looks nothing up.
#ifndef ZUATTACH_TESTS_SUPPORT_LIST_SUPPORT_H
#define ZUATTACH_TESTS_SUPPORT_LIST_SUPPORT_H

#include <zuattach/attachment_info_list.h>
#include <zuattach/tag_list.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "encoders/encoder_ia_without_lookup.h"

namespace zuattach::test {

using zuattach::detail::EncoderIAWithoutLookup;
using zuattach::detail::EncoderIAWithoutLookupBase;

// Name and value of each tag, in walk order.
using Tags = std::vector<std::pair<std::string, std::string>>;

// A list as tables: its own tags and the tags of each record.
struct ListContent {
    Tags listTags;
    std::vector<Tags> records;

    bool operator==(const ListContent& other) const {
        return listTags == other.listTags && records == other.records;
    }
    bool operator!=(const ListContent& other) const { return !(*this == other); }
};

// The two tags a record needs to be encoded.
inline Tags RecordTags(const std::string& id, const std::string& name) {
    return {{"Content-ID", id}, {"Content-Description", name}};
}

// `tags` and `count` more after them: "X-0" to "X-<count - 1>", each with the value "v".
inline Tags WithNumberedTags(Tags tags, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        tags.emplace_back("X-" + std::to_string(i), "v");
    }
    return tags;
}

inline CZuAttachmentInfo MakeRecord(const Tags& tags) {
    CZuAttachmentInfo record;
    for (const auto& [name, value] : tags) {
        record.AddTag(name.c_str(), value.c_str());
    }
    return record;
}

// A record per table, AddTag per tag, AddAttachment: the public calls alone.
inline void Fill(CZuAttachmentInfoList& list, const ListContent& content) {
    for (const auto& [name, value] : content.listTags) {
        list.AddTag(name.c_str(), value.c_str());
    }
    for (const Tags& record : content.records) {
        list.AddAttachment(MakeRecord(record), nullptr);
    }
}

// The tags of a record or of a list, by a walk from the first.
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

// A plain tag list walks with ResetIterator.
inline Tags TagsOf(CZuTagList& tagList) {
    Tags tags;
    tagList.ResetIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (tagList.GetNextTag(&name, &value) == S_OK) {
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

// Tags by name, for checks that look tags up rather than follow their order.
using TagMap = std::map<std::string, std::string>;

inline TagMap MapOf(const Tags& tags) {
    return TagMap(tags.begin(), tags.end());
}

inline std::vector<TagMap> RecordMapsOf(CZuAttachmentInfoList& list) {
    std::vector<TagMap> records;
    for (const Tags& record : RecordsOf(list)) {
        records.push_back(MapOf(record));
    }
    return records;
}

inline ListContent ContentOf(CZuAttachmentInfoList& list) {
    return {TagsOf(list), RecordsOf(list)};
}

// One line per tag, records after "--", for messages.
inline std::string Describe(const ListContent& content) {
    std::string text;
    for (const auto& [name, value] : content.listTags) {
        text += name + " = " + value + "\n";
    }
    for (const Tags& record : content.records) {
        text += "--\n";
        for (const auto& [name, value] : record) {
            text += "  " + name + " = " + value + "\n";
        }
    }
    return text;
}

// How GoogleTest shows a ListContent in a failed assertion.
inline void PrintTo(const ListContent& content, std::ostream* out) {
    *out << "\n" << Describe(content);
}

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_SUPPORT_LIST_SUPPORT_H
