// The scanner: a list, the content of its records, one record's content, local names.
#include <string>

#include <zuattach/text.h>

#include "capi/content_calls.h"

using zuattach::capi::Guard;
using zuattach::capi::Of;

// The scanner is a temporary made for this one call, so no scanner object outlives it or is shared
// between calls.
zu_result ZU_CALL zu_scan(const char* data, size_t length, uint32_t options, zu_list* list) {
    return Guard([&] { return CZuMessageScanner().Scan(data, length, options, Of(list)); });
}

zu_result ZU_CALL zu_scan_with_content(const char* data, size_t length, uint32_t options,
                                       zu_list* list, zu_content_opener opener, void* context) {
    // A null opener is refused before any scanning starts; context is not checked and goes into
    // the call record as given.
    if (opener == nullptr) {
        return E_INVALIDARG;
    }
    // The record lives on this function's stack and ForwardOpen gets its address, so it must stay
    // outside the lambda's scanner call and is gone once the function returns.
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
    // Pairs the caller's sink with its context, because ReadContent takes one function and one
    // pointer.
    zuattach::capi::SinkCall call{sink, context};
    return Guard([&] {
        return CZuMessageScanner().ReadContent(data, length, options, part,
                                               &zuattach::capi::ForwardContent, &call);
    });
}

zu_result ZU_CALL zu_make_local_name(const char* name, uint32_t number, char** local_name,
                                     size_t* length) {
    // ClearTextOut stands first in the condition so that it runs even when name is null.
    if (!zuattach::capi::ClearTextOut(local_name, length) || name == nullptr) {
        return E_INVALIDARG;
    }
    return Guard([&] {
        const zuattach::TextResult made = zuattach::MakeLocalName(name, number);
        return zuattach::capi::HandOut(made.result, made.text, local_name, length);
    });
}
