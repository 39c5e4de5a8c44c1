/*
 * Finds words for a list that an encoder refused, since the library gives a bare result code. One
 * search collects the validation faults with their codes; the others stop at the first fault and
 * return an empty string when they find none. Most rules are checked directly on counts, lengths
 * and tags. Where only the MIME encoder can tell, it is run on small trial lists until one tag is
 * left to blame. The searches move the tag iterators of the list and its records.
 */
#include "list_faults.h"

#include <cstring>
#include <map>

#include "byte_escape.h"
#include "encoders/length_prefixed.h"
#include "mime/field_rules.h"

namespace zuattach::cli {
namespace {

std::string Quoted(const char* value) {
    return "'" + Printable(value) + "'";
}

// The index counts from 0, as GetAttachment does.
std::string Attachment(ZuULong index) {
    return "attachment " + std::to_string(index);
}

// Calls `visit(owner, name, value)` for every list tag and every tag of every record; the
// owner is "the list" or "attachment N".
template <typename Visit>
void ForEachTag(CZuAttachmentInfoList& list, Visit visit) {
    const char* name = nullptr;
    const char* value = nullptr;
    // The iterator belongs to the list, so `visit` must not walk the tags of the same list or
    // record, which would upset this loop. The walk cannot be stopped early; visitors that want
    // the first fault ignore the later calls.
    list.ResetTagIterator();
    while (list.GetNextTag(&name, &value) == S_OK) {
        visit(std::string("the list"), name, value);
    }
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        record->ResetTagIterator();
        while (record->GetNextTag(&name, &value) == S_OK) {
            visit(Attachment(i), name, value);
        }
    }
}

// Whether the MIME Encode refuses the list (ZU_E_INVALIDDATA), which it does before it
// writes or sizes anything: a buffer of one byte tells.
bool MimeEncodeRefuses(CZuAttachmentInfoList& list) {
    CZuEncoderMIME encoder;
    char buffer[1] = {'\0'};
    ZuULong size = sizeof buffer;
    // An acceptable list gives some other result here, be it for want of room or for a missing id.
    // Those count as not refused, which lets the trial lists below do without ids and names.
    return encoder.Encode(&list, &size, buffer) == ZU_E_INVALIDDATA;
}

// Whether the MIME Encode refuses the list tags of `list` with `record` as the one record.
bool MimeEncodeRefusesWith(CZuAttachmentInfoList& list, const CZuAttachmentInfo& record) {
    CZuAttachmentInfoList trial;
    const char* name = nullptr;
    const char* value = nullptr;
    // Moves the iterator of `list`, so this must not be called from inside a walk over the list's
    // own tags. A walk over a record's tags is not disturbed.
    list.ResetTagIterator();
    while (list.GetNextTag(&name, &value) == S_OK) {
        trial.AddTag(name, value);
    }
    trial.AddAttachment(record, nullptr);
    return MimeEncodeRefuses(trial);
}

}  // namespace

std::vector<ListFault> FindValidationFaults(CZuAttachmentInfoList& list) {
    // The two tags every record needs, in the order the library checks them, and what a
    // repeat of each is.
    struct Needed {
        // The getter as a member pointer lets one loop handle both tags.
        ZuLong (CZuAttachmentInfo::*get)(const char**);
        const char* tagName;
        ZuLong repeated;
        const char* sharedAs;
        std::map<std::string, ZuULong> seen;  // ordered: crafted names cannot flood it
    };
    Needed needed[] = {
        {&CZuAttachmentInfo::GetAttachmentID,
         "Content-ID",
         TYPE_E_DUPLICATEID,
         "attachment id",
         {}},
        {&CZuAttachmentInfo::GetDisplayName,
         "Content-Description",
         TYPE_E_NAMECONFLICT,
         "display name",
         {}},
    };
    std::vector<ListFault> faults;
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        const char* values[2] = {nullptr, nullptr};
        // The first pass notes what is missing and the second what is repeated, so the missing
        // tags of a record come before its repeats in the result.
        for (std::size_t k = 0; k < 2; ++k) {
            if ((record->*needed[k].get)(&values[k]) != S_OK || *values[k] == '\0') {
                // A pointer that is still null means the tag is absent; otherwise it is there with
                // an empty value.
                faults.push_back({TYPE_E_UNSUPFORMAT,
                                  Attachment(i) +
                                      (values[k] == nullptr ? " has no " : " has an empty ") +
                                      needed[k].tagName});
                // Takes the value out of the second pass. Without this, two records with empty
                // names would also be reported as sharing a name.
                values[k] = nullptr;
            }
        }
        for (std::size_t k = 0; k < 2; ++k) {
            if (values[k] == nullptr) {
                continue;
            }
            // emplace keeps the first index, so each repeat is reported against the first holder:
            // with the same id in attachments 0, 2 and 5, the faults name 0 and 2, then 0 and 5.
            const auto seen = needed[k].seen.emplace(values[k], i);
            if (!seen.second) {
                faults.push_back(
                    {needed[k].repeated, "attachments " + std::to_string(seen.first->second) +
                                             " and " + std::to_string(i) + " share the " +
                                             needed[k].sharedAs + " " + Printable(values[k])});
            }
        }
    }
    return faults;
}

