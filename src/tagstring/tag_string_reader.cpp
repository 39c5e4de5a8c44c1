#include <cstring>
#include <string>
#include <string_view>

#include <zuattach/tag_string.h>

#include "tagstring/tag_block.h"

namespace {

constexpr std::string_view kIdSeparator("::");
constexpr std::string_view kUidPrefix("UID:");

bool HasLineBreak(std::string_view content) {
    return content.find_first_of("\r\n") != std::string_view::npos;
}

// Stores one entry's inner text in `list`: an attachment entry appends a record, a UID entry
// sets the list's "Message-ID", any other entry is ignored. `record` is the caller's scratch
// record; both of its tags are set anew for every entry, so it holds nothing else.
ZuLong StoreEntry(std::string_view inner, CZuAttachmentInfo& record, std::string& scratch,
                  CZuAttachmentInfoList& list) {
    const std::size_t separator = inner.find(kIdSeparator);
    if (separator != std::string_view::npos) {
        scratch.assign(inner.substr(0, separator));
        ZuLong result = record.SetAttachmentID(scratch.c_str());
        if (ZU_FAILED(result)) {
            return result;
        }
        scratch.assign(inner.substr(separator + kIdSeparator.size()));
        result = record.SetDisplayName(scratch.c_str());
        if (ZU_FAILED(result)) {
            return result;
        }
        return list.AddAttachment(record, nullptr);
    }
    const std::size_t uid = inner.find(kUidPrefix);
    if (uid != std::string_view::npos) {
        scratch.assign(inner.substr(0, uid));
        scratch.append(inner.substr(uid + kUidPrefix.size()));
        return list.SetReferenceID_Native(scratch.c_str());
    }
    return S_OK;
}

}  // namespace

ZuLong ZUATTACH_CALL CreateListFromTagString(char* text, CZuAttachmentInfoList* list) {
    if (text == nullptr || list == nullptr) {
        return E_INVALIDARG;
    }
    const std::string_view whole(text);
    zuattach::detail::TagBlockBounds bounds;
    if (!zuattach::detail::FindTagBlock(whole, bounds)) {
        return TYPE_E_UNSUPFORMAT;
    }
    const std::string_view content =
        whole.substr(bounds.contentStart, bounds.contentEnd - bounds.contentStart);
    if (HasLineBreak(content)) {
        return ZU_E_TAGBLOCKLINEBREAK;
    }

    CZuAttachmentInfo record;
    std::string scratch;
    std::size_t position = 0;
    std::string_view inner;
    while (zuattach::detail::NextTagEntry(content, position, inner)) {
        const ZuLong result = StoreEntry(inner, record, scratch, *list);
        if (ZU_FAILED(result)) {
            return result;
        }
    }

    // The rest of the text, its NUL included, moves to where the block started.
    std::memmove(text + bounds.start, text + bounds.end, whole.size() - bounds.end + 1);
    return S_OK;
}
