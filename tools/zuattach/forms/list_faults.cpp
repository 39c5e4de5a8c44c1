/*
 * Turns the faults that the library reports through a callback into sentences. Find picks the
 * library's rule for an operation and passes it Collect, which words each fault and stores it with
 * its code in a Collected handed through the context pointer. FindListFaults lets the rule run on,
 * while ExplainListFailure stops it at the first fault and checks that its code fits the failure.
 */
#include "forms/list_faults.h"

#include <new>
#include <utility>

#include "base/byte_escape.h"
#include "encoders/length_prefixed.h"

namespace zuattach::cli {
namespace {

std::string Quoted(const char* value) {
    return "'" + Printable(value) + "'";
}

// A negative record number stands for the list itself. Attachments count from 0, so record 0 is
// "attachment 0".
std::string Owner(const ZuListFault& fault) {
    return fault.record < 0 ? std::string("the list")
                            : "attachment " + std::to_string(fault.record);
}

std::string PastTheLimit() {
    return "; the length-prefixed form holds at most " + std::to_string(detail::kNumberFieldMax);
}

// `operation` changes only the wording of a missing tag. The sentences have no full stop, so
// callers can build them into longer messages.
std::string Words(ListOperation operation, const ZuListFault& fault) {
    const std::string owner = Owner(fault);
    const std::string number = std::to_string(fault.number);
    switch (fault.kind) {
        case ZU_FAULT_TAG_MISSING:
            return owner + " has no " + fault.tag +
                   (operation == ListOperation::kTagString ? ", which the tag string needs" : "");
        case ZU_FAULT_TAG_EMPTY:
            return owner + " has an empty " + fault.tag;
        case ZU_FAULT_TAG_REPEATED:
            // One kind covers both repeated ids and repeated names, and the code tells them apart.
            // With otherRecord 0, record 2, TYPE_E_DUPLICATEID and value "a", this gives
            // "attachments 0 and 2 share the attachment id a".
            return "attachments " + std::to_string(fault.otherRecord) + " and " +
                   std::to_string(fault.record) + " share the " +
                   (fault.code == TYPE_E_DUPLICATEID ? "attachment id " : "display name ") +
                   Printable(fault.value);
        case ZU_FAULT_TOO_MANY_RECORDS:
            return owner + " has " + number + " attachments" + PastTheLimit();
        case ZU_FAULT_TOO_MANY_TAGS:
            return owner + " has " + number + (fault.record < 0 ? " list tags" : " tags") +
                   PastTheLimit();
        case ZU_FAULT_NAME_TOO_LONG:
            return owner + " has a tag name of " + number + " bytes" + PastTheLimit();
        case ZU_FAULT_VALUE_TOO_LONG:
            return owner + " has a value of " + number + " bytes in " + Printable(fault.tag) +
                   PastTheLimit();
        case ZU_FAULT_NOT_FIELD_NAME:
            return owner + " has the tag name " + Quoted(fault.tag) +
                   ", which is no MIME header field name";
        // Both kinds share the start of the sentence and differ in its ending. The quotes make
        // white space at the start of the value visible.
        case ZU_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE:
        case ZU_FAULT_NOT_FIELD_BODY:
            return "the value of " + Printable(fault.tag) + " in " + owner + " (" +
                   Quoted(fault.value) + ")" +
                   (fault.kind == ZU_FAULT_NOT_FIELD_BODY
                        ? " holds a line break or control byte, which a MIME header field "
                          "cannot carry"
                        : " begins with white space, which a MIME header field would lose");
        case ZU_FAULT_UNREADABLE_MEDIA_TYPE:
            return "the list's " + Printable(fault.tag) + " " + Quoted(fault.value) +
                   " cannot be read as a media type: it has an unclosed quote or comment, or "
                   "an empty or repeated boundary";
        case ZU_FAULT_DELIMITER_LINE:
            return "the line of " + Printable(fault.tag) + " in " + owner +
                   " reads as a delimiter of the boundary that the list's Content-Type gives, "
                   "which would end the part there";
        // Gives a kind without its own wording a message too, since an empty one means "no
        // matching fault" to the callers of ExplainListFailure.
        default:
            return owner + " cannot be written";
    }
}

struct Collected {
    ListOperation operation;
    bool firstOnly;
    std::vector<ListFault> faults;
};

// Has the library's calling convention and gets its state through `context`, as a plain function
// pointer cannot capture any. The answer decides whether the rule goes on looking.
int ZUATTACH_CALL Collect(void* context, const ZuListFault* fault) {
    Collected& collected = *static_cast<Collected*>(context);
    collected.faults.push_back({fault->code, Words(collected.operation, *fault)});
    return collected.firstOnly ? ZU_FAULTS_STOP : ZU_FAULTS_GO_ON;
}

std::vector<ListFault> Find(ListOperation operation, CZuAttachmentInfoList& list, bool firstOnly) {
    // The library's rule of each operation, in the order of ListOperation.
    using Rule = ZuLong(ZUATTACH_CALL*)(CZuAttachmentInfoList*, ZuListFaultSink, void*);
    // Indexed by the value of ListOperation: kMime is 2 and picks ZuMimeFaults. A new operation
    // needs its entry at the same place here, or the index picks a wrong rule or runs past the
    // end.
    static const Rule kRules[] = {ZuValidationFaults, ZuLengthPrefixedFaults, ZuMimeFaults,
                                  ZuTagStringFaults};
    Collected collected{operation, firstOnly, {}};
    // Only running out of memory matters here, as the list of faults may then be incomplete; each
    // collected fault carries its own code.
    if (kRules[static_cast<int>(operation)](&list, Collect, &collected) == E_OUTOFMEMORY) {
        throw std::bad_alloc();
    }
    // A member of a local is not moved by a plain return, so without std::move the vector would be
    // copied.
    return std::move(collected.faults);
}

}  // namespace

std::vector<ListFault> FindListFaults(ListOperation operation, CZuAttachmentInfoList& list) {
    return Find(operation, list, false);
}

std::string ExplainListFailure(ListOperation operation, CZuAttachmentInfoList& list,
                               ZuLong result) {
    const std::vector<ListFault> first = Find(operation, list, true);
    // An operation can also fail for a reason outside these rules. If the first fault is
    // TYPE_E_DUPLICATEID but `result` is E_OUTOFMEMORY, the answer is empty rather than a
    // misleading message.
    return !first.empty() && first.front().code == result ? first.front().message : std::string();
}

}  // namespace zuattach::cli
