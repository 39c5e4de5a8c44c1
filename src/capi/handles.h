// What every function of the C interface shares: the handles as the classes they stand for,
// the guard that keeps exceptions inside, and text handed out to the caller.
#ifndef ZUATTACH_CAPI_HANDLES_H
#define ZUATTACH_CAPI_HANDLES_H

#include <zuattach/zuattach.h>
#include <zuattach/zuattach_c.h>

#include <cstddef>
#include <new>
#include <string>

// An encoder of either form behind one handle. The abstract encoder has no virtual
// destructor, so the handle keeps the object of its own class and frees it as that.
struct zu_encoder;

namespace zuattach::capi {

// The handles of the data model are the objects' own addresses: a record handed out by a list
// is the record inside it.
inline CZuTagList* Of(zu_tag_list* list) {
    return reinterpret_cast<CZuTagList*>(list);
}
inline const CZuTagList* Of(const zu_tag_list* list) {
    return reinterpret_cast<const CZuTagList*>(list);
}
inline CZuAttachmentInfo* Of(zu_record* record) {
    return reinterpret_cast<CZuAttachmentInfo*>(record);
}
inline const CZuAttachmentInfo* Of(const zu_record* record) {
    return reinterpret_cast<const CZuAttachmentInfo*>(record);
}
inline CZuAttachmentInfoList* Of(zu_list* list) {
    return reinterpret_cast<CZuAttachmentInfoList*>(list);
}
inline const CZuAttachmentInfoList* Of(const zu_list* list) {
    return reinterpret_cast<const CZuAttachmentInfoList*>(list);
}
inline zu_tag_list* HandleOf(CZuTagList* list) {
    return reinterpret_cast<zu_tag_list*>(list);
}
inline zu_record* HandleOf(CZuAttachmentInfo* record) {
    return reinterpret_cast<zu_record*>(record);
}
inline zu_list* HandleOf(CZuAttachmentInfoList* list) {
    return reinterpret_cast<zu_list*>(list);
}

// Runs `body`, which returns a result code, so that no exception leaves the interface: memory
// that runs out is E_OUTOFMEMORY, and the operations throw nothing else.
template <typename Body>
zu_result Guard(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// Empties the out pointers of a function that hands out text, so that a failure leaves no
// stale pointer; true when `text` is there to write to (`length` may be null).
bool ClearTextOut(char** text, std::size_t* length);

// Hands `source` out as `*text` (malloc'ed, NUL-terminated, released by zu_free) and its
// length as `*length` when `result` is a success; returns `result`, or E_OUTOFMEMORY.
zu_result HandOut(zu_result result, const std::string& source, char** text, std::size_t* length);

// Whether the library's 32-bit sizes can take `length` bytes and a NUL.
inline bool FitsLibrarySize(std::size_t length) {
    return length < 0xFFFFFFFFu;
}

}  // namespace zuattach::capi

#endif  // ZUATTACH_CAPI_HANDLES_H
