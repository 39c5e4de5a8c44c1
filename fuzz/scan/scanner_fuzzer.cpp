// The message scanner on any bytes: the first byte chooses the options (bit 0 hashes, bit 1
// enclosed messages), the rest is the message. The scan succeeds; the list passes the MIME
// encoder's validation and comes back equal from the MIME list Encode and Decode, and from the
// length-prefixed Encode and Decode when it fits that form (999 records and tags, values of at
// most 999 bytes), which the defects tag never stops; every value is valid UTF-8 without
// control bytes or white space at its ends, every local name keeps the local name rules; the
// defects tag names the defects ScanWithDefects hands over, each once, cut short only past its
// bound; the content handed over in one pass, and by each record's path, has the size and
// hash the record gives; and the part walk, alone and in the one pass with every handler, tells
// each record's part once, in order, with its path, type and size, every text valid UTF-8.
#include <zuattach/text.h>
#include <zuattach/zuattach.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "encoders/encoder_ia_without_lookup.h"
#include "platform/sha256.h"
#include "scan/scanned_value_rules.h"
#include "support/list_support.h"

namespace {

using zuattach::test::BrokenLocalNameRule;
using zuattach::test::BrokenValueRule;
using zuattach::test::MapOf;
using zuattach::test::RecordMapsOf;
using zuattach::test::TagMap;
using zuattach::test::TagsOf;

// Aborts, naming the invariant's line, when it does not hold.
void Require(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "invariant at line %d does not hold\n", line);
        std::abort();
    }
}

void RequireRoundTrip(CZuAttachmentInfoList& list) {
    CZuEncoderMIME mime;
    Require(mime.ValidateAttachmentList(&list) == S_OK);
    const zuattach::TextResult encoded = zuattach::Encode(mime, list);
    Require(encoded.result == S_OK);
    CZuAttachmentInfoList decoded;
    ZuULong size = static_cast<ZuULong>(encoded.text.size());
    Require(mime.Decode(&size, encoded.text.c_str(), &decoded) == S_OK);
    TagMap tags = MapOf(TagsOf(decoded));
    tags.erase("MIME-Version");
    tags.erase("Content-Type");
    Require(tags == MapOf(TagsOf(list)));
    Require(RecordMapsOf(decoded) == RecordMapsOf(list));
}

bool Fits(const TagMap& tags) {
    if (tags.size() > 999) {
        return false;
    }
    for (const auto& tag : tags) {
        if (tag.first.size() > 999 || tag.second.size() > 999) {
            return false;
        }
    }
    return true;
}

void RequireLengthPrefixedRoundTrip(CZuAttachmentInfoList& list) {
    const TagMap tags = MapOf(TagsOf(list));
    const std::vector<TagMap> records = RecordMapsOf(list);
    bool fits = records.size() <= 999 && Fits(tags);
    for (const TagMap& record : records) {
        fits = fits && Fits(record);
    }
    zuattach::detail::EncoderIAWithoutLookup ia;
    const zuattach::TextResult block = zuattach::Encode(ia, list);
    Require(block.result == (fits ? S_OK : TYPE_E_UNSUPFORMAT));
    if (!fits) {
        return;
    }
    CZuAttachmentInfoList decoded;
    ZuULong size = static_cast<ZuULong>(block.text.size());
    Require(ia.Decode(&size, block.text.c_str(), &decoded) == S_OK);
    Require(MapOf(TagsOf(decoded)) == tags);
    Require(RecordMapsOf(decoded) == records);
}

using Defects = std::vector<std::string>;  // "name@part", or "name" for the message

ZuLong ZUATTACH_CALL AddDefect(void* context, const char* part, const char* defect) {
    std::string entry = defect;
    if (*part != '\0') {
        entry = entry + "@" + part;
    }
    static_cast<Defects*>(context)->push_back(entry);
    return S_OK;
}

