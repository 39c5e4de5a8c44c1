/*
 * Implements one attachment record as a thin layer over a CZuTagList held in m_tags. Each
 * predefined field is a tag with a numeric id, whose header-like name is set once in a shared
 * prototype that new records copy. The named getters and setters, the generic calls by id and the
 * calls by name all reach the same tag list, so a value set one way can be read another. Result
 * codes of the tag list are returned unchanged.
 */
#include "zuattach/attachment_info.h"

#include "attach/model_version.h"
#include "attach/predefined_tags.h"

namespace {

// Every record starts from a copy of this list, so all records share its name table.
const CZuTagList& RecordPrototype() {
    // Never destroyed, so that records made during program exit still find it.
    static const CZuTagList* const prototype = [] {
        // Initialising a function-local static is thread-safe, so the names are set exactly once
        // even when several threads make their first record together. A predefined id added to the
        // enum needs its name here as well.
        CZuTagList* tags = new CZuTagList;
        tags->SetTagName(CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, zuattach::detail::kAttachmentIdTag);
        tags->SetTagName(CZuAttachmentInfo::ZUAI_DATE_TIME, "X-ZU-Content-Date");
        tags->SetTagName(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, zuattach::detail::kDisplayNameTag);
        tags->SetTagName(CZuAttachmentInfo::ZUAI_LOCAL_NAME, "X-ZU-Local-Name");
        tags->SetTagName(CZuAttachmentInfo::ZUAI_SIZE, "X-ZU-Content-Size");
        tags->SetTagName(CZuAttachmentInfo::ZUAI_TYPE, "Content-Type");
        return tags;
    }();
    return *prototype;
}

// The tag list is keyed by plain ZuLong, so the enum value is converted in this one place.
ZuLong Id(CZuAttachmentInfo::ZUAI_TAG_IDS id) {
    return static_cast<ZuLong>(id);
}

}  // namespace

// The copy brings the names of the predefined ids with it; a default-made tag list would lack
// them.
CZuAttachmentInfo::CZuAttachmentInfo() : m_tags(RecordPrototype()) {}

// Copies the tag list, the record's only state used here, so names and values come along together.
CZuAttachmentInfo::CZuAttachmentInfo(const CZuAttachmentInfo& src) : m_tags(src.m_tags) {}

CZuAttachmentInfo::~CZuAttachmentInfo() = default;

CZuAttachmentInfo& CZuAttachmentInfo::operator=(const CZuAttachmentInfo& src) {
    m_tags = src.m_tags;
    return *this;
}

// Equivalent to GetTag(ZUAI_ATTACHMENT_ID, value). The other named accessors below follow the same
// pattern with their own id.
ZuLong CZuAttachmentInfo::GetAttachmentID(const char** value) {
    return m_tags.GetTag(Id(ZUAI_ATTACHMENT_ID), value);
}
ZuLong CZuAttachmentInfo::SetAttachmentID(const char* value) {
    return m_tags.AddTag(Id(ZUAI_ATTACHMENT_ID), value);
}
ZuLong CZuAttachmentInfo::RemoveAttachmentID() {
    return m_tags.RemoveTag(Id(ZUAI_ATTACHMENT_ID));
}

// Goes through the ZuULong overload of the tag list, unlike the text fields; the setter uses the
// same type, so the value is written and read alike.
ZuLong CZuAttachmentInfo::GetDateTime(ZuULong* value) {
    return m_tags.GetTag(Id(ZUAI_DATE_TIME), value);
}
ZuLong CZuAttachmentInfo::SetDateTime(ZuULong value) {
    return m_tags.AddTag(Id(ZUAI_DATE_TIME), value);
}
ZuLong CZuAttachmentInfo::RemoveDateTime() {
    return m_tags.RemoveTag(Id(ZUAI_DATE_TIME));
}

ZuLong CZuAttachmentInfo::GetDisplayName(const char** value) {
    return m_tags.GetTag(Id(ZUAI_DISPLAY_NAME), value);
}
ZuLong CZuAttachmentInfo::SetDisplayName(const char* value) {
    return m_tags.AddTag(Id(ZUAI_DISPLAY_NAME), value);
}
ZuLong CZuAttachmentInfo::RemoveDisplayName() {
    return m_tags.RemoveTag(Id(ZUAI_DISPLAY_NAME));
}

