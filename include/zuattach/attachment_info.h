// CZuAttachmentInfo: the record of one attachment, a tag list with six predefined ids.
#ifndef ZUATTACH_ATTACHMENT_INFO_H
#define ZUATTACH_ATTACHMENT_INFO_H

#include "tag_list.h"
#include "zu_types.h"

class ZUATTACH_API CZuAttachmentInfo {
  public:
    // Every ZuLong value is a valid id: one without a binding gets E_UNEXPECTED.
    enum ZUAI_TAG_IDS : ZuLong {
        ZUAI_ATTACHMENT_ID = 0,  // "Content-ID"
        ZUAI_DATE_TIME = 1,      // "X-ZU-Content-Date", "%lu"
        ZUAI_DISPLAY_NAME = 2,   // "Content-Description"
        ZUAI_LOCAL_NAME = 3,     // "X-ZU-Local-Name"
        ZUAI_SIZE = 4,           // "X-ZU-Content-Size", "%ld"
        ZUAI_TYPE = 5            // "Content-Type"
    };

    CZuAttachmentInfo();
    CZuAttachmentInfo(const CZuAttachmentInfo& src);
    ~CZuAttachmentInfo();
    // Assigning a record to itself changes nothing, its cursor included.
    CZuAttachmentInfo& operator=(const CZuAttachmentInfo& src);

    ZuLong GetAttachmentID(const char** value);
    ZuLong SetAttachmentID(const char* value);
    ZuLong RemoveAttachmentID();
    // GetDateTime and GetSize read the text as CZuTagList::GetTag by id does.
    ZuLong GetDateTime(ZuULong* value);
    ZuLong SetDateTime(ZuULong value);
    ZuLong RemoveDateTime();
    ZuLong GetDisplayName(const char** value);
    ZuLong SetDisplayName(const char* value);
    ZuLong RemoveDisplayName();
    ZuLong GetLocalName(const char** value);
    ZuLong SetLocalName(const char* value);
    ZuLong RemoveLocalName();
    ZuLong GetSize(ZuLong* value);
    ZuLong SetSize(ZuLong value);
    ZuLong RemoveSize();
    ZuLong GetType(const char** value);
    ZuLong SetType(const char* value);
    ZuLong RemoveType();

    ZuLong AddTag(ZUAI_TAG_IDS id, ZuLong value);
    ZuLong AddTag(ZUAI_TAG_IDS id, ZuULong value);
    ZuLong AddTag(ZUAI_TAG_IDS id, const char* value);
    ZuLong AddTag(const char* name, const char* value);
    ZuLong GetTag(ZUAI_TAG_IDS id, ZuLong* value);
    ZuLong GetTag(ZUAI_TAG_IDS id, ZuULong* value);
    ZuLong GetTag(ZUAI_TAG_IDS id, const char** value);
    ZuLong GetTag(const char* name, const char** value);
    ZuLong RemoveTag(ZUAI_TAG_IDS id);
    ZuLong RemoveTag(const char* name);
    ZuLong RemoveAllTags();
    ZuLong ResetTagIterator();
    ZuLong GetNextTag(const char** name, const char** value);
    ZuLong GetNumTags(ZuULong* count);

    // E_POINTER for a null version; otherwise 1.
    ZuLong GetVersion(ZuULong* version);

  private:
    CZuTagList m_tags;
};

#endif  // ZUATTACH_ATTACHMENT_INFO_H
