// Finds which records make the library refuse a list, so that messages can name them: the
// library's validation and encoders return only a code.
#ifndef ZUATTACH_TOOL_LIST_FAULTS_H
#define ZUATTACH_TOOL_LIST_FAULTS_H

#include <zuattach/zuattach.h>

#include <string>
#include <vector>

namespace zuattach::cli {

struct ListFault {
    ZuLong code;
    std::string message;
};

// Every fault that the MIME encoder's ValidateAttachmentList looks for, in index order: a
// missing or empty attachment id or display name (TYPE_E_UNSUPFORMAT), a repeated attachment
// id (TYPE_E_DUPLICATEID), a repeated display name (TYPE_E_NAMECONFLICT).
std::vector<ListFault> FindValidationFaults(CZuAttachmentInfoList& list);

// What keeps the list from the length-prefixed form, whose counts and lengths have three
// digits; empty when nothing does.
std::string FindIaLimitFault(CZuAttachmentInfoList& list);

// A tag that a MIME header field cannot carry, as the MIME encoder refuses it: a name that is
// empty or holds other bytes than 33 to 126 but ':', a value with a control byte other than tab
// or a line break that is not a CR LF fold; empty when there is none.
std::string FindMimeHeaderFault(CZuAttachmentInfoList& list);

// What keeps the list from the tag string: no "Message-ID", or a record without
// "Content-ID" or "Content-Description"; empty when nothing does.
std::string FindTagStringFault(CZuAttachmentInfoList& list);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_LIST_FAULTS_H
