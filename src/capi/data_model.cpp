// Tag lists, records and lists: each function hands its arguments to the class's operation of
// the same meaning and returns its result.
#include "capi/handles.h"

using zuattach::capi::Guard;
using zuattach::capi::HandleOf;
using zuattach::capi::Of;

namespace zuattach::capi {
namespace {

// `*out` = the handle of the new object `make` returns; E_POINTER for a null `out`.
template <typename Handle, typename Make>
zu_result Create(Handle** out, Make make) {
    // This test stands before Guard, so with a null `out` `make` never runs and no object is made
    // that nobody could free.
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // `*out` is null before `make` runs: if `new` throws, the assignment inside is skipped, Guard
    // returns E_OUTOFMEMORY and the caller holds null instead of a stale handle.
    return Guard([&] {
        *out = HandleOf(make());
        return S_OK;
    });
}

// The tag operations by name that the three classes share.
template <typename Handle>
struct Tags {
    // Set runs in Guard, so a std::bad_alloc out of AddTag becomes E_OUTOFMEMORY. The other
    // members of Tags call the class directly and rely on those methods not throwing.
    static zu_result Set(Handle* handle, const char* name, const char* value) {
        return handle == nullptr ? E_POINTER
                                 : Guard([&] { return Of(handle)->AddTag(name, value); });
    }
    // Only the handle is checked here. `name` and `value` go on as they came, so the class's
    // result for them is the caller's.
    static zu_result Get(Handle* handle, const char* name, const char** value) {
        return handle == nullptr ? E_POINTER : Of(handle)->GetTag(name, value);
    }
    static zu_result Remove(Handle* handle, const char* name) {
        return handle == nullptr ? E_POINTER : Of(handle)->RemoveTag(name);
    }
    static zu_result Count(Handle* handle, uint32_t* count) {
        if (handle == nullptr) {
            return E_POINTER;
        }
        // ZuULong is unsigned long where long is 32 bits wide.
        ZuULong number = 0;
        // A null `count` is passed on as null, so the result for it is the class's own and not one
        // made up here.
        const zu_result result = Of(handle)->GetNumTags(count != nullptr ? &number : nullptr);
        // `*count` is written on success only; after a failure the caller's variable keeps its old
        // value.
        if (count != nullptr && ZU_SUCCEEDED(result)) {
            *count = number;
        }
        return result;
    }
    static zu_result Clear(Handle* handle) {
        return handle == nullptr ? E_POINTER : Of(handle)->RemoveAllTags();
    }
    static zu_result Next(Handle* handle, const char** name, const char** value) {
        return handle == nullptr ? E_POINTER : Of(handle)->GetNextTag(name, value);
    }
};

using ListTags = Tags<zu_tag_list>;
using RecordTags = Tags<zu_record>;
using ListLevelTags = Tags<zu_list>;

}  // namespace
}  // namespace zuattach::capi

using zuattach::capi::ListLevelTags;
using zuattach::capi::ListTags;
using zuattach::capi::RecordTags;

// Tag lists.

