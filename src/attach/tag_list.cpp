/*
 * Stores text tags by name and lets callers reach them through numeric ids as well. An id is first
 * resolved to a name in the shared name table, and the work then continues as for that name;
 * numbers are stored as decimal text. One cursor per list drives GetNextTag, and successful
 * changes to the tags rewind it. Binding or dropping names touches neither tags nor cursor.
 */
#include "zuattach/tag_list.h"

#include <string>

#include "attach/name_table.h"
#include "attach/number_text.h"
#include "attach/tag_map.h"

using zuattach::detail::NameTable;
using zuattach::detail::SharedTag;
using zuattach::detail::TagCursor;
using zuattach::detail::TagMap;

namespace {

// AddTag by name once the name is known, so that bound names are not measured again.
ZuLong StoreTag(TagMap& tags, TagCursor& cursor, std::string_view name, const char* value) {
    // Checked before the map is touched, so a null value leaves both the tags and the cursor as
    // they were.
    if (value == nullptr) {
        return E_POINTER;
    }
    tags.Store(name, value);
    tags.Rewind(cursor);
    return S_OK;
}

// AddTag(id, number): the number as its decimal text, then as AddTag(id, text).
template <typename Number>
ZuLong AddNumberTag(CZuTagList& tags, ZuLong id, Number value) {
    char text[zuattach::detail::kNumberTextSize];
    zuattach::detail::WriteNumber(value, text);
    return tags.AddTag(id, static_cast<const char*>(text));
}

// GetTag(id, number*): the pointer first, then the text by id, read leniently.
template <typename Number>
ZuLong GetNumberTag(CZuTagList& tags, ZuLong id, Number* value) {
    // A null pointer gives E_POINTER here even for an unbound id, whereas the text form of GetTag
    // reports the unbound id first.
    if (value == nullptr) {
        return E_POINTER;
    }
    const char* text = nullptr;
    const ZuLong result = tags.GetTag(id, &text);
    if (ZU_FAILED(result)) {
        return result;
    }
    // Text without a number still ends in S_OK with *value unchanged, so a caller that must notice
    // this has to preset it. "12abc" reads as 12.
    zuattach::detail::ReadNumber(text, value);
    return S_OK;
}

}  // namespace

// m_cursor points into the tag map's own allocation, so a list costs one allocation for its
// tags and cursor; the name table is shared with the source of a copy.
CZuTagList::CZuTagList()
    : m_tags(new TagMap),
      m_cursor(&m_tags->m_cursor),
      m_names(zuattach::detail::ShareEmptyNames()) {}

// The copy gets its own tag map and cursor but shares the name table until one side changes its
// bindings.
CZuTagList::CZuTagList(const CZuTagList& src)
    : m_tags(new TagMap(*src.m_tags)),
      m_cursor(&m_tags->m_cursor),
      m_names(zuattach::detail::ShareNames(src.m_names)) {}

CZuTagList::~CZuTagList() {
    // The cursor needs no delete of its own because it lies inside the tag map.
    zuattach::detail::ReleaseNames(m_names);
    delete m_tags;
}

CZuTagList& CZuTagList::operator=(const CZuTagList& src) {
    if (this == &src) {
        return *this;
    }
    m_tags->Assign(*src.m_tags);
    // The position of the source's cursor is not taken over; this list starts again from its own
    // beginning.
    m_tags->Rewind(*m_cursor);
    NameTable* names = zuattach::detail::ShareNames(src.m_names);
    zuattach::detail::ReleaseNames(m_names);
    m_names = names;
    return *this;
}

ZuLong CZuTagList::AddTag(const char* name, const char* value) {
    if (name == nullptr) {
        return E_POINTER;
    }
    return StoreTag(*m_tags, *m_cursor, name, value);
}

