/// @file
/// CZuAttachmentInfoList: the attachment records of one message, in order, with message-level
/// tags, and the merge of two lists.
#ifndef ZUATTACH_ATTACHMENT_INFO_LIST_H
#define ZUATTACH_ATTACHMENT_INFO_LIST_H

#include "attachment_info.h"
#include "tag_list.h"
#include "zu_types.h"

namespace zuattach {
namespace detail {
struct AttachmentCursor;
struct RecordStore;
}  // namespace detail
}  // namespace zuattach

/// The attachment records of one message, in order, with message-level tags (the list tags,
/// among them the message's reference ids), and the merge of two lists.
///
/// Records are numbered from 0 in order, without gaps; the list owns a copy of every record
/// added. Every change of the records rewinds the attachment cursor. The list tags are a tag
/// list (CZuTagList) whose constructor binds the four ids of ZUAIL_TAG_IDS; the list offers no
/// way to change its bindings.
///
/// Pointers handed out by GetAttachment and GetNextAttachment point at the record inside the
/// list. They stay valid until that record is removed, the list is assigned to, or destroyed.
///
/// One list, with its records, is used by one thread at a time; GetNextAttachment and
/// GetNextTag count as changes, since they move cursors that all callers share.
class ZUATTACH_API CZuAttachmentInfoList {
  public:
    /// The reference ids among the list tags, by the ids the constructor binds.
    ///
    /// Every ZuLong value is a valid id: one without a binding gets E_UNEXPECTED.
    enum ZUAIL_TAG_IDS : ZuLong {
        ZUAIL_REFERENCE_ID_NATIVE = 0,   ///< "Message-ID"
        ZUAIL_REFERENCE_ID_IMAP4 = 1,    ///< "X-ZU-ReferenceID_IMAP4"
        ZUAIL_REFERENCE_ID_POP3 = 2,     ///< "X-ZU-ReferenceID_POP3"
        ZUAIL_REFERENCE_ID_INTERNET = 3  ///< "X-ZU-ReferenceID_Internet"
    };

    /// An empty list: no records, no tags, the four ids bound, the cursors rewound.
    CZuAttachmentInfoList();
    /// A copy of the records and list tags of `src`; `src` and its cursors are not changed.
    CZuAttachmentInfoList(const CZuAttachmentInfoList& src);
    ~CZuAttachmentInfoList();
    /// Replaces this list's records and list tags by copies of those of `src`; the cursors end
    /// rewound, `src` is not changed.
    ///
    /// Assigning a list to itself changes nothing, its cursors included. Running out of memory
    /// leaves this list as it was.
    CZuAttachmentInfoList& operator=(const CZuAttachmentInfoList& src);

    /// @name Records
    /// @{

    /// Appends a copy of `record`, with its bindings and tags, and rewinds the cursor. Stores
    /// the new record's index in `*index` unless `index` is null.
    ZuLong AddAttachment(const CZuAttachmentInfo& record, ZuULong* index);
    /// Sets `*record` to the record at `index`; the cursor does not move.
    ///
    /// E_INVALIDARG for an index not below the count, checked first; then E_POINTER for a null
    /// record pointer.
    ZuLong GetAttachment(ZuULong index, CZuAttachmentInfo** record);
    /// Sets `*count` to the number of records. E_POINTER for a null `count`.
    ZuLong GetNumAttachmentItems(ZuULong* count);
    /// Removes the record at `index`; later records move down by one. E_INVALIDARG for an
    /// index not below the count. The cursor ends rewound either way.
    ZuLong RemoveAttachment(ZuULong index);
    /// Removes every record and rewinds the cursor; the list tags stay.
    ZuLong RemoveAllAttachments();
    /// Rewinds the attachment cursor to the record of index 0.
    ZuLong ResetAttachmentIterator();
    /// Sets `*record` to the record at the cursor and moves the cursor on. E_POINTER for a null
    /// `record`; E_FAIL past the last record, until the cursor is rewound.
    ZuLong GetNextAttachment(CZuAttachmentInfo** record);
    /// Pairs each record of `other` with the first record of this list of the same display
    /// name that has no tag `name` yet, and stores on it, under `name`, the attachment id of
    /// its partner; a record of `other` without partner is appended as a copy without
    /// "Content-ID" that carries its attachment id under `name`.
    ///
    /// First the tag `name` is removed from every record of this list. E_INVALIDARG for a null
    /// `other`; TYPE_E_ELEMENTNOTFOUND when a record of `other`, or one of this list that the
    /// search reaches, lacks what the pairing reads; E_POINTER for a null `name` once a link
    /// tag is stored. Merge stops at the first failure and keeps what it changed before.
    ///
    /// `other` may be this list: its record count is taken before anything is appended.
    ZuLong Merge(CZuAttachmentInfoList* other, const char* name);
    /// @}

