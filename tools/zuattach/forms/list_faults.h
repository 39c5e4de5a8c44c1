// The messages of the faults that keep a list from an operation. The library names the faults
// (zuattach/list_faults.h) with the rules the operations check, which answer only with a code;
// the tool words them.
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

// The operations whose faults the tool explains: the MIME encoder's ValidateAttachmentList,
// the list Encode of each encoder, and CreateTagStringFromList.
enum class ListOperation { kValidation, kLengthPrefixed, kMime, kTagString };

// Every fault that keeps `list` from `operation`, in the order the operation meets them, each
// with the code the operation answers for it. Throws std::bad_alloc when memory runs out.
std::vector<ListFault> FindListFaults(ListOperation operation, CZuAttachmentInfoList& list);

// The message of the fault that `operation` failed for with `result`: its first fault, when
// that has this code; else empty. Throws std::bad_alloc when memory runs out.
std::string ExplainListFailure(ListOperation operation, CZuAttachmentInfoList& list, ZuLong result);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_LIST_FAULTS_H
