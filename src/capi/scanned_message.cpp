// A scanned message behind one handle: the list, and what the scanner's callbacks tell of the
// message (its defects and its parts), copied while it is read so that the caller may ask for
// it in any order afterwards.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "capi/content_calls.h"

// The C flags are the scanner's, which has two more of its own: whether a size and a date are
// there, which the accessors answer instead.
static_assert(ZU_PART_MULTIPART == ZUSP_MULTIPART && ZU_PART_ATTACHMENT == ZUSP_ATTACHMENT &&
                  ZU_PART_IN_RELATED == ZUSP_IN_RELATED &&
                  ZU_PART_IN_ALTERNATIVE == ZUSP_IN_ALTERNATIVE &&
                  ZU_PART_MESSAGE_ENTITY == ZUSP_MESSAGE_ENTITY,
              "the part flags of the C interface are the scanner's");

// Plain data, so that the handle's type shows nothing but its fields.
struct zu_part {
    std::string m_path;
    uint32_t m_depth;
    std::string m_type;
    std::vector<std::pair<std::string, std::string>> m_parameters;
    std::string m_charset;
    std::string m_disposition;
    std::string m_name;
    std::string m_transferEncoding;
    uint32_t m_flags;  // ZUSP_FLAGS
    uint64_t m_size;
    uint32_t m_record;
    uint32_t m_date;
};

namespace zuattach::capi {

struct Defect {
    std::string part;
    std::string name;
};

}  // namespace zuattach::capi

struct zu_message {
    CZuAttachmentInfoList m_list;
    std::vector<zuattach::capi::Defect> m_defects;
    std::vector<zu_part> m_parts;
};