ZuLong CZuTagList::GetTag(const char* name, const char** value) {
    if (name == nullptr || value == nullptr) {
        return E_POINTER;
    }
    // The caller receives a pointer into the tag's block, not a copy. It stays valid until the
    // last list sharing that block replaces or removes the tag or is destroyed.
    const SharedTag* tag = m_tags->Find(name);
    if (tag == nullptr) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *value = tag->ValueText();
    return S_OK;
}

ZuLong CZuTagList::RemoveTag(const char* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    // A name that is not found leaves the cursor where it is, so a running iteration can go on.
    if (!m_tags->Remove(name)) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    m_tags->Rewind(*m_cursor);
    return S_OK;
}

ZuLong CZuTagList::SetTagName(ZuLong id, const char* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    // Copied before the table is made writable, so if this allocation fails, the bindings and
    // their sharing stay as they were. Tags are keyed by name, so binding an id anew leaves tags
    // stored under its former name in place.
    std::string bound(name);
    zuattach::detail::MakeNamesWritable(m_names);
    m_names->m_names[id] = std::move(bound);
    return S_OK;
}

ZuLong CZuTagList::AddTag(ZuLong id, const char* value) {
    // The id is resolved before the value is checked: an unbound id gives E_UNEXPECTED even when
    // the value is null.
    const std::string* name = m_names->Find(id);
    if (name == nullptr) {
        return E_UNEXPECTED;
    }
    return StoreTag(*m_tags, *m_cursor, *name, value);
}

ZuLong CZuTagList::AddTag(ZuLong id, ZuLong value) {
    return AddNumberTag(*this, id, value);
}

ZuLong CZuTagList::AddTag(ZuLong id, ZuULong value) {
    return AddNumberTag(*this, id, value);
}

ZuLong CZuTagList::GetTag(ZuLong id, const char** value) {
    const std::string* name = m_names->Find(id);
    if (name == nullptr) {
        return E_UNEXPECTED;
    }
    return GetTag(name->c_str(), value);
}

ZuLong CZuTagList::GetTag(ZuLong id, ZuLong* value) {
    return GetNumberTag(*this, id, value);
}

// Signedness is not stored with the tag. A ZuLong of -1 is kept as "-1" and reads here as
// 4294967295; a ZuULong of 4000000000 read through the signed overload gives 2147483647.
ZuLong CZuTagList::GetTag(ZuLong id, ZuULong* value) {
    return GetNumberTag(*this, id, value);
}

ZuLong CZuTagList::RemoveTag(ZuLong id) {
    const std::string* name = m_names->Find(id);
    if (name == nullptr) {
        return E_UNEXPECTED;
    }
    return RemoveTag(name->c_str());
}

ZuLong CZuTagList::GetNumTags(ZuULong* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = static_cast<ZuULong>(m_tags->Size());
    return S_OK;
}

ZuLong CZuTagList::RemoveAllTags() {
    m_tags->Clear();
    m_tags->Rewind(*m_cursor);
    return S_OK;
}

ZuLong CZuTagList::RemoveAllTagNames() {
    // Other lists sharing the table keep their bindings. The tags here stay reachable by name, but
    // ids give E_UNEXPECTED until they are bound again.
    zuattach::detail::ReleaseNames(m_names);
    m_names = zuattach::detail::ShareEmptyNames();
    return S_OK;
}

ZuLong CZuTagList::ResetIterator() {
    m_tags->Rewind(*m_cursor);
    return S_OK;
}

ZuLong CZuTagList::GetNextTag(const char** name, const char** value) {
    if (name == nullptr || value == nullptr) {
        return E_POINTER;
    }
    // Reached only with both pointers valid, so a failed argument check does not use up a tag. At
    // the end, E_FAIL leaves both outputs unchanged.
    const SharedTag* tag = m_tags->Next(*m_cursor);
    if (tag == nullptr) {
        return E_FAIL;
    }
    *name = tag->NameText();
    *value = tag->ValueText();
    return S_OK;
}