zu_result ZU_CALL zu_tag_list_create(zu_tag_list** list) {
    // The lambda's pointer type picks the HandleOf overload, so a class that does not belong to
    // the handle type fails to compile.
    return zuattach::capi::Create(list, [] { return new CZuTagList(); });
}
zu_result ZU_CALL zu_tag_list_copy(const zu_tag_list* source, zu_tag_list** copy) {
    // A null source returns before Create is reached, so `*copy` keeps its old value here; Create
    // is what clears it.
    if (source == nullptr) {
        return E_POINTER;
    }
    // The copy constructor runs inside Guard. If it runs out of memory, the language releases the
    // half-made object and the caller gets E_OUTOFMEMORY with a null `*copy`.
    return zuattach::capi::Create(copy, [&] { return new CZuTagList(*Of(source)); });
}
void ZU_CALL zu_tag_list_free(zu_tag_list* list) {
    // Of restores the class pointer, so the class's destructor runs. A null handle stays null and
    // deleting it does nothing.
    delete Of(list);
}
zu_result ZU_CALL zu_tag_list_set(zu_tag_list* list, const char* name, const char* value) {
    return ListTags::Set(list, name, value);
}
zu_result ZU_CALL zu_tag_list_get(zu_tag_list* list, const char* name, const char** value) {
    return ListTags::Get(list, name, value);
}
zu_result ZU_CALL zu_tag_list_remove(zu_tag_list* list, const char* name) {
    return ListTags::Remove(list, name);
}
zu_result ZU_CALL zu_tag_list_count(zu_tag_list* list, uint32_t* count) {
    return ListTags::Count(list, count);
}
zu_result ZU_CALL zu_tag_list_clear(zu_tag_list* list) {
    return ListTags::Clear(list);
}
zu_result ZU_CALL zu_tag_list_reset(zu_tag_list* list) {
    // The reset is written out for each class and not shared through Tags, because this class
    // calls it ResetIterator while records and lists call it ResetTagIterator.
    return list == nullptr ? E_POINTER : Of(list)->ResetIterator();
}
zu_result ZU_CALL zu_tag_list_next(zu_tag_list* list, const char** name, const char** value) {
    return ListTags::Next(list, name, value);
}
zu_result ZU_CALL zu_tag_list_bind(zu_tag_list* list, int32_t id, const char* name) {
    // Bind an id before the by-id functions use it: the result texts give E_UNEXPECTED for a tag
    // id without a bound name.
    return list == nullptr ? E_POINTER : Guard([&] { return Of(list)->SetTagName(id, name); });
}
zu_result ZU_CALL zu_tag_list_unbind_all(zu_tag_list* list) {
    return list == nullptr ? E_POINTER : Of(list)->RemoveAllTagNames();
}
zu_result ZU_CALL zu_tag_list_set_by_id(zu_tag_list* list, int32_t id, const char* value) {
    return list == nullptr ? E_POINTER : Guard([&] { return Of(list)->AddTag(id, value); });
}
zu_result ZU_CALL zu_tag_list_get_by_id(zu_tag_list* list, int32_t id, const char** value) {
    return list == nullptr ? E_POINTER : Of(list)->GetTag(id, value);
}
zu_result ZU_CALL zu_tag_list_remove_by_id(zu_tag_list* list, int32_t id) {
    return list == nullptr ? E_POINTER : Of(list)->RemoveTag(id);
}
zu_result ZU_CALL zu_tag_list_set_int(zu_tag_list* list, int32_t id, int32_t value) {
    // The cast picks the signed AddTag overload. Where ZuLong is long, a plain int32_t would
    // convert equally well to the signed and the unsigned type, and the call would be ambiguous.
    return list == nullptr
               ? E_POINTER
               : Guard([&] { return Of(list)->AddTag(id, static_cast<ZuLong>(value)); });
}
zu_result ZU_CALL zu_tag_list_set_uint(zu_tag_list* list, int32_t id, uint32_t value) {
    // The unsigned overload keeps large values intact: 3000000000 goes in as it is, while 32
    // signed bits would make it -1294967296.
    return list == nullptr
               ? E_POINTER
               : Guard([&] { return Of(list)->AddTag(id, static_cast<ZuULong>(value)); });
}
zu_result ZU_CALL zu_tag_list_get_int(zu_tag_list* list, int32_t id, int32_t* value) {
    if (list == nullptr) {
        return E_POINTER;
    }
    // The class writes a ZuLong, which is long where long is 32 bits wide.
    ZuLong number = value != nullptr ? *value : 0;
    const zu_result result = Of(list)->GetTag(id, value != nullptr ? &number : nullptr);
    // Unlike the counts, this writes back whatever the result. `number` started as the caller's
    // value, so if `*value` was 7 and GetTag fails without writing, it is still 7.
    if (value != nullptr) {
        *value = number;
    }
    return result;
}
zu_result ZU_CALL zu_tag_list_get_uint(zu_tag_list* list, int32_t id, uint32_t* value) {
    if (list == nullptr) {
        return E_POINTER;
    }
    ZuULong number = value != nullptr ? *value : 0;
    // The conditional has the type ZuULong* even when it yields null, so the unsigned GetTag
    // overload is picked either way; a bare nullptr would not say which one is meant.
    const zu_result result = Of(list)->GetTag(id, value != nullptr ? &number : nullptr);
    if (value != nullptr) {
        *value = number;
    }
    return result;
}

