// The faults the exported rule functions report, collected with copies of their texts (which
// are valid only while the sink runs), and printed by GoogleTest in a failed assertion.
#ifndef ZUATTACH_TESTS_SUPPORT_FAULT_SUPPORT_H
#define ZUATTACH_TESTS_SUPPORT_FAULT_SUPPORT_H

#include <zuattach/list_faults.h>

#include <ostream>
#include <string>
#include <vector>

namespace zuattach::test {

struct Fault {
    ZuLong code;
    ZuLong kind;
    ZuLong record;
    ZuLong otherRecord;
    std::string tag;
    std::string value;
    ZuULong number;

    bool operator==(const Fault& other) const {
        return code == other.code && kind == other.kind && record == other.record &&
               otherRecord == other.otherRecord && tag == other.tag && value == other.value &&
               number == other.number;
    }
};

inline void PrintTo(const Fault& fault, std::ostream* out) {
    *out << "{code " << std::hex << static_cast<ZuULong>(fault.code) << std::dec << ", kind "
         << fault.kind << ", record " << fault.record << ", other " << fault.otherRecord
         << ", tag '" << fault.tag << "', value '" << fault.value << "', number " << fault.number
         << "}";
}

using RuleFunction = ZuLong(ZUATTACH_CALL*)(CZuAttachmentInfoList*, ZuListFaultSink, void*);

struct Collected {
    std::vector<Fault> faults;
    int answer = ZU_FAULTS_GO_ON;
};

inline int ZUATTACH_CALL Collect(void* context, const ZuListFault* fault) {
    Collected& collected = *static_cast<Collected*>(context);
    collected.faults.push_back({fault->code, fault->kind, fault->record, fault->otherRecord,
                                fault->tag != nullptr ? fault->tag : "",
                                fault->value != nullptr ? fault->value : "", fault->number});
    return collected.answer;
}

// Every fault `rule` reports for `list`, or with ZU_FAULTS_STOP as the sink's answer, the
// first; `result` receives what the function returns.
inline std::vector<Fault> FaultsOf(RuleFunction rule, CZuAttachmentInfoList& list, ZuLong& result,
                                   int answer = ZU_FAULTS_GO_ON) {
    Collected collected;
    collected.answer = answer;
    result = rule(&list, Collect, &collected);
    return collected.faults;
}

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_SUPPORT_FAULT_SUPPORT_H
