// The list rules: the faults of the four Zu...Faults functions, handed to a sink of the C
// interface's convention through a forwarder of the library's.
#include "capi/handles.h"

namespace zuattach::capi {
namespace {

// The C names carry the values of the library's, so a fault's kind and the sink's answer are
// handed on as they are.
constexpr int kSameValues[][2] = {
    {ZU_LIST_FAULT_TAG_MISSING, ZU_FAULT_TAG_MISSING},
    {ZU_LIST_FAULT_TAG_EMPTY, ZU_FAULT_TAG_EMPTY},
    {ZU_LIST_FAULT_TAG_REPEATED, ZU_FAULT_TAG_REPEATED},
    {ZU_LIST_FAULT_TOO_MANY_RECORDS, ZU_FAULT_TOO_MANY_RECORDS},
    {ZU_LIST_FAULT_TOO_MANY_TAGS, ZU_FAULT_TOO_MANY_TAGS},
    {ZU_LIST_FAULT_NAME_TOO_LONG, ZU_FAULT_NAME_TOO_LONG},
    {ZU_LIST_FAULT_VALUE_TOO_LONG, ZU_FAULT_VALUE_TOO_LONG},
    {ZU_LIST_FAULT_NOT_FIELD_NAME, ZU_FAULT_NOT_FIELD_NAME},
    {ZU_LIST_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE, ZU_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE},
    {ZU_LIST_FAULT_NOT_FIELD_BODY, ZU_FAULT_NOT_FIELD_BODY},
    {ZU_LIST_FAULT_UNREADABLE_MEDIA_TYPE, ZU_FAULT_UNREADABLE_MEDIA_TYPE},
    {ZU_LIST_FAULT_DELIMITER_LINE, ZU_FAULT_DELIMITER_LINE},
    {ZU_LIST_FAULTS_STOP, ZU_FAULTS_STOP},
    {ZU_LIST_FAULTS_GO_ON, ZU_FAULTS_GO_ON},
};

// Being constexpr, this runs in the static_assert below, so a pair that differs stops the build
// and costs nothing at run time.
constexpr bool AllSame() {
    for (const auto& pair : kSameValues) {
        if (pair[0] != pair[1]) {
            return false;
        }
    }
    return true;
}
// Only pairs listed in the table are compared, so a new fault kind needs a row there to be
// covered.
static_assert(AllSame(), "the C interface's fault kinds and answers are the library's");

// This pairs the caller's sink with its context, since the library passes just one context pointer
// through.
struct FaultCall {
    zu_list_fault_sink sink;
    void* context;
};

int ZUATTACH_CALL ForwardFault(void* context, const ZuListFault* fault) {
    const auto* call = static_cast<const FaultCall*>(context);
    // The fields are filled by position, so this order must follow the declaration of
    // zu_list_fault. The copy lives only for the call, and a sink must not keep its address.
    const zu_list_fault copy{fault->code, fault->kind,  fault->record, fault->otherRecord,
                             fault->tag,  fault->value, fault->number};
    // Only the exact stop value ends the run; any other answer, even one that is no named
    // constant, goes on.
    return call->sink(call->context, &copy) == ZU_LIST_FAULTS_STOP ? ZU_FAULTS_STOP
                                                                   : ZU_FAULTS_GO_ON;
}

using FaultsFunction = ZuLong(ZUATTACH_CALL*)(CZuAttachmentInfoList*, ZuListFaultSink, void*);

// An unknown rule yields null, which zu_list_faults turns into E_INVALIDARG.
FaultsFunction FaultsOf(int32_t rule) {
    switch (rule) {
        case ZU_LIST_RULE_VALIDATION:
            return &ZuValidationFaults;
        case ZU_LIST_RULE_LENGTH_PREFIXED:
            return &ZuLengthPrefixedFaults;
        case ZU_LIST_RULE_MIME:
            return &ZuMimeFaults;
        case ZU_LIST_RULE_TAG_STRING:
            return &ZuTagStringFaults;
        default:
            return nullptr;
    }
}

}  // namespace
}  // namespace zuattach::capi

zu_result ZU_CALL zu_list_faults(zu_list* list, int32_t rule, zu_list_fault_sink sink,
                                 void* context) {
    const zuattach::capi::FaultsFunction faults = zuattach::capi::FaultsOf(rule);
    // Rule and sink are checked here, but a null list is handed on to the rule's function.
    if (faults == nullptr || sink == nullptr) {
        return E_INVALIDARG;
    }
    // `call` lives on this stack frame, which is enough because ForwardFault needs it only while
    // `faults` runs.
    zuattach::capi::FaultCall call{sink, context};
    return zuattach::capi::Guard(
        [&] { return faults(zuattach::capi::Of(list), &zuattach::capi::ForwardFault, &call); });
}
