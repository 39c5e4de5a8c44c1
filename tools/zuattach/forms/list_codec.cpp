/*
 * Turns text in one of four forms into an attachment list and back. ReadList refuses empty input,
 * takes JSON through a ListModel, and checks the other forms for NUL bytes and size before a
 * library decoder sees them. WriteList goes the other way; when a library encoder fails, the
 * message comes from running the fault rules over the same list. A tag string is handed out only
 * after it has been read into a second list and compared. A Status is empty on success and
 * otherwise carries the failure.
 */
#include "forms/list_codec.h"

#include <zuattach/text.h>

#include <vector>

#include "base/byte_escape.h"
#include "encoders/encoder_ia_without_lookup.h"
#include "forms/json_form.h"
#include "forms/list_faults.h"

namespace zuattach::cli {
namespace {

// Starts with "; " because CheckTagStringReadsBack appends it to the end of its messages.
const char kTagStringLimits[] =
    "; a tag string cannot carry \">>\" in a value, \"::\" in an attachment id, line breaks "
    "or its markers";

// CreateListFromTagString works on a changeable buffer, so callers pass this copy and keep their
// own text whole for messages. The terminator is pushed by hand because a vector, unlike
// std::string, does not keep one.
std::vector<char> WritableCopy(const std::string& text) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return copy;
}

// Fails unless the library can take `text` as a NUL-terminated text with a 32-bit size.
Status CheckLibraryText(const std::string& text) {
    // A std::string can hold a NUL in its middle, where a reader of C strings would take the text
    // to end. The position reported counts from 0.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        return Fail(ExitStatus::kBadInput, "the input holds a NUL byte at byte " +
                                               std::to_string(nul) +
                                               ", which the library's texts cannot carry");
    }
    // The bound leaves room for the terminator: the longest text let through has 4294967294 bytes,
    // 4294967295 with its NUL. ReadIa and ReadMime rely on this check when they cast the size to
    // ZuULong.
    if (text.size() >= 0xFFFFFFFFu) {
        return Fail(ExitStatus::kBadInput, "the input is larger than the library's 32-bit sizes");
    }
    return std::nullopt;
}

// Searches the caller's text, not the buffer the library worked on, so the byte positions fit the
// input as the user gave it.
std::string ExplainTagBlockFailure(ZuLong result, const std::string& text) {
    const std::size_t begin = text.find("<<ZUBEGIN>>");
    if (result == TYPE_E_UNSUPFORMAT) {
        if (begin == std::string::npos) {
            return "the text has no tag block (no <<ZUBEGIN>>)";
        }
        return "the tag block at byte " + std::to_string(begin) + " has no <<ZUEND>>";
    }
    // The search for the line break starts at the block, so breaks in the text before it are
    // passed over. For "ab<<ZUBEGIN>>x" and a line feed, the block is at byte 2 and the break at
    // byte 14.
    if (result == ZU_E_TAGBLOCKLINEBREAK && begin != std::string::npos) {
        return "the tag block at byte " + std::to_string(begin) + " holds a line break at byte " +
               std::to_string(text.find_first_of("\r\n", begin)) + "; a tag block is one line";
    }
    return "cannot read the tag block";
}

Status ReadTags(const std::string& text, CZuAttachmentInfoList& list, std::string* rest) {
    std::vector<char> copy = WritableCopy(text);
    const ZuLong result = CreateListFromTagString(copy.data(), &list);
    if (result != S_OK) {
        return LibraryFail(ExitStatus::kBadInput, result, ExplainTagBlockFailure(result, text));
    }
    // The library cuts the block out of the buffer in place. Assigning from the pointer stops at
    // the first NUL, so stale bytes behind the shortened text are left out. On failure `rest`
    // stays as it was.
    if (rest != nullptr) {
        rest->assign(copy.data());
    }
    return std::nullopt;
}

Status ReadIa(const std::string& text, CZuAttachmentInfoList& list) {
    detail::EncoderIAWithoutLookup encoder;
    // Goes in as the length of the text and comes back as the number of bytes the block took up,
    // which the check for trailing text below depends on.
    auto size = static_cast<ZuULong>(text.size());
    const ZuLong result = encoder.Decode(&size, text.c_str(), &list);
    if (result != S_OK) {
        // CheckIaListBlock runs only after a failure, to find a reason the result code does not
        // give. If it finds nothing wrong with the block, the general message is used; the code
        // reported is the decoder's either way.
        std::size_t end = 0;
        std::string problem;
        if (CheckIaListBlock(text, end, problem)) {
            problem = "cannot read the length-prefixed block";
        } else {
            problem = "not a length-prefixed block: " + problem;
        }
        return LibraryFail(ExitStatus::kBadInput, result, problem);
    }
    // Blanks after the block are accepted, as WriteIa itself ends the text with a line feed.
    if (!OnlyBlanks(std::string_view(text).substr(size))) {
        return Fail(ExitStatus::kBadInput, "the length-prefixed block ends at byte " +
                                               std::to_string(size) + ", but more text follows");
    }
    return std::nullopt;
}

