/*
 * Passes the scanner's content on to the caller's callbacks: ForwardOpen stores the sink that the
 * opener chose, and ForwardContent then calls it for each piece.
 */
#include "capi/content_calls.h"

namespace zuattach::capi {

ZuLong ZUATTACH_CALL ForwardContent(void* context, const char* data, size_t length) {
    const auto* call = static_cast<const SinkCall*>(context);
    return call->sink(call->context, data, length);
}

ZuLong ZUATTACH_CALL ForwardOpen(void* context, ZuULong index, const char* part,
                                 ZuContentSink* sink, void** sinkContext) {
    auto* call = static_cast<OpenerCall*>(context);
    zu_content_sink chosen = nullptr;
    void* chosenContext = nullptr;
    const zu_result result = call->opener(call->context, index, part, &chosen, &chosenContext);
    if (ZU_SUCCEEDED(result) && chosen != nullptr) {
        // The scanner is given this member's address, so the OpenerCall must outlive the reading,
        // and the next chosen sink replaces this one.
        call->current = SinkCall{chosen, chosenContext};
        *sink = &ForwardContent;
        *sinkContext = &call->current;
    }
    return result;
}

}  // namespace zuattach::capi