// Records.

zu_result ZU_CALL zu_record_create(zu_record** record) {
    return zuattach::capi::Create(record, [] { return new CZuAttachmentInfo(); });
}
zu_result ZU_CALL zu_record_copy(const zu_record* source, zu_record** copy) {
    if (source == nullptr) {
        return E_POINTER;
    }
    // The copy is an object of its own with its own handle, to be released by zu_record_free
    // whatever happens to the source.
    return zuattach::capi::Create(copy, [&] { return new CZuAttachmentInfo(*Of(source)); });
}
void ZU_CALL zu_record_free(zu_record* record) {
    // This is for records from zu_record_create and zu_record_copy. A handle from zu_list_record
    // or zu_list_next_record is the address of a record inside a list, and deleting that would
    // free memory the list owns.
    delete Of(record);
}
zu_result ZU_CALL zu_record_set_tag(zu_record* record, const char* name, const char* value) {
    return RecordTags::Set(record, name, value);
}
zu_result ZU_CALL zu_record_get_tag(zu_record* record, const char* name, const char** value) {
    return RecordTags::Get(record, name, value);
}
zu_result ZU_CALL zu_record_remove_tag(zu_record* record, const char* name) {
    return RecordTags::Remove(record, name);
}
zu_result ZU_CALL zu_record_tag_count(zu_record* record, uint32_t* count) {
    return RecordTags::Count(record, count);
}
zu_result ZU_CALL zu_record_clear_tags(zu_record* record) {
    return RecordTags::Clear(record);
}
zu_result ZU_CALL zu_record_reset_tags(zu_record* record) {
    return record == nullptr ? E_POINTER : Of(record)->ResetTagIterator();
}
zu_result ZU_CALL zu_record_next_tag(zu_record* record, const char** name, const char** value) {
    return RecordTags::Next(record, name, value);
}
zu_result ZU_CALL zu_record_get_size(zu_record* record, int32_t* size) {
    if (record == nullptr) {
        return E_POINTER;
    }
    // Starting from the caller's value lets the write-back below run without a look at the result:
    // what GetSize leaves alone comes back unchanged.
    ZuLong number = size != nullptr ? *size : 0;
    const zu_result result = Of(record)->GetSize(size != nullptr ? &number : nullptr);
    if (size != nullptr) {
        *size = number;
    }
    return result;
}
zu_result ZU_CALL zu_record_set_size(zu_record* record, int32_t size) {
    return record == nullptr ? E_POINTER : Guard([&] { return Of(record)->SetSize(size); });
}
zu_result ZU_CALL zu_record_get_date(zu_record* record, uint32_t* date) {
    if (record == nullptr) {
        return E_POINTER;
    }
    // As for the size, the old value goes in and comes back out unless GetDateTime writes a new
    // one.
    ZuULong number = date != nullptr ? *date : 0;
    const zu_result result = Of(record)->GetDateTime(date != nullptr ? &number : nullptr);
    if (date != nullptr) {
        *date = number;
    }
    return result;
}
zu_result ZU_CALL zu_record_set_date(zu_record* record, uint32_t date) {
    return record == nullptr ? E_POINTER : Guard([&] { return Of(record)->SetDateTime(date); });
}

// Lists.

