// CZuTagList: named text tags, a cursor that walks them in byte order of their names, and a
// table that binds numeric ids to tag names.
#ifndef ZUATTACH_TAG_LIST_H
#define ZUATTACH_TAG_LIST_H

#include "zu_result.h"
#include "zu_types.h"

namespace zuattach_detail {
struct TagMap;
struct TagCursor;
struct NameTable;
}  // namespace zuattach_detail

// Pointers handed out by GetTag and GetNextTag point at the stored strings. They stay valid
// until that tag is replaced or removed, the list is assigned to, or it is destroyed.
//
// Numbers are kept as decimal text ("%ld" / "%lu") and read back as scanf would read them.
class ZUATTACH_API CZuTagList {
public:
    CZuTagList();
    CZuTagList(const CZuTagList& src);
    ~CZuTagList();
    CZuTagList& operator=(const CZuTagList& src);

    // By name.
    ZuLong AddTag(const char* name, const char* value);
    ZuLong GetTag(const char* name, const char** value);
    ZuLong RemoveTag(const char* name);

    // By id, through the name table.
    ZuLong SetTagName(ZuLong id, const char* name);
    ZuLong AddTag(ZuLong id, const char* value);
    ZuLong AddTag(ZuLong id, ZuLong value);
    ZuLong AddTag(ZuLong id, ZuULong value);
    ZuLong GetTag(ZuLong id, const char** value);
    ZuLong GetTag(ZuLong id, ZuLong* value);
    ZuLong GetTag(ZuLong id, ZuULong* value);
    ZuLong RemoveTag(ZuLong id);

    // Whole list.
    ZuLong GetNumTags(ZuULong* count);
    ZuLong RemoveAllTags();
    ZuLong RemoveAllTagNames();
    ZuLong ResetIterator();
    ZuLong GetNextTag(const char** name, const char** value);

private:
    zuattach_detail::TagMap* m_tags;
    zuattach_detail::TagCursor* m_cursor;
    zuattach_detail::NameTable* m_names;
};

#endif  // ZUATTACH_TAG_LIST_H
