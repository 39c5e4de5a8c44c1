// CZuTagList: named text tags, a cursor that walks them in byte order of their names, and a
// table that binds numeric ids to tag names.
#ifndef ZUATTACH_TAG_LIST_H
#define ZUATTACH_TAG_LIST_H

#include "zu_result.h"
#include "zu_types.h"

namespace zuattach {
namespace detail {
struct TagMap;
struct TagCursor;
struct NameTable;
}  // namespace detail
}  // namespace zuattach

// Pointers handed out by GetTag and GetNextTag point at the stored strings. They stay valid
// until that tag is replaced or removed, the list is assigned to, or it is destroyed.
//
// Numbers are kept as decimal text ("%ld" / "%lu") and read back as scanf would read them.
//
// Copies are deep as far as callers can tell; behind the scenes they share the immutable stored
// texts and the name table until one side changes them.
class ZUATTACH_API CZuTagList {
  public:
    CZuTagList();
    CZuTagList(const CZuTagList& src);
    ~CZuTagList();
    // Assigning a list to itself changes nothing, its cursor included. Running out of memory
    // leaves this list as it was.
    CZuTagList& operator=(const CZuTagList& src);

    // By name.
    // A replacing AddTag makes the new tag before it drops the old one: running out of memory
    // leaves the old value in place, and name or value may point at this list's stored texts.
    ZuLong AddTag(const char* name, const char* value);
    ZuLong GetTag(const char* name, const char** value);
    ZuLong RemoveTag(const char* name);

    // By id, through the name table.
    ZuLong SetTagName(ZuLong id, const char* name);
    ZuLong AddTag(ZuLong id, const char* value);
    ZuLong AddTag(ZuLong id, ZuLong value);
    ZuLong AddTag(ZuLong id, ZuULong value);
    ZuLong GetTag(ZuLong id, const char** value);
    // Read as scanf's "%ld" / "%lu": leading white space, an optional sign, then the digits up
    // to the first other character. Without a digit *value keeps what it held and the result
    // is still S_OK. A value beyond 32 bits reads as strtol / strtoul read it where long is 32
    // bits wide: "%ld" saturates at -2147483648 and 2147483647; "%lu" gives 4294967295 when
    // the digits alone exceed it, else wraps a negative value modulo 2^32 ("-1" gives
    // 4294967295, "-4294967295" gives 1).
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
    zuattach::detail::TagMap* m_tags;
    zuattach::detail::TagCursor* m_cursor;
    zuattach::detail::NameTable* m_names;
};

#endif  // ZUATTACH_TAG_LIST_H
