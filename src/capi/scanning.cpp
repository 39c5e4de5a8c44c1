// The scanner. Its callbacks are the library's convention (__cdecl on Windows), the C
// interface's are ZU_CALL (__stdcall): the content goes through forwarders of the first kind
// that call the caller's of the second.
#include <string>

#include <zuattach/text.h>

#include "capi/handles.h"

namespace zuattach::capi {
namespace {

struct SinkCall {
    zu_content_sink sink;
    void* context;
};

ZuLong ZUATTACH_CALL ForwardContent(void* context, const char* data, size_t length) {
    const auto* call = static_cast<const SinkCall*>(context);
    return call->sink(call->context, data, length);
}

struct OpenerCall {
    zu_content_opener opener;
    void* context;
    SinkCall current;  // the sink the opener chose for the record being read
};

ZuLong ZUATTACH_CALL ForwardOpen(void* context, ZuULong index, const char* part,
                                 ZuContentSink* sink, void** sinkContext) {
    auto* call = static_cast<OpenerCall*>(context);
    zu_content_sink chosen = nullptr;
    void* chosenContext = nullptr;
    const zu_result result = call->opener(call->context, index, part, &chosen, &chosenContext);
    if (ZU_SUCCEEDED(result) && chosen != nullptr) {
        call->current = SinkCall{chosen, chosenContext};
        *sink = &ForwardContent;
        *sinkContext = &call->current;
    }
    return result;
}

}  // namespace
}  // namespace zuattach::capi

using zuattach::capi::Guard;
using zuattach::capi::Of;

zu_result ZU_CALL zu_scan(const char* data, size_t length, uint32_t options, zu_list* list) {
    return Guard([&] { return CZuMessageScanner().Scan(data, length, options, Of(list)); });
}

zu_result ZU_CALL zu_scan_with_content(const char* data, size_t length, uint32_t options,
                                       zu_list* list, zu_content_opener opener, void* context) {
    if (opener == nullptr) {
        return E_INVALIDARG;
    }
    zuattach::capi::OpenerCall call{opener, context, {nullptr, nullptr}};
    return Guard([&] {
        return CZuMessageScanner().ScanWithContent(data, length, options, Of(list),
                                                   &zuattach::capi::ForwardOpen, &call);
    });
}

zu_result ZU_CALL zu_read_content(const char* data, size_t length, uint32_t options,
                                  const char* part, zu_content_sink sink, void* context) {
    if (sink == nullptr) {
        return E_INVALIDARG;
    }
    zuattach::capi::SinkCall call{sink, context};
    return Guard([&] {
        return CZuMessageScanner().ReadContent(data, length, options, part,
                                               &zuattach::capi::ForwardContent, &call);
    });
}

zu_result ZU_CALL zu_make_local_name(const char* name, uint32_t number, char** local_name,
                                     size_t* length) {
    if (!zuattach::capi::ClearTextOut(local_name, length) || name == nullptr) {
        return E_INVALIDARG;
    }
    return Guard([&] {
        const zuattach::TextResult made = zuattach::MakeLocalName(name, number);
        return zuattach::capi::HandOut(made.result, made.text, local_name, length);
    });
}
