// CZuAttachmentInfoList: the attachment records of one message, in order, with message-level
// tags, and the merge of two lists.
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

// Pointers handed out by GetAttachment and GetNextAttachment point at the record inside the
// list. They stay valid until that record is removed, the list is assigned to, or destroyed.
class ZUATTACH_API CZuAttachmentInfoList {
  public:
    // Every ZuLong value is a valid id: one without a binding gets E_UNEXPECTED.
    enum ZUAIL_TAG_IDS : ZuLong {
        ZUAIL_REFERENCE_ID_NATIVE = 0,   // "Message-ID"
        ZUAIL_REFERENCE_ID_IMAP4 = 1,    // "X-ZU-ReferenceID_IMAP4"
        ZUAIL_REFERENCE_ID_POP3 = 2,     // "X-ZU-ReferenceID_POP3"
        ZUAIL_REFERENCE_ID_INTERNET = 3  // "X-ZU-ReferenceID_Internet"
    };

    CZuAttachmentInfoList();
    CZuAttachmentInfoList(const CZuAttachmentInfoList& src);
    ~CZuAttachmentInfoList();
    // Assigning a list to itself changes nothing, its cursors included. Running out of memory
    // leaves this list as it was.
    CZuAttachmentInfoList& operator=(const CZuAttachmentInfoList& src);

    // Records.
    ZuLong AddAttachment(const CZuAttachmentInfo& record, ZuULong* index);
    // E_INVALIDARG for an index not below the count, checked first; then E_POINTER for a null
    // record pointer.
    ZuLong GetAttachment(ZuULong index, CZuAttachmentInfo** record);
    ZuLong GetNumAttachmentItems(ZuULong* count);
    ZuLong RemoveAttachment(ZuULong index);
    ZuLong RemoveAllAttachments();
    ZuLong ResetAttachmentIterator();
    ZuLong GetNextAttachment(CZuAttachmentInfo** record);
    // `other` may be this list: its record count is taken before anything is appended.
    ZuLong Merge(CZuAttachmentInfoList* other, const char* name);

    // Reference ids.
    ZuLong GetReferenceID_Native(const char** value);
    ZuLong SetReferenceID_Native(const char* value);
    ZuLong RemoveReferenceID_Native();
    ZuLong GetReferenceID_IMAP4(const char** value);
    ZuLong SetReferenceID_IMAP4(const char* value);
    ZuLong RemoveReferenceID_IMAP4();
    ZuLong GetReferenceID_POP3(const char** value);
    ZuLong SetReferenceID_POP3(const char* value);
    ZuLong RemoveReferenceID_POP3();

    // List tags.
    ZuLong AddTag(ZUAIL_TAG_IDS id, ZuLong value);
    ZuLong AddTag(ZUAIL_TAG_IDS id, ZuULong value);
    ZuLong AddTag(ZUAIL_TAG_IDS id, const char* value);
    ZuLong AddTag(const char* name, const char* value);
    ZuLong GetTag(ZUAIL_TAG_IDS id, ZuLong* value);
    ZuLong GetTag(ZUAIL_TAG_IDS id, ZuULong* value);
    ZuLong GetTag(ZUAIL_TAG_IDS id, const char** value);
    ZuLong GetTag(const char* name, const char** value);
    ZuLong RemoveTag(ZUAIL_TAG_IDS id);
    ZuLong RemoveTag(const char* name);
    ZuLong RemoveAllTags();
    ZuLong ResetTagIterator();
    ZuLong GetNextTag(const char** name, const char** value);
    ZuLong GetNumTags(ZuULong* count);

    // E_POINTER for a null version; otherwise 1, as a record's GetVersion.
    ZuLong GetVersion(ZuULong* version);

  private:
    zuattach::detail::AttachmentCursor* m_cursor;
    zuattach::detail::RecordStore* m_records;
    CZuTagList m_listTags;
};

#endif  // ZUATTACH_ATTACHMENT_INFO_LIST_H
