/// @file
/// CZuAttachmentInfo: the record of one attachment, a tag list with six predefined ids.
#ifndef ZUATTACH_ATTACHMENT_INFO_H
#define ZUATTACH_ATTACHMENT_INFO_H

#include "tag_list.h"
#include "zu_types.h"

/// The record of one attachment: a tag list (CZuTagList) whose constructor binds six ids to the
/// names of the predefined tags.
///
/// Tag names are message header field names; a tag of any other name is a free tag, stored,
/// copied, walked and encoded as the predefined ones. Every operation does what the operation
/// of the same name does on the record's tag list, with its results: a predefined tag without
/// a value gives TYPE_E_ELEMENTNOTFOUND, a null pointer E_POINTER. The record offers no way to
/// change its bindings. Pointers handed out follow the rules of CZuTagList.
class ZUATTACH_API CZuAttachmentInfo {
  public:
    /// The predefined tags, by the ids the constructor binds.
    ///
    /// Every ZuLong value is a valid id: one without a binding gets E_UNEXPECTED.
    enum ZUAI_TAG_IDS : ZuLong {
        ZUAI_ATTACHMENT_ID = 0,  ///< "Content-ID"
        ZUAI_DATE_TIME = 1,      ///< "X-ZU-Content-Date", "%lu"
        ZUAI_DISPLAY_NAME = 2,   ///< "Content-Description"
        ZUAI_LOCAL_NAME = 3,     ///< "X-ZU-Local-Name"
        ZUAI_SIZE = 4,           ///< "X-ZU-Content-Size", "%ld"
        ZUAI_TYPE = 5            ///< "Content-Type"
    };

    /// A record without tags, its six ids bound.
    CZuAttachmentInfo();
    /// A copy of the bindings and tags of `src`.
    CZuAttachmentInfo(const CZuAttachmentInfo& src);
    ~CZuAttachmentInfo();
    /// Makes the bindings and tags copies of those of `src`, as CZuTagList's assignment.
    /// Assigning a record to itself changes nothing, its cursor included.
    CZuAttachmentInfo& operator=(const CZuAttachmentInfo& src);

    /// @name Predefined tags
    /// Get, Set and Remove of each predefined tag, by its id: GetTag, AddTag and RemoveTag of
    /// the tag list.
    /// @{

    /// The attachment id, "Content-ID" (ZUAI_ATTACHMENT_ID).
    ZuLong GetAttachmentID(const char** value);
    /// Stores the attachment id, "Content-ID".
    ZuLong SetAttachmentID(const char* value);
    /// Removes the attachment id, "Content-ID".
    ZuLong RemoveAttachmentID();
    /// The date, "X-ZU-Content-Date" (ZUAI_DATE_TIME), a number the record does not interpret.
    ///
    /// GetDateTime and GetSize read the text as CZuTagList::GetTag by id does.
    ZuLong GetDateTime(ZuULong* value);
    /// Stores the date, "X-ZU-Content-Date", as "%lu".
    ZuLong SetDateTime(ZuULong value);
    /// Removes the date, "X-ZU-Content-Date".
    ZuLong RemoveDateTime();
    /// The display name, "Content-Description" (ZUAI_DISPLAY_NAME).
    ZuLong GetDisplayName(const char** value);
    /// Stores the display name, "Content-Description".
    ZuLong SetDisplayName(const char* value);
    /// Removes the display name, "Content-Description".
    ZuLong RemoveDisplayName();
    /// The local file name, "X-ZU-Local-Name" (ZUAI_LOCAL_NAME).
    ZuLong GetLocalName(const char** value);
    /// Stores the local file name, "X-ZU-Local-Name".
    ZuLong SetLocalName(const char* value);
    /// Removes the local file name, "X-ZU-Local-Name".
    ZuLong RemoveLocalName();
    /// The size, "X-ZU-Content-Size" (ZUAI_SIZE), a number the record does not interpret; read
    /// as GetDateTime.
    ZuLong GetSize(ZuLong* value);
    /// Stores the size, "X-ZU-Content-Size", as "%ld".
    ZuLong SetSize(ZuLong value);
    /// Removes the size, "X-ZU-Content-Size".
    ZuLong RemoveSize();
    /// The content type, "Content-Type" (ZUAI_TYPE).
    ZuLong GetType(const char** value);
    /// Stores the content type, "Content-Type".
    ZuLong SetType(const char* value);
    /// Removes the content type, "Content-Type".
    ZuLong RemoveType();
    /// @}

    /// @name Any tag
    /// The operations of the record's tag list (CZuTagList), by id or by name.
    /// @{

    /// CZuTagList::AddTag(ZuLong, ZuLong): the value as "%ld".
    ZuLong AddTag(ZUAI_TAG_IDS id, ZuLong value);
    /// CZuTagList::AddTag(ZuLong, ZuULong): the value as "%lu".
    ZuLong AddTag(ZUAI_TAG_IDS id, ZuULong value);
    /// CZuTagList::AddTag(ZuLong, const char*).
    ZuLong AddTag(ZUAI_TAG_IDS id, const char* value);
    /// CZuTagList::AddTag(const char*, const char*).
    ZuLong AddTag(const char* name, const char* value);
    /// CZuTagList::GetTag(ZuLong, ZuLong*): the text read as "%ld".
    ZuLong GetTag(ZUAI_TAG_IDS id, ZuLong* value);
    /// CZuTagList::GetTag(ZuLong, ZuULong*): the text read as "%lu".
    ZuLong GetTag(ZUAI_TAG_IDS id, ZuULong* value);
    /// CZuTagList::GetTag(ZuLong, const char**).
    ZuLong GetTag(ZUAI_TAG_IDS id, const char** value);
    /// CZuTagList::GetTag(const char*, const char**).
    ZuLong GetTag(const char* name, const char** value);
    /// CZuTagList::RemoveTag(ZuLong).
    ZuLong RemoveTag(ZUAI_TAG_IDS id);
    /// CZuTagList::RemoveTag(const char*).
    ZuLong RemoveTag(const char* name);
    /// CZuTagList::RemoveAllTags: every value goes, the six bindings stay.
    ZuLong RemoveAllTags();
    /// CZuTagList::ResetIterator.
    ZuLong ResetTagIterator();
    /// CZuTagList::GetNextTag.
    ZuLong GetNextTag(const char** name, const char** value);
    /// CZuTagList::GetNumTags.
    ZuLong GetNumTags(ZuULong* count);
    /// @}

    /// The version of the data model, 1, as the list's GetVersion. E_POINTER for a null
    /// `version`.
    ZuLong GetVersion(ZuULong* version);

  private:
    CZuTagList m_tags;
};

#endif  // ZUATTACH_ATTACHMENT_INFO_H
