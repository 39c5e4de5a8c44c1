// A scanned message behind one handle: the list, and what the scanner's callbacks tell of the
// message, copied while it is read so that the caller may ask for it in any order afterwards.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "capi/handles.h"

namespace zuattach::capi {

struct Defect {
    std::string part;
    std::string name;
};

}  // namespace zuattach::capi

struct zu_message {
    CZuAttachmentInfoList m_list;
    std::vector<zuattach::capi::Defect> m_defects;
};

namespace zuattach::capi {
namespace {

// The callbacks run inside the scanner: memory that runs out there is a failure code, which
// stops the scan, not an exception thrown through it.
ZuLong ZUATTACH_CALL KeepDefect(void* context, const char* part, const char* defect) {
    try {
        static_cast<zu_message*>(context)->m_defects.push_back(Defect{part, defect});
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace
}  // namespace zuattach::capi

using zuattach::capi::Guard;

zu_result ZU_CALL zu_scan_message(const char* data, size_t length, uint32_t options,
                                  zu_message** message) {
    if (message == nullptr) {
        return E_INVALIDARG;
    }
    *message = nullptr;
    return Guard([&] {
        auto made = std::make_unique<zu_message>();
        const zu_result result = CZuMessageScanner().ScanWithDefects(
            data, length, options, &made->m_list, &zuattach::capi::KeepDefect, made.get());
        if (ZU_SUCCEEDED(result)) {
            *message = made.release();
        }
        return result;
    });
}

void ZU_CALL zu_message_free(zu_message* message) {
    delete message;
}

zu_result ZU_CALL zu_message_list(zu_message* message, zu_list** list) {
    if (message == nullptr || list == nullptr) {
        return E_INVALIDARG;
    }
    *list = zuattach::capi::HandleOf(&message->m_list);
    return S_OK;
}

zu_result ZU_CALL zu_message_defect_count(const zu_message* message, uint32_t* count) {
    if (message == nullptr || count == nullptr) {
        return E_INVALIDARG;
    }
    *count = static_cast<uint32_t>(message->m_defects.size());
    return S_OK;
}

zu_result ZU_CALL zu_message_defect(const zu_message* message, uint32_t index, const char** part,
                                    const char** name) {
    if (message == nullptr || index >= message->m_defects.size()) {
        return E_INVALIDARG;
    }
    const zuattach::capi::Defect& defect = message->m_defects[index];
    if (part != nullptr) {
        *part = defect.part.c_str();
    }
    if (name != nullptr) {
        *name = defect.name.c_str();
    }
    return S_OK;
}