namespace zuattach::capi {
namespace {

constexpr uint32_t kPartFlags = ZU_PART_MULTIPART | ZU_PART_ATTACHMENT | ZU_PART_IN_RELATED |
                                ZU_PART_IN_ALTERNATIVE | ZU_PART_MESSAGE_ENTITY;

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

zu_part Copy(const ZuScannedPart& part) {
    zu_part copy{part.path,    part.depth,       part.type,   {},
                 part.charset, part.disposition, part.name,   part.transferEncoding,
                 part.flags,   part.size,        part.record, part.date};
    copy.m_parameters.reserve(part.parameterCount);
    for (ZuULong i = 0; i < part.parameterCount; ++i) {
        copy.m_parameters.emplace_back(part.parameterNames[i], part.parameterValues[i]);
    }
    return copy;
}

ZuLong ZUATTACH_CALL KeepPart(void* context, const ZuScannedPart* part) {
    try {
        static_cast<zu_message*>(context)->m_parts.push_back(Copy(*part));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The scan tells an attachment whose content it decodes after telling it (a content opener)
// without its size, which its record has: the part gets it from there, so that its parts are
// the same with and without the content.
void SizesFromRecords(zu_message& message) {
    for (zu_part& part : message.m_parts) {
        if ((part.m_flags & ZUSP_ATTACHMENT) == 0 || (part.m_flags & ZUSP_HAS_SIZE) != 0) {
            continue;
        }
        CZuAttachmentInfo* record = nullptr;
        const char* size = nullptr;
        if (message.m_list.GetAttachment(part.m_record, &record) == S_OK &&
            record->GetTag("X-ZU-Content-Size", &size) == S_OK) {
            part.m_size = std::strtoull(size, nullptr, 10);
            part.m_flags |= ZUSP_HAS_SIZE;
        }
    }
}

// Scans into a new message, with the content to `opener` when there is one.
zu_result ScanMessage(const char* data, std::size_t length, uint32_t options, OpenerCall* opener,
                      zu_message** message) {
    if (message == nullptr) {
        return E_INVALIDARG;
    }
    *message = nullptr;
    return Guard([&] {
        auto made = std::make_unique<zu_message>();
        ZuScanHandlers handlers{};
        if (opener != nullptr) {
            handlers.opener = &ForwardOpen;
            handlers.openerContext = opener;
        }
        handlers.defectSink = &KeepDefect;
        handlers.defectContext = made.get();
        handlers.partSink = &KeepPart;
        handlers.partContext = made.get();
        const zu_result result =
            CZuMessageScanner().ScanWithHandlers(data, length, options, &made->m_list, &handlers);
        if (ZU_SUCCEEDED(result)) {
            SizesFromRecords(*made);
            *message = made.release();
        }
        return result;
    });
}

// Sets `*out` to the text `member` of `part`.
zu_result TextOf(const zu_part* part, const std::string zu_part::*member, const char** out) {
    if (part == nullptr || out == nullptr) {
        return E_INVALIDARG;
    }
    *out = (part->*member).c_str();
    return S_OK;
}

// Sets `*out` to the number `member` of `part` when the part has it (`has`), else to 0 with
// TYPE_E_ELEMENTNOTFOUND.
template <typename Number, typename Value>
zu_result NumberOf(const zu_part* part, Number* out, bool (*has)(const zu_part&),
                   Value zu_part::*member) {
    if (part == nullptr || out == nullptr) {
        return E_INVALIDARG;
    }
    if (!has(*part)) {
        *out = 0;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *out = part->*member;
    return S_OK;
}

bool HasSize(const zu_part& part) {
    return (part.m_flags & ZUSP_HAS_SIZE) != 0;
}
bool HasRecord(const zu_part& part) {
    return (part.m_flags & ZUSP_ATTACHMENT) != 0;
}
bool HasDate(const zu_part& part) {
    return (part.m_flags & ZUSP_HAS_DATE) != 0;
}

}  // namespace
}  // namespace zuattach::capi

using zuattach::capi::NumberOf;
using zuattach::capi::TextOf;

zu_result ZU_CALL zu_scan_message(const char* data, size_t length, uint32_t options,
                                  zu_message** message) {
    return zuattach::capi::ScanMessage(data, length, options, nullptr, message);
}

zu_result ZU_CALL zu_scan_message_with_content(const char* data, size_t length, uint32_t options,
                                               zu_content_opener opener, void* context,
                                               zu_message** message) {
    if (opener == nullptr) {
        if (message != nullptr) {
            *message = nullptr;
        }
        return E_INVALIDARG;
    }
    zuattach::capi::OpenerCall call{opener, context, {nullptr, nullptr}};
    return zuattach::capi::ScanMessage(data, length, options, &call, message);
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

zu_result ZU_CALL zu_message_part_count(const zu_message* message, uint32_t* count) {
    if (message == nullptr || count == nullptr) {
        return E_INVALIDARG;
    }
    *count = static_cast<uint32_t>(message->m_parts.size());
    return S_OK;
}

zu_result ZU_CALL zu_message_part(const zu_message* message, uint32_t index, const zu_part** part) {
    if (message == nullptr || part == nullptr || index >= message->m_parts.size()) {
        return E_INVALIDARG;
    }
    *part = &message->m_parts[index];
    return S_OK;
}

zu_result ZU_CALL zu_part_path(const zu_part* part, const char** path) {
    return TextOf(part, &zu_part::m_path, path);
}

zu_result ZU_CALL zu_part_depth(const zu_part* part, uint32_t* depth) {
    if (part == nullptr || depth == nullptr) {
        return E_INVALIDARG;
    }
    *depth = part->m_depth;
    return S_OK;
}

zu_result ZU_CALL zu_part_type(const zu_part* part, const char** type) {
    return TextOf(part, &zu_part::m_type, type);
}

zu_result ZU_CALL zu_part_parameter_count(const zu_part* part, uint32_t* count) {
    if (part == nullptr || count == nullptr) {
        return E_INVALIDARG;
    }
    *count = static_cast<uint32_t>(part->m_parameters.size());
    return S_OK;
}

zu_result ZU_CALL zu_part_parameter(const zu_part* part, uint32_t index, const char** name,
                                    const char** value) {
    if (part == nullptr || index >= part->m_parameters.size()) {
        return E_INVALIDARG;
    }
    if (name != nullptr) {
        *name = part->m_parameters[index].first.c_str();
    }
    if (value != nullptr) {
        *value = part->m_parameters[index].second.c_str();
    }
    return S_OK;
}

zu_result ZU_CALL zu_part_charset(const zu_part* part, const char** charset) {
    return TextOf(part, &zu_part::m_charset, charset);
}

zu_result ZU_CALL zu_part_disposition(const zu_part* part, const char** disposition) {
    return TextOf(part, &zu_part::m_disposition, disposition);
}

zu_result ZU_CALL zu_part_name(const zu_part* part, const char** name) {
    return TextOf(part, &zu_part::m_name, name);
}

zu_result ZU_CALL zu_part_transfer_encoding(const zu_part* part, const char** encoding) {
    return TextOf(part, &zu_part::m_transferEncoding, encoding);
}

zu_result ZU_CALL zu_part_flags(const zu_part* part, uint32_t* flags) {
    if (part == nullptr || flags == nullptr) {
        return E_INVALIDARG;
    }
    *flags = part->m_flags & zuattach::capi::kPartFlags;
    return S_OK;
}

zu_result ZU_CALL zu_part_size(const zu_part* part, uint64_t* size) {
    return NumberOf(part, size, &zuattach::capi::HasSize, &zu_part::m_size);
}

zu_result ZU_CALL zu_part_record(const zu_part* part, uint32_t* index) {
    return NumberOf(part, index, &zuattach::capi::HasRecord, &zu_part::m_record);
}

zu_result ZU_CALL zu_part_date(const zu_part* part, uint32_t* date) {
    return NumberOf(part, date, &zuattach::capi::HasDate, &zu_part::m_date);
}
