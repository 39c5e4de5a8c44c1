#include "encoders/mime_composition.h"

#include <cstddef>
#include <string_view>

#include <zuattach/list_faults.h>
#include <zuattach/zu_result.h>

#include "encoders/encoder_validation.h"
#include "mime/field_rules.h"
#include "mime/mime_text.h"
#include "mime/multipart.h"

namespace zuattach::detail {
namespace {

using dw::DwHeaders;
using dw::DwMessage;

// A tag read as a header field: its lengths, or the kind of fault that keeps it from being one
// (0 when there is none).
struct TagField {
    ZuLong fault = 0;
    std::size_t nameLength = 0;
    std::size_t valueLength = 0;
};

TagField ReadTagField(const char* name, const char* value) {
    TagField field;
    const std::ptrdiff_t nameLength = mime::FieldNameLength(name);
    if (nameLength < 0) {
        field.fault = ZU_FAULT_NOT_FIELD_NAME;
        return field;
    }
    const std::ptrdiff_t valueLength = mime::FieldBodyLength(value);
    if (valueLength < 0) {
        field.fault = mime::BeginsWithWhiteSpace(value) ? ZU_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE
                                                        : ZU_FAULT_NOT_FIELD_BODY;
        return field;
    }
    field.nameLength = static_cast<std::size_t>(nameLength);
    field.valueLength = static_cast<std::size_t>(valueLength);
    return field;
}

bool ReportTag(ZuLong kind, ZuLong index, const char* name, const char* value,
               const FaultSink& sink) {
    return sink.Report({ZU_E_INVALIDDATA, kind, index, kNoOtherRecord, name, value, 0});
}

void AddField(DwHeaders& headers, const char* name, const char* value, const TagField& field) {
    headers.AddField(std::string_view(name, field.nameLength),
                     std::string_view(value, field.valueLength));
}

// Walks the tags of `tagged` from the first: each that cannot be a header field is reported for
// the record `index` (or the list) and left out, each other one is handed to
// `take(name, value, field)`, which says whether the walk goes on. Whether it reached the end.
template <typename Tagged, typename Take>
bool ForEachFieldTag(Tagged& tagged, ZuLong index, const FaultSink& sink, Take take) {
    tagged.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (ZU_SUCCEEDED(tagged.GetNextTag(&name, &value))) {
        const TagField field = ReadTagField(name, value);
        const bool goesOn = field.fault != 0 ? ReportTag(field.fault, index, name, value, sink)
                                             : take(name, value, field);
        if (!goesOn) {
            return false;
        }
    }
    return true;
}

// Each field of the parts, the record's tags that became fields, checked against the caller's
// boundary. The part of a record has its index, and fields have a NUL after their text.
bool VisitDelimiterLines(DwMessage& message, const dw::DwString& boundary, const FaultSink& sink) {
    dw::DwBody& body = message.Body();
    for (std::size_t part = 0; part < body.NumBodyParts(); ++part) {
        const DwHeaders& fields = body.BodyPartAt(part).Headers();
        for (std::size_t i = 0; i < fields.NumFields(); ++i) {
            const std::string_view name = fields.FieldAt(i).FieldNameStr();
            const std::string_view value = fields.FieldAt(i).FieldBodyStr();
            if (mime::FieldLineDelimits(name, value, boundary) &&
                !ReportTag(ZU_FAULT_DELIMITER_LINE, static_cast<ZuLong>(part), name.data(),
                           value.data(), sink)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool ComposeRecord(CZuAttachmentInfo& record, ZuLong index, DwHeaders& headers,
                   const FaultSink& sink) {
    return ForEachFieldTag(record, index, sink,
                           [&](const char* name, const char* value, const TagField& field) {
                               AddField(headers, name, value, field);
                               return true;
                           });
}

bool ComposeList(CZuAttachmentInfoList& list, DwMessage& message, const FaultSink& sink) {
    DwHeaders& headers = message.Headers();
    if (!headers.HasMimeVersion()) {
        headers.MimeVersion().FromString("1.0");
    }
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    const bool hasRecords = count > 0;
    if (hasRecords) {
        dw::DwMediaType& type = headers.ContentType();
        type.SetType(dw::kTypeMultipart);
        type.SetSubtype(dw::kSubtypeMixed);
    }

    const bool tagsGoOn = ForEachFieldTag(
        list, kTheList, sink, [&](const char* name, const char* value, const TagField& field) {
            // Any spelling of these names is that field, so the text never holds two.
            if (mime::EqualsNoCase(name, field.nameLength, "content-type")) {
                dw::DwMediaType type(value);
                type.Parse();
                // A type whose reading is in doubt, or that would take in a boundary added to
                // it, is refused like a tag that cannot be a field.
                if (!type.IsReadable()) {
                    return ReportTag(ZU_FAULT_UNREADABLE_MEDIA_TYPE, kTheList, name, value, sink);
                }
                // The records need a multipart body; a single-part type cannot carry them.
                if (!hasRecords || type.IsMultipart()) {
                    headers.ContentType() = type;
                }
            } else if (mime::EqualsNoCase(name, field.nameLength, "mime-version")) {
                headers.MimeVersion().FromString(value);
            } else {
                AddField(headers, name, value, field);
            }
            return true;
        });
    if (!tagsGoOn) {
        return false;
    }
    if (!hasRecords) {
        return true;
    }

    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    for (ZuLong index = 0; ZU_SUCCEEDED(list.GetNextAttachment(&record)); ++index) {
        if (!ComposeRecord(*record, index, message.Body().AddBodyPart().Headers(), sink)) {
            return false;
        }
    }
    // A boundary of the caller's is used as written; a generated one is made to fit.
    const dw::DwString boundary = headers.ContentType().Boundary();
    return boundary.empty() || VisitDelimiterLines(message, boundary, sink);
}

bool VisitMimeFaults(CZuAttachmentInfoList& list, const FaultSink& sink) {
    dw::DwMessage message;
    // The Encode validates once it has written the text.
    return ComposeList(list, message, sink) && VisitValidationFaults(list, sink);
}

}  // namespace zuattach::detail

ZuLong ZUATTACH_CALL ZuMimeFaults(CZuAttachmentInfoList* list, ZuListFaultSink sink,
                                  void* context) {
    return zuattach::detail::RunListRules(list, sink, context, zuattach::detail::VisitMimeFaults);
}
