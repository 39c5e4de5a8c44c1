/*
 * Turns one entity of the walk into a ZuScannedPart, a flat struct of C strings, arrays and flags.
 * Make copies or decodes each text into a member string, then points the struct at those members,
 * so the pointers hold until the next Make on the same object. SetRecord runs after Make, which
 * clears the flags and the record.
 */
#include "scan/part_report.h"

#include <algorithm>

#include "mime/date_time.h"
#include "scan/part_header.h"
#include "util/ascii_case.h"
#include "util/utf8_text.h"

namespace zuattach::scan {

const ZuScannedPart& PartReport::Make(const WalkPart& part, const Disposition& disposition,
                                      const std::string& name, bool multipart, bool hasSize,
                                      std::uint64_t size) {
    m_path.assign(part.path);
    m_type.assign(part.type);
    m_disposition = util::CleanValue(disposition.type);
    m_name = name;
    m_encoding.clear();
    if (part.header.contentTransferEncoding.data() != nullptr) {
        m_encoding =
            util::LowerAsciiCopy(util::CleanValue(FieldText(part.header.contentTransferEncoding)));
    }
    // Each name once, without the sections and stars of RFC 2231, in the order it first stands.
    m_names.clear();
    m_values.clear();
    for (const mime::ParameterSpan& span : part.typeParameters.Spans()) {
        std::string_view written = part.typeParameters.NameOf(span);
        // Both "name*0*" and "name*1" are cut to "name"; the first adds the entry and the second
        // is skipped as a duplicate.
        written = written.substr(0, written.find('*'));
        std::string lower = util::CleanValue(util::LowerAsciiCopy(written));
        if (lower.empty() || std::find(m_names.begin(), m_names.end(), lower) != m_names.end()) {
            continue;
        }
        // The value is read before `lower` is moved from on the next line.
        m_values.push_back(ParameterText(part.typeParameters, lower));
        m_names.push_back(std::move(lower));
    }
    m_charset.clear();
    m_namePointers.clear();
    m_valuePointers.clear();
    // Pointers are taken only once both vectors are complete: a push_back that reallocates moves
    // the strings, and a short string's characters may move with it.
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        m_namePointers.push_back(m_names[i].c_str());
        m_valuePointers.push_back(m_values[i].c_str());
        if (m_names[i] == "charset") {
            m_charset = util::LowerAsciiCopy(m_values[i]);
        }
    }

    // Drops the previous part's size and date, which are set below only under a condition.
    m_part = ZuScannedPart{};
    m_part.path = m_path.c_str();
    m_part.depth = static_cast<ZuULong>(part.depth);
    m_part.type = m_type.c_str();
    m_part.parameterNames = m_namePointers.data();
    m_part.parameterValues = m_valuePointers.data();
    m_part.parameterCount = static_cast<ZuULong>(m_names.size());
    m_part.charset = m_charset.c_str();
    m_part.disposition = m_disposition.c_str();
    m_part.name = m_name.c_str();
    m_part.transferEncoding = m_encoding.c_str();
    ZuULong flags = 0;
    if (multipart) {
        flags |= ZUSP_MULTIPART;
    }
    if (hasSize) {
        flags |= ZUSP_HAS_SIZE;
        m_part.size = size;
    }
    if (part.inRelated) {
        flags |= ZUSP_IN_RELATED;
    }
    if (part.inAlternative) {
        flags |= ZUSP_IN_ALTERNATIVE;
    }
    m_subject.clear();
    m_messageId.clear();
    // For other entities subject and message id stay empty strings, never null, even if the part's
    // header has such fields.
    if (part.messageEntity) {
        flags |= ZUSP_MESSAGE_ENTITY;
        if (part.header.subject.data() != nullptr) {
            m_subject = DecodedFieldValue(part.header.subject);
        }
        if (part.header.messageId.data() != nullptr) {
            m_messageId = util::CleanValue(FieldText(part.header.messageId));
        }
        // A missing or unreadable date leaves 0 without ZUSP_HAS_DATE, so the flag tells it from a
        // real 0.
        std::uint32_t date = 0;
        if (part.header.date.data() != nullptr &&
            mime::ReadDateTime(FieldText(part.header.date), date)) {
            flags |= ZUSP_HAS_DATE;
            m_part.date = static_cast<ZuULong>(date);
        }
    }
    m_part.subject = m_subject.c_str();
    m_part.messageId = m_messageId.c_str();
    m_part.flags = flags;
    m_part.record = 0;
    return m_part;
}

// Changes m_part in place, so the reference Make returned shows the mark too.
void PartReport::SetRecord(ZuULong index) {
    m_part.flags |= ZUSP_ATTACHMENT;
    m_part.record = index;
}

}  // namespace zuattach::scan
