// The content callbacks of the C interface behind the scanner's: the scanner calls callbacks of
// the library's convention (__cdecl on Windows), the caller's are ZU_CALL (__stdcall), so the
// content goes through forwarders of the first kind that call the caller's of the second.
#ifndef ZUATTACH_CAPI_CONTENT_CALLS_H
#define ZUATTACH_CAPI_CONTENT_CALLS_H

#include "capi/handles.h"

namespace zuattach::capi {

// A caller's sink with its context: the context of ForwardContent.
struct SinkCall {
    zu_content_sink sink;
    void* context;
};

// A ZuContentSink that hands the piece to the SinkCall at `context`.
ZuLong ZUATTACH_CALL ForwardContent(void* context, const char* data, size_t length);

// A caller's opener with its context, and the sink it chose for the record being read: the
// context of ForwardOpen.
struct OpenerCall {
    zu_content_opener opener;
    void* context;
    SinkCall current;
};

// A ZuContentOpener that asks the OpenerCall at `context` and has the content of the record
// forwarded to the sink it chooses.
ZuLong ZUATTACH_CALL ForwardOpen(void* context, ZuULong index, const char* part,
                                 ZuContentSink* sink, void** sinkContext);

}  // namespace zuattach::capi

#endif  // ZUATTACH_CAPI_CONTENT_CALLS_H