Status ReadMime(const std::string& text, CZuAttachmentInfoList& list) {
    CZuEncoderMIME encoder;
    auto size = static_cast<ZuULong>(text.size());
    const ZuLong result = encoder.Decode(&size, text.c_str(), &list);
    if (result != S_OK) {
        return MimeStepsFail(ExitStatus::kBadInput, result, "cannot read the MIME text",
                             "while reading the MIME text");
    }
    return std::nullopt;
}

Status ReadJsonList(const std::string& text, CZuAttachmentInfoList& list) {
    ListModel model;
    std::string problem;
    if (!ReadJson(text, model, problem)) {
        return Fail(ExitStatus::kBadInput, "bad JSON form: " + problem);
    }
    // Reached only when the whole text was read, since ReadJson leaves the model unspecified on
    // failure. Bad JSON therefore adds nothing to `list`.
    ModelToList(model, list);
    return std::nullopt;
}

Status WriteTags(CZuAttachmentInfoList& list, std::string& text) {
    TextResult tags = CreateTagStringFromList(list);
    const ZuLong result = tags.result;
    if (result != S_OK) {
        // Empty when the first fault found does not have the code of this failure; the general
        // message then stands in.
        const std::string what = ExplainListFailure(ListOperation::kTagString, list, result);
        return LibraryFail(ExitStatus::kBadInput, result,
                           what.empty() ? "cannot write the tag string" : what);
    }
    // A successful write is not enough: a value holding ">>" can be written but would end the
    // block early on reading. `text` is assigned only after this check, so it keeps its old
    // content on failure.
    if (Status failure = CheckTagStringReadsBack(list, tags.text)) {
        return failure;
    }
    text = std::move(tags.text) + '\n';
    return std::nullopt;
}

Status WriteIa(CZuAttachmentInfoList& list, std::string& text) {
    detail::EncoderIAWithoutLookup encoder;
    TextResult block = Encode(encoder, list);
    const ZuLong result = block.result;
    if (result != S_OK) {
        const std::string what = ExplainListFailure(ListOperation::kLengthPrefixed, list, result);
        return LibraryFail(ExitStatus::kBadInput, result,
                           what.empty() ? "cannot write the length-prefixed block" : what);
    }
    text = std::move(block.text) + '\n';
    return std::nullopt;
}

Status WriteMime(CZuAttachmentInfoList& list, std::string& text) {
    CZuEncoderMIME encoder;
    TextResult mime = Encode(encoder, list);
    const ZuLong result = mime.result;
    // Unlike the tag and length-prefixed forms, MIME is not a one-line text, so no line feed is
    // added.
    if (result == S_OK) {
        text = std::move(mime.text);
        return std::nullopt;
    }
    const std::string what = ExplainListFailure(ListOperation::kMime, list, result);
    return MimeStepsFail(ExitStatus::kBadInput, result,
                         what.empty() ? "cannot write the MIME text" : what,
                         "while writing the MIME text");
}

// Looks at `value` only when `result` is S_OK, because the pointer may still be null for an absent
// tag.
std::string TagOr(const char* value, ZuLong result) {
    return result == S_OK ? "'" + Printable(value) + "'" : std::string("none");
}

}  // namespace

Status ReadList(Form form, const std::string& text, CZuAttachmentInfoList& list,
                std::string* rest) {
    if (text.empty()) {
        return Fail(ExitStatus::kBadInput, "the input is empty");
    }
    // Must come before CheckLibraryText: JSON text goes to the tool's own reader, so the limits of
    // the library's texts do not apply to it as a whole.
    if (form == Form::kJson) {
        return ReadJsonList(text, list);
    }
    if (Status failure = CheckLibraryText(text)) {
        return failure;
    }
    switch (form) {
        case Form::kTags:
            return ReadTags(text, list, rest);
        case Form::kIa:
            return ReadIa(text, list);
        // kJson has returned above, which leaves kMime for this branch. A new form needs its own
        // case, or it would be read as MIME.
        default:
            return ReadMime(text, list);
    }
}