ZuLong CZuAttachmentInfo::GetLocalName(const char** value) {
    return m_tags.GetTag(Id(ZUAI_LOCAL_NAME), value);
}
ZuLong CZuAttachmentInfo::SetLocalName(const char* value) {
    return m_tags.AddTag(Id(ZUAI_LOCAL_NAME), value);
}
ZuLong CZuAttachmentInfo::RemoveLocalName() {
    return m_tags.RemoveTag(Id(ZUAI_LOCAL_NAME));
}

// The size uses the signed ZuLong overload, where the date uses the unsigned one. Changing the
// type here would select another overload of the tag list.
ZuLong CZuAttachmentInfo::GetSize(ZuLong* value) {
    return m_tags.GetTag(Id(ZUAI_SIZE), value);
}
ZuLong CZuAttachmentInfo::SetSize(ZuLong value) {
    return m_tags.AddTag(Id(ZUAI_SIZE), value);
}
ZuLong CZuAttachmentInfo::RemoveSize() {
    return m_tags.RemoveTag(Id(ZUAI_SIZE));
}

ZuLong CZuAttachmentInfo::GetType(const char** value) {
    return m_tags.GetTag(Id(ZUAI_TYPE), value);
}
ZuLong CZuAttachmentInfo::SetType(const char* value) {
    return m_tags.AddTag(Id(ZUAI_TYPE), value);
}
ZuLong CZuAttachmentInfo::RemoveType() {
    return m_tags.RemoveTag(Id(ZUAI_TYPE));
}

// The type of `value` selects the overload of the tag list. Any id can be combined with any of the
// three types, as nothing here ties an id to the type its named setter uses.
ZuLong CZuAttachmentInfo::AddTag(ZUAI_TAG_IDS id, ZuLong value) {
    return m_tags.AddTag(Id(id), value);
}
ZuLong CZuAttachmentInfo::AddTag(ZUAI_TAG_IDS id, ZuULong value) {
    return m_tags.AddTag(Id(id), value);
}
ZuLong CZuAttachmentInfo::AddTag(ZUAI_TAG_IDS id, const char* value) {
    return m_tags.AddTag(Id(id), value);
}
// For tags without a predefined id; the name goes to the tag list as given.
ZuLong CZuAttachmentInfo::AddTag(const char* name, const char* value) {
    return m_tags.AddTag(name, value);
}

ZuLong CZuAttachmentInfo::GetTag(ZUAI_TAG_IDS id, ZuLong* value) {
    return m_tags.GetTag(Id(id), value);
}
ZuLong CZuAttachmentInfo::GetTag(ZUAI_TAG_IDS id, ZuULong* value) {
    return m_tags.GetTag(Id(id), value);
}
ZuLong CZuAttachmentInfo::GetTag(ZUAI_TAG_IDS id, const char** value) {
    return m_tags.GetTag(Id(id), value);
}
// Values found by name are available as text only; the numeric forms need an id.
ZuLong CZuAttachmentInfo::GetTag(const char* name, const char** value) {
    return m_tags.GetTag(name, value);
}

ZuLong CZuAttachmentInfo::RemoveTag(ZUAI_TAG_IDS id) {
    return m_tags.RemoveTag(Id(id));
}
ZuLong CZuAttachmentInfo::RemoveTag(const char* name) {
    return m_tags.RemoveTag(name);
}
// Removes the tags with predefined ids and those added by name alike, since both live in m_tags.
ZuLong CZuAttachmentInfo::RemoveAllTags() {
    return m_tags.RemoveAllTags();
}
// The position of the iteration is kept inside m_tags, not by the caller, so a record supports one
// walk over its tags at a time. Call this before the first GetNextTag() of a walk.
ZuLong CZuAttachmentInfo::ResetTagIterator() {
    return m_tags.ResetIterator();
}
ZuLong CZuAttachmentInfo::GetNextTag(const char** name, const char** value) {
    return m_tags.GetNextTag(name, value);
}
ZuLong CZuAttachmentInfo::GetNumTags(ZuULong* count) {
    return m_tags.GetNumTags(count);
}

// Reports the constant that attachment lists report too; it does not depend on the record's
// contents. A null pointer gives E_POINTER and nothing is written.
ZuLong CZuAttachmentInfo::GetVersion(ZuULong* version) {
    if (version == nullptr) {
        return E_POINTER;
    }
    *version = zuattach::detail::kModelVersion;
    return S_OK;
}