    /// @name Reference ids
    /// Get, Set and Remove of the list tags of ids 0 to 2, as GetTag, AddTag and RemoveTag by
    /// id; the Internet id (ZUAIL_REFERENCE_ID_INTERNET) has no accessors of its own.
    /// @{

    /// The message's own id, "Message-ID" (ZUAIL_REFERENCE_ID_NATIVE).
    ZuLong GetReferenceID_Native(const char** value);
    /// Stores the message's own id, "Message-ID".
    ZuLong SetReferenceID_Native(const char* value);
    /// Removes the message's own id, "Message-ID".
    ZuLong RemoveReferenceID_Native();
    /// The id of the message's IMAP4 copy, "X-ZU-ReferenceID_IMAP4".
    ZuLong GetReferenceID_IMAP4(const char** value);
    /// Stores the id of the message's IMAP4 copy, "X-ZU-ReferenceID_IMAP4".
    ZuLong SetReferenceID_IMAP4(const char* value);
    /// Removes the id of the message's IMAP4 copy, "X-ZU-ReferenceID_IMAP4".
    ZuLong RemoveReferenceID_IMAP4();
    /// The id of the message's POP3 copy, "X-ZU-ReferenceID_POP3".
    ZuLong GetReferenceID_POP3(const char** value);
    /// Stores the id of the message's POP3 copy, "X-ZU-ReferenceID_POP3".
    ZuLong SetReferenceID_POP3(const char* value);
    /// Removes the id of the message's POP3 copy, "X-ZU-ReferenceID_POP3".
    ZuLong RemoveReferenceID_POP3();
    /// @}

    /// @name List tags
    /// The operations of the list tags (CZuTagList), by id or by name; records are not tags.
    /// @{

    /// CZuTagList::AddTag(ZuLong, ZuLong): the value as "%ld".
    ZuLong AddTag(ZUAIL_TAG_IDS id, ZuLong value);
    /// CZuTagList::AddTag(ZuLong, ZuULong): the value as "%lu".
    ZuLong AddTag(ZUAIL_TAG_IDS id, ZuULong value);
    /// CZuTagList::AddTag(ZuLong, const char*).
    ZuLong AddTag(ZUAIL_TAG_IDS id, const char* value);
    /// CZuTagList::AddTag(const char*, const char*).
    ZuLong AddTag(const char* name, const char* value);
    /// CZuTagList::GetTag(ZuLong, ZuLong*): the text read as "%ld".
    ZuLong GetTag(ZUAIL_TAG_IDS id, ZuLong* value);
    /// CZuTagList::GetTag(ZuLong, ZuULong*): the text read as "%lu".
    ZuLong GetTag(ZUAIL_TAG_IDS id, ZuULong* value);
    /// CZuTagList::GetTag(ZuLong, const char**).
    ZuLong GetTag(ZUAIL_TAG_IDS id, const char** value);
    /// CZuTagList::GetTag(const char*, const char**).
    ZuLong GetTag(const char* name, const char** value);
    /// CZuTagList::RemoveTag(ZuLong).
    ZuLong RemoveTag(ZUAIL_TAG_IDS id);
    /// CZuTagList::RemoveTag(const char*).
    ZuLong RemoveTag(const char* name);
    /// CZuTagList::RemoveAllTags: every list tag goes, the reference ids included; the four
    /// bindings and the records stay.
    ZuLong RemoveAllTags();
    /// CZuTagList::ResetIterator.
    ZuLong ResetTagIterator();
    /// CZuTagList::GetNextTag.
    ZuLong GetNextTag(const char** name, const char** value);
    /// CZuTagList::GetNumTags: the number of list tags.
    ZuLong GetNumTags(ZuULong* count);
    /// @}

    /// The version of the data model: E_POINTER for a null version; otherwise 1, as a record's
    /// GetVersion.
    ZuLong GetVersion(ZuULong* version);

  private:
    zuattach::detail::AttachmentCursor* m_cursor;
    zuattach::detail::RecordStore* m_records;
    CZuTagList m_listTags;
};

#endif  // ZUATTACH_ATTACHMENT_INFO_LIST_H