Status WriteList(Form form, CZuAttachmentInfoList& list, std::string& text) {
    switch (form) {
        case Form::kTags:
            return WriteTags(list, text);
        case Form::kIa:
            return WriteIa(list, text);
        case Form::kMime:
            return WriteMime(list, text);
        case Form::kJson: {
            ListModel model;
            ListToModel(list, model);
            text = WriteJson(model);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Compares the Message-ID first, then the id and display name of each attachment, then the counts,
// and reports the first difference. Other tags are not compared.
Status CheckTagStringReadsBack(CZuAttachmentInfoList& list, const std::string& tagString) {
    std::vector<char> copy = WritableCopy(tagString);
    CZuAttachmentInfoList back;
    const ZuLong result = CreateListFromTagString(copy.data(), &back);
    if (result != S_OK) {
        return Fail(ExitStatus::kBadInput, "the tag string would not read back (" +
                                               ResultText(result) + ")" + kTagStringLimits);
    }
    const char* wrote = nullptr;
    const char* read = nullptr;
    const ZuLong wroteId = list.GetReferenceID_Native(&wrote);
    const ZuLong readId = back.GetReferenceID_Native(&read);
    // The result codes are compared first, so the texts are looked at only when both lists have a
    // Message-ID. If both lack one with the same code, they count as equal.
    if (wroteId != readId || (wroteId == S_OK && std::string(wrote) != read)) {
        return Fail(ExitStatus::kBadInput, "the Message-ID " + TagOr(wrote, wroteId) +
                                               " would read back as " + TagOr(read, readId) +
                                               kTagStringLimits);
    }
    ZuULong count = 0;
    ZuULong readCount = 0;
    list.GetNumAttachmentItems(&count);
    back.GetNumAttachmentItems(&readCount);
    // Runs to the smaller count, so that a changed attachment is named before a mere difference in
    // number. With 3 written and 2 read back, attachments 0 and 1 are compared, and the check
    // after the loop reports 3 against 2.
    for (ZuULong i = 0; i < count && i < readCount; ++i) {
        CZuAttachmentInfo* original = nullptr;
        CZuAttachmentInfo* copyBack = nullptr;
        list.GetAttachment(i, &original);
        back.GetAttachment(i, &copyBack);
        // Absent tags read as empty; the writer has already insisted on them.
        const char* id = "";
        const char* name = "";
        const char* readName = "";
        // `read` still points at the Message-ID from above and must be cleared before it serves
        // for the attachment id.
        read = "";
        original->GetAttachmentID(&id);
        original->GetDisplayName(&name);
        copyBack->GetAttachmentID(&read);
        copyBack->GetDisplayName(&readName);
        if (std::string(id) != read || std::string(name) != readName) {
            return Fail(ExitStatus::kBadInput,
                        "attachment " + std::to_string(i) + " ('" + Printable(id) + "', '" +
                            Printable(name) + "') would read back as '" + Printable(read) + "', '" +
                            Printable(readName) + "'" + kTagStringLimits);
        }
    }
    if (count != readCount) {
        return Fail(ExitStatus::kBadInput, "the tag string of " + std::to_string(count) +
                                               " attachments would read back with " +
                                               std::to_string(readCount) + kTagStringLimits);
    }
    return std::nullopt;
}

void ListToModel(CZuAttachmentInfoList& list, ListModel& model) {
    model = ListModel{};
    const char* name = nullptr;
    const char* value = nullptr;
    // The list holds the position of the walk itself, so it has to be rewound here, and a caller
    // in the middle of its own walk loses its place. This is also why `list` cannot be const.
    list.ResetTagIterator();
    while (list.GetNextTag(&name, &value) == S_OK) {
        model.listTags.push_back(Tag{name, value});
    }
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    model.records.reserve(count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        Tags tags;
        record->ResetTagIterator();
        while (record->GetNextTag(&name, &value) == S_OK) {
            tags.push_back(Tag{name, value});
        }
        model.records.push_back(std::move(tags));
    }
}

// Adds to whatever `list` already holds, so callers pass an empty one to get an exact copy. Names
// and values go over as C strings and would end at a NUL, which the JSON reader refuses
// beforehand.
void ModelToList(const ListModel& model, CZuAttachmentInfoList& list) {
    for (const Tag& tag : model.listTags) {
        list.AddTag(tag.name.c_str(), tag.value.c_str());
    }
    for (const Tags& tags : model.records) {
        // A fresh record each time, so that no tags carry over from one attachment to the next.
        CZuAttachmentInfo record;
        for (const Tag& tag : tags) {
            record.AddTag(tag.name.c_str(), tag.value.c_str());
        }
        list.AddAttachment(record, nullptr);
    }
}

}  // namespace zuattach::cli