// Checks the number of attachments, then the numbers of tags, then the lengths. The 999 in the
// messages is plain text and must be kept in step with FitsNumberField.
std::string FindIaLimitFault(CZuAttachmentInfoList& list) {
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    if (!detail::FitsNumberField(count)) {
        return "the list has " + std::to_string(count) +
               " attachments; the length-prefixed form holds at most 999";
    }
    ZuULong tags = 0;
    list.GetNumTags(&tags);
    if (!detail::FitsNumberField(tags)) {
        return "the list has " + std::to_string(tags) +
               " list tags; the length-prefixed form holds at most 999";
    }
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        record->GetNumTags(&tags);
        if (!detail::FitsNumberField(tags)) {
            return Attachment(i) + " has " + std::to_string(tags) +
                   " tags; the length-prefixed form holds at most 999";
        }
    }
    std::string fault;
    ForEachTag(list, [&](const std::string& owner, const char* name, const char* value) {
        if (!fault.empty()) {
            return;
        }
        // Lengths count bytes, not characters: 500 letters of two bytes each make 1000 and do not
        // fit.
        const std::size_t nameLength = std::strlen(name);
        const std::size_t valueLength = std::strlen(value);
        if (!detail::FitsNumberField(nameLength)) {
            fault = owner + " has a tag name of " + std::to_string(nameLength) + " bytes";
        } else if (!detail::FitsNumberField(valueLength)) {
            fault = owner + " has a value of " + std::to_string(valueLength) + " bytes in " +
                    Printable(name);
        }
        if (!fault.empty()) {
            fault += "; the length-prefixed form holds at most 999";
        }
    });
    return fault;
}

// Works in two stages: first each tag by itself against the header field rules, then trial runs of
// the encoder for faults that lie in how tags act together.
std::string FindMimeHeaderFault(CZuAttachmentInfoList& list) {
    std::string fault;
    ForEachTag(list, [&](const std::string& owner, const char* name, const char* value) {
        if (!fault.empty()) {
            return;
        }
        const std::string what =
            "the value of " + Printable(name) + " in " + owner + " (" + Quoted(value) + ")";
        // The length functions return a negative number for a text that cannot be a field name or
        // body.
        if (mime::FieldNameLength(name) < 0) {
            fault = owner + " has the tag name " + Quoted(name) +
                    ", which is no MIME header field name";
        } else if (mime::BeginsWithWhiteSpace(value)) {
            fault = what + " begins with white space, which a MIME header field would lose";
        } else if (mime::FieldBodyLength(value) < 0) {
            fault = what +
                    " holds a line break or control byte, which a MIME header field cannot "
                    "carry";
        }
    });
    // Ends here with the fault found, or with an empty string if the encoder does not refuse the
    // list after all.
    if (!fault.empty() || !MimeEncodeRefuses(list)) {
        return fault;
    }
    // Every tag can be a field, so the encoder refuses the list as a whole: a list tag that
    // it cannot read on its own, or parts that its boundary cannot delimit.
    const char* name = nullptr;
    const char* value = nullptr;
    list.ResetTagIterator();
    while (list.GetNextTag(&name, &value) == S_OK) {
        // With one tag and no attachments in the list, a refusal can only be due to that tag.
        CZuAttachmentInfoList alone;
        alone.AddTag(name, value);
        if (MimeEncodeRefuses(alone)) {
            return "the list's " + Printable(name) + " " + Quoted(value) +
                   " cannot be read as a media type: it has an unclosed quote or comment, or "
                   "an empty or repeated boundary";
        }
    }
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        // A record is tried together with the list tags, since these give the boundary. Records
        // that pass are skipped, which saves trying their tags one by one.
        if (!MimeEncodeRefusesWith(list, *record)) {
            continue;
        }
        record->ResetTagIterator();
        while (record->GetNextTag(&name, &value) == S_OK) {
            CZuAttachmentInfo tag;
            tag.AddTag(name, value);
            // The record is cut down to a single tag, so the first refusal shows which line is at
            // fault.
            if (MimeEncodeRefusesWith(list, tag)) {
                return "the line of " + Printable(name) + " in " + Attachment(i) +
                       " reads as a delimiter of the boundary that the list's Content-Type "
                       "gives, which would end the part there";
            }
        }
    }
    // Still empty: no single tag could be blamed, and the caller falls back on its general
    // message.
    return fault;
}

// Looks only at whether the tags are present, so an empty value passes, unlike in
// FindValidationFaults. Values that the tag syntax would break are left to
// CheckTagStringReadsBack.
std::string FindTagStringFault(CZuAttachmentInfoList& list) {
    const char* value = nullptr;
    if (list.GetReferenceID_Native(&value) != S_OK) {
        return "the list has no Message-ID, which the tag string needs";
    }
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        if (record->GetAttachmentID(&value) != S_OK) {
            return Attachment(i) + " has no Content-ID, which the tag string needs";
        }
        if (record->GetDisplayName(&value) != S_OK) {
            return Attachment(i) + " has no Content-Description, which the tag string needs";
        }
    }
    return std::string();
}

}  // namespace zuattach::cli