bool IsDefectName(const std::string& name) {
    static const char* const kNames[] = {"truncated",
                                         "missing-close-delimiter",
                                         "no-parts",
                                         "boundary-reused",
                                         "missing-blank-line",
                                         "header-continuation-first",
                                         "content-type-repaired",
                                         "invalid-utf8-header",
                                         "nul-byte",
                                         "base64-junk",
                                         "data-after-pad",
                                         "depth-limit",
                                         "not-walked"};
    for (const char* known : kNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// The list's defects tag against the pairs: each once, the tag within its bound, and cut short
// ("+N more" for the rest) only when they would not fit.
void RequireDefectsTag(const TagMap& tags, const Defects& defects) {
    const auto found = tags.find("X-ZU-Defects");
    Require((found != tags.end()) == !defects.empty());
    std::string joined;
    for (std::size_t i = 0; i < defects.size(); ++i) {
        const std::string& entry = defects[i];
        Require(IsDefectName(entry.substr(0, entry.find('@'))));
        for (std::size_t j = 0; j < i; ++j) {
            Require(defects[j] != entry);
        }
        joined += (i > 0 ? "," : "") + entry;
    }
    if (defects.empty()) {
        return;
    }
    const std::string& tag = found->second;
    Require(tag.size() <= 999);
    if (joined.size() <= 999) {
        Require(tag == joined);
        return;
    }
    const std::size_t rest = tag.rfind('+');
    Require(rest != std::string::npos && (rest == 0 || tag[rest - 1] == ','));
    const std::string kept = rest == 0 ? std::string() : tag.substr(0, rest - 1);
    const std::size_t keptCount =
        kept.empty() ? 0 : static_cast<std::size_t>(std::count(kept.begin(), kept.end(), ',')) + 1;
    Require(joined.compare(0, kept.size(), kept) == 0);
    Require(tag.substr(rest) == "+" + std::to_string(defects.size() - keptCount) + " more");
}

// The content of every record as the one-pass form hands it over.
struct Contents {
    std::vector<std::string> bytes;
};

ZuLong ZUATTACH_CALL Append(void* context, const char* data, size_t length) {
    Require(length > 0);
    static_cast<std::string*>(context)->append(data, length);
    return S_OK;
}

ZuLong ZUATTACH_CALL Open(void* context, ZuULong index, const char*, ZuContentSink* sink,
                          void** sinkContext) {
    Contents& contents = *static_cast<Contents*>(context);
    Require(index == contents.bytes.size());
    contents.bytes.emplace_back();
    *sink = Append;
    *sinkContext = &contents.bytes.back();
    return S_OK;
}

// What the part walk tells, checked as it comes.
struct Parts {
    std::vector<std::string> told;  // "path type size" of each attachment, by record
    std::size_t count = 0;
    std::string subject;  // of the message's own entity
    std::string messageId;
    bool decoding = false;  // the content of attachments is decoded after they are told
};

ZuLong ZUATTACH_CALL TellPart(void* context, const ZuScannedPart* part) {
    Parts& parts = *static_cast<Parts*>(context);
    ++parts.count;
    for (const char* text : {part->path, part->type, part->charset, part->disposition, part->name,
                             part->transferEncoding, part->subject, part->messageId}) {
        Require(text != nullptr && BrokenValueRule(text).empty());
    }
    for (ZuULong i = 0; i < part->parameterCount; ++i) {
        Require(*part->parameterNames[i] != '\0' &&
                BrokenValueRule(part->parameterNames[i]).empty());
        Require(BrokenValueRule(part->parameterValues[i]).empty());
    }
    const bool multipart = (part->flags & ZUSP_MULTIPART) != 0;
    // Only an attachment decoded after it is told (the one pass with an opener) lacks its size.
    Require(!multipart || (part->flags & ZUSP_HAS_SIZE) == 0);
    Require(multipart || (part->flags & ZUSP_HAS_SIZE) != 0 ||
            (parts.decoding && (part->flags & ZUSP_ATTACHMENT) != 0));
    Require(((part->flags & ZUSP_MESSAGE_ENTITY) != 0) == (parts.count == 1) || part->depth > 0);
    if (parts.count == 1) {
        parts.subject = part->subject;
        parts.messageId = part->messageId;
    }
    Require(part->depth <= 2 * 65);
    if ((part->flags & ZUSP_ATTACHMENT) != 0) {
        Require(!multipart && part->record == parts.told.size());
        parts.told.push_back(std::string(part->path) + " " + part->type);
        if ((part->flags & ZUSP_HAS_SIZE) != 0) {
            parts.told.back() +=
                " " + std::to_string(std::min<unsigned long long>(part->size, 2147483647));
        }
    }
    return S_OK;
}

std::string Sha256Hex(const std::string& bytes) {
    zuattach::platform::Sha256 hasher;
    zuattach::platform::Sha256::Digest digest;
    Require(hasher.Update(bytes.data(), bytes.size()) && hasher.Finish(digest));
    return zuattach::platform::Sha256Hex(digest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const ZuULong options = data[0] & 3u;
    const char* message = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    const CZuMessageScanner scanner;

    CZuAttachmentInfoList list;
    Require(scanner.Scan(message, length, options, &list) == S_OK);
    RequireRoundTrip(list);
    RequireLengthPrefixedRoundTrip(list);
    Defects defects;
    CZuAttachmentInfoList withDefects;
    Require(scanner.ScanWithDefects(message, length, options, &withDefects, AddDefect, &defects) ==
            S_OK);
    Require(MapOf(TagsOf(withDefects)) == MapOf(TagsOf(list)));
    RequireDefectsTag(MapOf(TagsOf(list)), defects);
    for (const auto& tag : TagsOf(list)) {
        Require(BrokenValueRule(tag.second).empty());
    }
    const std::vector<TagMap> records = RecordMapsOf(list);
    for (const TagMap& record : records) {
        for (const auto& tag : record) {
            Require(BrokenValueRule(tag.second).empty());
        }
        Require(BrokenLocalNameRule(record.at("X-ZU-Local-Name")).empty());
    }

    Contents contents;
    contents.bytes.reserve(records.size());
    CZuAttachmentInfoList again;
    Require(scanner.ScanWithContent(message, length, options, &again, Open, &contents) == S_OK);
    Require(RecordMapsOf(again) == records);
    Require(contents.bytes.size() == records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TagMap& record = records[i];
        Require(record.at("X-ZU-Content-Size") == std::to_string(contents.bytes[i].size()));
        if ((options & CZuMessageScanner::ZUMS_CONTENT_HASHES) != 0) {
            Require(record.at("CONTENTHASH") == Sha256Hex(contents.bytes[i]));
        }
        std::string alone;
        Require(scanner.ReadContent(message, length, options, record.at("X-ZU-Part").c_str(),
                                    Append, &alone) == S_OK);
        Require(alone == contents.bytes[i]);
    }

    Parts walked;
    Require(scanner.WalkParts(message, length, options, TellPart, &walked) == S_OK);
    Require(walked.told.size() == records.size());
    const TagMap listTags = MapOf(TagsOf(list));
    const auto subject = listTags.find("Subject");
    Require(walked.subject == (subject == listTags.end() ? std::string() : subject->second));
    const auto id = listTags.find("Message-ID");
    Require(walked.messageId == (id == listTags.end() ? std::string() : id->second));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TagMap& record = records[i];
        Require(walked.told[i] == record.at("X-ZU-Part") + " " + record.at("Content-Type") + " " +
                                      record.at("X-ZU-Content-Size"));
    }
    Parts inPass;
    inPass.decoding = true;
    Contents passed;
    passed.bytes.reserve(records.size());
    Defects passDefects;
    ZuScanHandlers handlers{};
    handlers.opener = Open;
    handlers.openerContext = &passed;
    handlers.defectSink = AddDefect;
    handlers.defectContext = &passDefects;
    handlers.partSink = TellPart;
    handlers.partContext = &inPass;
    CZuAttachmentInfoList handled;
    Require(scanner.ScanWithHandlers(message, length, options, &handled, &handlers) == S_OK);
    Require(RecordMapsOf(handled) == records);
    Require(passDefects == defects);
    Require(inPass.count == walked.count && inPass.told.size() == walked.told.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TagMap& record = records[i];
        Require(inPass.told[i] == record.at("X-ZU-Part") + " " + record.at("Content-Type"));
    }
    Require(passed.bytes == contents.bytes);
    return 0;
}
