/// @file
/// CZuTagList: named text tags, a cursor that walks them in byte order of their names, and a
/// table that binds numeric ids to tag names.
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

/// Named text tags, a cursor that walks them, and a table that binds numeric ids to tag names.
///
/// Names and values are byte strings, stored as passed; each name occurs once. Tags are kept
/// and walked in byte order of their names (case-sensitive: upper-case ASCII sorts before
/// lower-case). An id reaches the tag of the name it is bound to; several ids may be bound to
/// one name, and a bound id need not have a tag. Every change of the tags rewinds the cursor.
/// Checks are made in the order given; a failing operation changes nothing.
///
/// Pointers handed out by GetTag and GetNextTag point at the stored strings. They stay valid
/// until that tag is replaced or removed, the list is assigned to, or it is destroyed.
///
/// Numbers are kept as decimal text ("%ld" / "%lu") and read back as scanf would read them.
///
/// Copies are deep as far as callers can tell; behind the scenes they share the immutable stored
/// texts and the name table until one side changes them.
///
/// One list is used by one thread at a time; GetNextTag counts as a change, since it moves the
/// cursor that all callers share.
class ZUATTACH_API CZuTagList {
  public:
    /// An empty list: no tags, no bindings, the cursor rewound.
    CZuTagList();
    /// A copy of the tags and bindings of `src`, its cursor rewound; `src` is not changed.
    CZuTagList(const CZuTagList& src);
    ~CZuTagList();
    /// Replaces this list's tags and bindings by copies of those of `src`; the cursor ends
    /// rewound, `src` and its cursor are not changed. Assigning a list to itself changes
    /// nothing, its cursor included. Running out of memory leaves this list as it was.
    CZuTagList& operator=(const CZuTagList& src);

    /// @name By name
    /// @{

    /// Stores `value` under `name`, replacing the value of a tag of that name, and rewinds the
    /// cursor. E_POINTER for a null `name` or `value`.
    ///
    /// A replacing AddTag makes the new tag before it drops the old one: running out of memory
    /// leaves the old value in place, and name or value may point at this list's stored texts.
    ZuLong AddTag(const char* name, const char* value);
    /// Sets `*value` to the stored value of the tag `name`. E_POINTER for a null `name` or
    /// `value`, TYPE_E_ELEMENTNOTFOUND when no tag has that name. The cursor does not move.
    ZuLong GetTag(const char* name, const char** value);
    /// Removes the tag `name` and rewinds the cursor; ids bound to the name stay bound.
    /// E_POINTER for a null `name`, TYPE_E_ELEMENTNOTFOUND when no tag has that name.
    ZuLong RemoveTag(const char* name);
    /// @}

    /// @name By id, through the name table
    /// SetTagName binds an id to a name. The other operations turn the id into its bound name
    /// and then act as the operation by name; an id without a binding gives E_UNEXPECTED,
    /// checked before the other arguments but the number pointer of the numeric GetTag.
    /// @{

    /// Binds `id`, any value, to `name`, replacing an earlier binding of `id`. The tags are not
    /// touched and the cursor does not move. E_POINTER for a null `name`.
    ZuLong SetTagName(ZuLong id, const char* name);
    /// Stores `value` under the name bound to `id`, as AddTag by name.
    ZuLong AddTag(ZuLong id, const char* value);
    /// Stores `value` as its decimal text ("%ld") under the name bound to `id`.
    ZuLong AddTag(ZuLong id, ZuLong value);
    /// Stores `value` as its decimal text ("%lu") under the name bound to `id`.
    ZuLong AddTag(ZuLong id, ZuULong value);
    /// Sets `*value` to the stored value of the tag bound to `id`, as GetTag by name.
    ZuLong GetTag(ZuLong id, const char** value);
    /// Reads the text of the tag bound to `id` as a number. E_POINTER for a null `value`,
    /// checked first; a failure to fetch the text is returned and `*value` not written.
    ///
    /// Read as scanf's "%ld" / "%lu": leading white space, an optional sign, then the digits up
    /// to the first other character. Without a digit *value keeps what it held and the result
    /// is still S_OK. A value beyond 32 bits reads as strtol / strtoul read it where long is 32
    /// bits wide: "%ld" saturates at -2147483648 and 2147483647; "%lu" gives 4294967295 when
    /// the digits alone exceed it, else wraps a negative value modulo 2^32 ("-1" gives
    /// 4294967295, "-4294967295" gives 1).
    ZuLong GetTag(ZuLong id, ZuLong* value);
    /// As the GetTag above, read as "%lu".
    ZuLong GetTag(ZuLong id, ZuULong* value);
    /// Removes the tag bound to `id`, as RemoveTag by name; the binding stays.
    ZuLong RemoveTag(ZuLong id);
    /// @}

    /// @name Whole list
    /// @{

    /// Sets `*count` to the number of tags (bindings are not counted). E_POINTER for a null
    /// `count`.
    ZuLong GetNumTags(ZuULong* count);
    /// Removes every tag and rewinds the cursor; the bindings stay.
    ZuLong RemoveAllTags();
    /// Removes every binding; the tags and the cursor stay.
    ZuLong RemoveAllTagNames();
    /// Rewinds the cursor to the first tag in name order.
    ZuLong ResetIterator();
    /// Sets `*name` and `*value` to the tag at the cursor and moves the cursor on. E_POINTER
    /// for a null `name` or `value`; E_FAIL past the last tag, until the cursor is rewound.
    ZuLong GetNextTag(const char** name, const char** value);
    /// @}

  private:
    zuattach::detail::TagMap* m_tags;
    zuattach::detail::TagCursor* m_cursor;
    zuattach::detail::NameTable* m_names;
};

#endif  // ZUATTACH_TAG_LIST_H
