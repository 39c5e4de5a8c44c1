// Where the list rules of the layers above report the faults they find (zuattach/list_faults.h):
// the sink of a caller who wants them all, or the first fault of an operation, which stops the
// rule there and answers with its code. So an operation and the exported function that names
// its faults check with the same rule.
#ifndef ZUATTACH_ATTACH_FAULT_SINK_H
#define ZUATTACH_ATTACH_FAULT_SINK_H

#include <algorithm>
#include <cstddef>
#include <new>

#include "zuattach/attachment_info_list.h"
#include "zuattach/list_faults.h"
#include "zuattach/zu_result.h"

namespace zuattach::detail {

// The record index of a fault of the list itself.
constexpr ZuLong kTheList = -1;
// The other record of a fault that concerns one record only.
constexpr ZuLong kNoOtherRecord = -1;

// A length or count as a fault's number, which is 32 bits wide.
inline ZuULong FaultNumber(std::size_t value) {
    return static_cast<ZuULong>(std::min<std::size_t>(value, static_cast<ZuULong>(-1)));
}

class FaultSink {
  public:
    FaultSink(ZuListFaultSink report, void* context) : m_report(report), m_context(context) {}

    // Hands `fault` on; whether the rule goes on to the next one.
    bool Report(const ZuListFault& fault) const {
        return m_report(m_context, &fault) != ZU_FAULTS_STOP;
    }

  private:
    ZuListFaultSink m_report;
    void* m_context;
};

// The sink of an operation: it keeps the code of the first fault and stops the rule there.
class FirstFault {
  public:
    FaultSink Sink() { return FaultSink(&Keep, this); }
    bool Found() const { return m_code != S_OK; }
    // S_OK when no fault was reported.
    ZuLong Code() const { return m_code; }

  private:
    static int ZUATTACH_CALL Keep(void* context, const ZuListFault* fault) {
        static_cast<FirstFault*>(context)->m_code = fault->code;
        return ZU_FAULTS_STOP;
    }

    ZuLong m_code = S_OK;
};

// The frame of the exported rule functions: the arguments checked, then `walk(list, sink)`,
// with memory running out (in the walk or in the caller's sink) as E_OUTOFMEMORY and any other
// failure of the MIME steps as E_FAIL.
inline ZuLong RunListRules(CZuAttachmentInfoList* list, ZuListFaultSink report, void* context,
                           bool (*walk)(CZuAttachmentInfoList&, const FaultSink&)) {
    if (list == nullptr || report == nullptr) {
        return E_INVALIDARG;
    }
    try {
        walk(*list, FaultSink(report, context));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    return S_OK;
}

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_FAULT_SINK_H
