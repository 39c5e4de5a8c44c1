/*
 * Hands out pointers to the library's own constant marker arrays, which callers must not free; a
 * null argument gives E_INVALIDARG.
 */
#include <zuattach/tag_string.h>

#include "tagstring/tag_markers.h"

ZuLong ZUATTACH_CALL GetBeginningMarker(const char** marker) {
    if (marker == nullptr) {
        return E_INVALIDARG;
    }
    *marker = zuattach::detail::kBeginMarker;
    return S_OK;
}

ZuLong ZUATTACH_CALL GetEndingMarker(const char** marker) {
    if (marker == nullptr) {
        return E_INVALIDARG;
    }
    *marker = zuattach::detail::kEndMarker;
    return S_OK;
}
