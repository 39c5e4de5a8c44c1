/*
 * Implements a list of attachment records together with tags that belong to the list itself. The
 * records and the iteration cursor live in a RecordStore on the heap, while the list's tags sit in
 * m_listTags and are handled by forwarding to CZuTagList. Records are copied in, and callers get
 * pointers to the copies the list owns. Every change to the set of records sets the cursor back to
 * the start, so a walk with GetNextAttachment() begins anew after one.
 */
#include "zuattach/attachment_info_list.h"

#include <memory>

#include "attach/model_version.h"
#include "attach/predefined_tags.h"
#include "attach/record_store.h"

using zuattach::detail::Records;
using zuattach::detail::RecordStore;

namespace {

// Every list's tags start from a copy of this one, so all lists share its name table.
const CZuTagList& ListTagsPrototype() {
    // Never destroyed, so that lists made during program exit still find it.
    static const CZuTagList* const prototype = [] {
        // Built once, under the thread-safe initialisation of local statics. The four reference
        // ids get their names here, and a new predefined id needs its own line.
        CZuTagList* tags = new CZuTagList;
        tags->SetTagName(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_NATIVE,
                         zuattach::detail::kMessageIdTag);
        tags->SetTagName(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_IMAP4, "X-ZU-ReferenceID_IMAP4");
        tags->SetTagName(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_POP3, "X-ZU-ReferenceID_POP3");
        tags->SetTagName(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_INTERNET,
                         "X-ZU-ReferenceID_Internet");
        return tags;
    }();
    return *prototype;
}

ZuLong Id(CZuAttachmentInfoList::ZUAIL_TAG_IDS id) {
    return static_cast<ZuLong>(id);
}

}  // namespace

CZuAttachmentInfoList::CZuAttachmentInfoList()
    : m_cursor(nullptr), m_records(nullptr), m_listTags(ListTagsPrototype()) {
    // The store is the one allocation and comes last, so nothing that fails leaves it behind.
    m_records = new RecordStore;
    // Points into the store and owns nothing. It stays valid as long as the store does, which is
    // why assignment swaps the records inside the store and does not replace the store.
    m_cursor = &m_records->m_cursor;
}

// Delegating first gives this list its own store. Once that constructor has finished, the object
// counts as constructed, so if the assignment throws, the destructor still frees the store.
CZuAttachmentInfoList::CZuAttachmentInfoList(const CZuAttachmentInfoList& src)
    : CZuAttachmentInfoList() {
    *this = src;
}

// Frees the records and the cursor with the store; pointers obtained from GetAttachment() or
// GetNextAttachment() end here.
CZuAttachmentInfoList::~CZuAttachmentInfoList() {
    delete m_records;
}

CZuAttachmentInfoList& CZuAttachmentInfoList::operator=(const CZuAttachmentInfoList& src) {
    if (this == &src) {
        return *this;
    }
    // Copy everything first, so that running out of memory leaves this list as it was.
    Records copies;
    for (const std::unique_ptr<CZuAttachmentInfo>& record : src.m_records->m_records) {
        // Each record is duplicated, so the two lists share no record and changing one leaves the
        // other alone.
        copies.push_back(std::make_unique<CZuAttachmentInfo>(*record));
    }
    m_listTags = src.m_listTags;
    // Swapping cannot fail, so it comes after the steps that can. The old records end up in
    // `copies` and are destroyed on return, along with any pointers callers still hold to them.
    m_records->m_records.swap(copies);
    m_cursor->index = 0;
    return *this;
}

// Stores a copy, so the caller's record can be changed or destroyed afterwards. `index` may be
// null; otherwise it receives the position of the new record, 2 for the third one added.
ZuLong CZuAttachmentInfoList::AddAttachment(const CZuAttachmentInfo& record, ZuULong* index) {
    m_records->m_records.push_back(std::make_unique<CZuAttachmentInfo>(record));
    m_cursor->index = 0;
    if (index != nullptr) {
        *index = static_cast<ZuULong>(m_records->m_records.size() - 1);
    }
    return S_OK;
}

// The index is checked before the pointer, so with both wrong the result is E_INVALIDARG. For an
// empty list every index is refused.
ZuLong CZuAttachmentInfoList::GetAttachment(ZuULong index, CZuAttachmentInfo** record) {
    if (index >= m_records->m_records.size()) {
        return E_INVALIDARG;
    }
    if (record == nullptr) {
        return E_POINTER;
    }
    *record = m_records->m_records[index].get();
    return S_OK;
}

ZuLong CZuAttachmentInfoList::GetNumAttachmentItems(ZuULong* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = static_cast<ZuULong>(m_records->m_records.size());
    return S_OK;
}

// Later records move down by one: after removing index 0 from A, B, C, B has index 0 and C index
// 1. To remove several by index, go from the highest to the lowest.
ZuLong CZuAttachmentInfoList::RemoveAttachment(ZuULong index) {
    // Done before the index check, so even a refused call restarts the iteration.
    m_cursor->index = 0;
    if (index >= m_records->m_records.size()) {
        return E_INVALIDARG;
    }
    m_records->m_records.erase(m_records->m_records.begin() + index);
    return S_OK;
}

// Destroys the records but leaves the list's own tags in place.
ZuLong CZuAttachmentInfoList::RemoveAllAttachments() {
    m_records->m_records.clear();
    m_cursor->index = 0;
    return S_OK;
}

ZuLong CZuAttachmentInfoList::ResetAttachmentIterator() {
    m_cursor->index = 0;
    return S_OK;
}