zu_result ZU_CALL zu_list_create(zu_list** list) {
    return zuattach::capi::Create(list, [] { return new CZuAttachmentInfoList(); });
}
zu_result ZU_CALL zu_list_copy(const zu_list* source, zu_list** copy) {
    if (source == nullptr) {
        return E_POINTER;
    }
    return zuattach::capi::Create(copy, [&] { return new CZuAttachmentInfoList(*Of(source)); });
}
void ZU_CALL zu_list_free(zu_list* list) {
    // Record handles taken from this list dangle afterwards. A list from zu_message_list must not
    // come here: it is a member of the message, and zu_message_free releases it.
    delete Of(list);
}
zu_result ZU_CALL zu_list_set_tag(zu_list* list, const char* name, const char* value) {
    return ListLevelTags::Set(list, name, value);
}
zu_result ZU_CALL zu_list_get_tag(zu_list* list, const char* name, const char** value) {
    return ListLevelTags::Get(list, name, value);
}
zu_result ZU_CALL zu_list_remove_tag(zu_list* list, const char* name) {
    return ListLevelTags::Remove(list, name);
}
zu_result ZU_CALL zu_list_tag_count(zu_list* list, uint32_t* count) {
    return ListLevelTags::Count(list, count);
}
zu_result ZU_CALL zu_list_clear_tags(zu_list* list) {
    return ListLevelTags::Clear(list);
}
zu_result ZU_CALL zu_list_reset_tags(zu_list* list) {
    // A list has two walks, each with its own reset: this one is for its tags,
    // zu_list_reset_records for its records.
    return list == nullptr ? E_POINTER : Of(list)->ResetTagIterator();
}
zu_result ZU_CALL zu_list_next_tag(zu_list* list, const char** name, const char** value) {
    return ListLevelTags::Next(list, name, value);
}
zu_result ZU_CALL zu_list_add_record(zu_list* list, const zu_record* record, uint32_t* index) {
    // The record is checked here because it is dereferenced below to bind to a reference, which
    // cannot be null.
    if (list == nullptr || record == nullptr) {
        return E_POINTER;
    }
    return Guard([&] {
        ZuULong added = 0;
        // The index is always asked for, even if the caller passed a null `index`; it is then
        // simply dropped.
        const zu_result result = Of(list)->AddAttachment(*Of(record), &added);
        if (index != nullptr && ZU_SUCCEEDED(result)) {
            *index = added;
        }
        return result;
    });
}
zu_result ZU_CALL zu_list_record(zu_list* list, uint32_t index, zu_record** record) {
    if (list == nullptr) {
        return E_POINTER;
    }
    CZuAttachmentInfo* found = nullptr;
    // The class needs a pointer of its own type to write to, so `found` receives the address and
    // HandleOf turns it into a handle. That handle is borrowed from the list and must not be
    // freed.
    const zu_result result = Of(list)->GetAttachment(index, record != nullptr ? &found : nullptr);
    if (record != nullptr && ZU_SUCCEEDED(result)) {
        *record = HandleOf(found);
    }
    return result;
}
zu_result ZU_CALL zu_list_record_count(zu_list* list, uint32_t* count) {
    if (list == nullptr) {
        return E_POINTER;
    }
    ZuULong number = 0;
    const zu_result result = Of(list)->GetNumAttachmentItems(count != nullptr ? &number : nullptr);
    if (count != nullptr && ZU_SUCCEEDED(result)) {
        *count = number;
    }
    return result;
}
zu_result ZU_CALL zu_list_remove_record(zu_list* list, uint32_t index) {
    // Handles from zu_list_record are addresses inside the list, so a caller must not use one
    // after its record has been removed.
    return list == nullptr ? E_POINTER : Of(list)->RemoveAttachment(index);
}
zu_result ZU_CALL zu_list_clear_records(zu_list* list) {
    return list == nullptr ? E_POINTER : Of(list)->RemoveAllAttachments();
}
zu_result ZU_CALL zu_list_reset_records(zu_list* list) {
    return list == nullptr ? E_POINTER : Of(list)->ResetAttachmentIterator();
}
zu_result ZU_CALL zu_list_next_record(zu_list* list, zu_record** record) {
    if (list == nullptr) {
        return E_POINTER;
    }
    CZuAttachmentInfo* found = nullptr;
    const zu_result result = Of(list)->GetNextAttachment(record != nullptr ? &found : nullptr);
    // At a failure `*record` keeps the handle of the step before, so a loop must end on the result
    // and not on a null handle. The result texts name E_FAIL for a walk past its end.
    if (record != nullptr && ZU_SUCCEEDED(result)) {
        *record = HandleOf(found);
    }
    return result;
}
zu_result ZU_CALL zu_list_merge(zu_list* list, zu_list* other, const char* name) {
    if (list == nullptr) {
        return E_POINTER;
    }
    // Only `list` is checked. A null `other` stays null through Of and reaches Merge, whose result
    // then stands.
    return Guard([&] { return Of(list)->Merge(Of(other), name); });
}