// Hands out the record at the cursor, then advances. For two records the calls give S_OK, S_OK and
// then E_FAIL, which is the normal end of the walk and repeats until the cursor is reset.
ZuLong CZuAttachmentInfoList::GetNextAttachment(CZuAttachmentInfo** record) {
    if (record == nullptr) {
        return E_POINTER;
    }
    // At the end `record` is left unwritten, so callers must test the result before using the
    // pointer.
    if (m_cursor->index >= m_records->m_records.size()) {
        return E_FAIL;
    }
    *record = m_records->m_records[m_cursor->index].get();
    ++m_cursor->index;
    return S_OK;
}

// The four reference ids are separate tags in m_listTags, so setting or removing one leaves the
// others. Their accessors differ in the id alone.
ZuLong CZuAttachmentInfoList::GetReferenceID_Native(const char** value) {
    return m_listTags.GetTag(Id(ZUAIL_REFERENCE_ID_NATIVE), value);
}
ZuLong CZuAttachmentInfoList::SetReferenceID_Native(const char* value) {
    return m_listTags.AddTag(Id(ZUAIL_REFERENCE_ID_NATIVE), value);
}
ZuLong CZuAttachmentInfoList::RemoveReferenceID_Native() {
    return m_listTags.RemoveTag(Id(ZUAIL_REFERENCE_ID_NATIVE));
}

ZuLong CZuAttachmentInfoList::GetReferenceID_IMAP4(const char** value) {
    return m_listTags.GetTag(Id(ZUAIL_REFERENCE_ID_IMAP4), value);
}
ZuLong CZuAttachmentInfoList::SetReferenceID_IMAP4(const char* value) {
    return m_listTags.AddTag(Id(ZUAIL_REFERENCE_ID_IMAP4), value);
}
ZuLong CZuAttachmentInfoList::RemoveReferenceID_IMAP4() {
    return m_listTags.RemoveTag(Id(ZUAIL_REFERENCE_ID_IMAP4));
}

ZuLong CZuAttachmentInfoList::GetReferenceID_POP3(const char** value) {
    return m_listTags.GetTag(Id(ZUAIL_REFERENCE_ID_POP3), value);
}
ZuLong CZuAttachmentInfoList::SetReferenceID_POP3(const char* value) {
    return m_listTags.AddTag(Id(ZUAIL_REFERENCE_ID_POP3), value);
}
ZuLong CZuAttachmentInfoList::RemoveReferenceID_POP3() {
    return m_listTags.RemoveTag(Id(ZUAIL_REFERENCE_ID_POP3));
}

// Acts on the list's tags; tags of a single attachment are changed through its own record. As with
// records, the type of `value` picks the overload.
ZuLong CZuAttachmentInfoList::AddTag(ZUAIL_TAG_IDS id, ZuLong value) {
    return m_listTags.AddTag(Id(id), value);
}
ZuLong CZuAttachmentInfoList::AddTag(ZUAIL_TAG_IDS id, ZuULong value) {
    return m_listTags.AddTag(Id(id), value);
}
ZuLong CZuAttachmentInfoList::AddTag(ZUAIL_TAG_IDS id, const char* value) {
    return m_listTags.AddTag(Id(id), value);
}
// Adds a tag by name, with no predefined id needed.
ZuLong CZuAttachmentInfoList::AddTag(const char* name, const char* value) {
    return m_listTags.AddTag(name, value);
}

ZuLong CZuAttachmentInfoList::GetTag(ZUAIL_TAG_IDS id, ZuLong* value) {
    return m_listTags.GetTag(Id(id), value);
}
ZuLong CZuAttachmentInfoList::GetTag(ZUAIL_TAG_IDS id, ZuULong* value) {
    return m_listTags.GetTag(Id(id), value);
}
ZuLong CZuAttachmentInfoList::GetTag(ZUAIL_TAG_IDS id, const char** value) {
    return m_listTags.GetTag(Id(id), value);
}
ZuLong CZuAttachmentInfoList::GetTag(const char* name, const char** value) {
    return m_listTags.GetTag(name, value);
}

// Takes a predefined id; tags known only by name are removed with the overload below.
ZuLong CZuAttachmentInfoList::RemoveTag(ZUAIL_TAG_IDS id) {
    return m_listTags.RemoveTag(Id(id));
}
ZuLong CZuAttachmentInfoList::RemoveTag(const char* name) {
    return m_listTags.RemoveTag(name);
}
// Clears the list's tags, including the reference ids; the records and the attachment cursor are
// not touched.
ZuLong CZuAttachmentInfoList::RemoveAllTags() {
    return m_listTags.RemoveAllTags();
}
// Tag iteration has its own position inside m_listTags, independent of m_cursor, so walking the
// tags does not disturb a walk over the attachments.
ZuLong CZuAttachmentInfoList::ResetTagIterator() {
    return m_listTags.ResetIterator();
}
ZuLong CZuAttachmentInfoList::GetNextTag(const char** name, const char** value) {
    return m_listTags.GetNextTag(name, value);
}
ZuLong CZuAttachmentInfoList::GetNumTags(ZuULong* count) {
    return m_listTags.GetNumTags(count);
}

// Gives the same constant as CZuAttachmentInfo::GetVersion(), so lists and records report one
// version.
ZuLong CZuAttachmentInfoList::GetVersion(ZuULong* version) {
    if (version == nullptr) {
        return E_POINTER;
    }
    *version = zuattach::detail::kModelVersion;
    return S_OK;
}
