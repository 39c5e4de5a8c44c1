#include <zuattach/message_scanner.h>

#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mimetypes/mime_info.h"
#include "scan/attachment_rules.h"
#include "scan/content_stream.h"
#include "scan/local_name.h"
#include "scan/message_walk.h"
#include "scan/part_report.h"
#include "scan/scan_defects.h"
#include "scan/scanned_list.h"
#include "scan/unique_names.h"
#include "util/utf8_text.h"

namespace zuattach::scan {
namespace {

// A bit outside this mask makes a call fail with E_INVALIDARG instead of being ignored.
constexpr ZuULong kKnownOptions =
    CZuMessageScanner::ZUMS_CONTENT_HASHES | CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;

constexpr std::string_view kGeneratedIdPrefix = "zu-part-";

// The extension Mimes.ini gives for `type`, or the shipped table without the file
// (mimetypes::ExtensionOfType), with its dot; ".bin" when it gives none.
std::string ExtensionOf(const std::string& type) {
    std::string extension = util::CleanValue(mimetypes::ExtensionOfType(type));
    if (extension.empty()) {
        return ".bin";
    }
    return extension[0] == '.' ? extension : "." + extension;
}

// Makes a record of every attachment the walk hands it, telling each part to the part sink and
// handing content on to the opener's sinks as it goes, when they are given.
class RecordMaker : public WalkVisitor {
  public:
    RecordMaker(bool hashes, ZuULong firstIndex, const ZuScanHandlers& handlers)
        : m_hashes(hashes), m_firstIndex(firstIndex), m_handlers(handlers) {}

    ScannedMessage& Scanned() { return m_message; }
    // The message once the walk is over; what only the walk needed goes first, so that it does
    // not stay beside the list the records go into.
    ScannedMessage& Finished() {
        m_contentIds.clear();
        return m_message;
    }
    ZuLong Result() const { return m_result; }

    void Message(const PartHeader& header) override {
        if (header.messageId.data() != nullptr) {
            m_message.messageId = util::CleanValue(FieldText(header.messageId));
        }
        if (header.subject.data() != nullptr) {
            m_message.subject = DecodedFieldValue(header.subject);
        }
    }

    // The walk asks this only after its own tests of the enclosed option and the depth, so true
    // adds no messages the caller did not ask for.
    bool WantsEnclosed(std::string_view) override { return true; }

    void Report(std::string_view path, Defect defect) override {
        FoundDefect found{std::string(path), defect};
        if (m_defectsSeen.insert(std::make_pair(found.part, defect)).second) {
            m_message.defects.push_back(std::move(found));
        }
    }

    bool Multipart(const WalkPart& part) override {
        if (m_handlers.partSink == nullptr) {
            return true;
        }
        const Disposition disposition = ReadDisposition(part);
        return Tell(m_report.Make(part, disposition, disposition.fileName, true, false, 0));
    }

    bool Part(const WalkPart& part) override {
        const Disposition disposition = ReadDisposition(part);
        const bool attachment = IsAttachment(part, disposition);
        if (!attachment && m_handlers.partSink == nullptr) {
            return true;
        }
        std::string displayName =
            attachment ? DisplayName(part, disposition) : disposition.fileName;
        // A part sink is told the size before the content, counted without decoding; not for an
        // attachment whose content is decoded after (its record has the size), which would be
        // read twice.
        Counted counted;
        if (m_handlers.partSink != nullptr) {
            const bool decoded = attachment && (m_hashes || m_handlers.opener != nullptr);
            if (!decoded) {
                counted.known = true;
                counted.size = mime::DecodedLength(
                    part.encoding, part.bodyBegin,
                    static_cast<std::size_t>(part.bodyEnd - part.bodyBegin), &counted.flaws);
            }
            m_report.Make(part, disposition, displayName, false, counted.known, counted.size);
            if (attachment) {
                m_report.SetRecord(NextIndex());
            }
            if (!Tell(m_report.Part())) {
                return false;
            }
        }
        if (!attachment) {
            return true;
        }
        ScannedRecord record;
        record.path = part.path;
        record.type = part.type;
        record.displayName = std::move(displayName);
        record.contentId = PartContentId(part);
        if (disposition.type == "attachment" || disposition.type == "inline") {
            record.disposition = disposition.type;
        }
        record.hasDate = disposition.hasDate;
        record.date = disposition.date;
        if (!Content(part, counted, record)) {
            return false;
        }
        m_message.records.push_back(std::move(record));
        UniqueContentId(m_message.records.back());
        return true;
    }

  private:
    // A size counted without decoding, with what the counting found.
    struct Counted {
        bool known = false;
        std::uint64_t size = 0;
        mime::DecodingFlaws flaws;
    };

    ZuULong NextIndex() const {
        return m_firstIndex + static_cast<ZuULong>(m_message.records.size());
    }

    bool Tell(const ZuScannedPart& part) {
        const ZuLong told = m_handlers.partSink(m_handlers.partContext, &part);
        if (ZU_FAILED(told)) {
            m_result = told;
            return false;
        }
        return true;
    }

    std::string DisplayName(const WalkPart& part, const Disposition& disposition) {
        if (!disposition.fileName.empty()) {
            return disposition.fileName;
        }
        if (EnclosesMessage(part.type)) {
            const std::string subject = EnclosedSubject(part);
            // A subject "Report" gives "Report.eml"; without one the name is "message.eml".
            return (subject.empty() ? std::string("message") : subject) + ".eml";
        }
        std::string type(part.type);
        // Many parts of one type cost a single lookup, and a type that ended up with ".bin" is
        // remembered as well.
        auto extension = m_extensions.find(type);
        if (extension == m_extensions.end()) {
            extension = m_extensions.emplace(type, ExtensionOf(type)).first;
        }
        // Path "2.1" with the extension ".pdf" gives "part-2.1.pdf".
        return "part-" + std::string(part.path) + extension->second;
    }

    // Keeps the part's own Content-ID unless it is missing, could be taken for one the scanner
    // makes, or an earlier record has it; then makes one from the path, which is unique.
    void UniqueContentId(ScannedRecord& record) {
        std::string& id = record.contentId;
        // The ids stay where they are in the deque, so the set holds views of them.
        if (id.empty() || id.compare(0, kGeneratedIdPrefix.size(), kGeneratedIdPrefix) == 0 ||
            !m_contentIds.insert(id).second) {
            // No view in the set points at this string: the first two tests skip the insert, and a
            // duplicate is not inserted. So it may be changed. The made id, such as "zu-part-2.1",
            // need not be entered, as a message's own id with that prefix is always replaced.
            id.assign(kGeneratedIdPrefix);
            id += record.path;
        }
    }

    // The size, and the hash and the sink's content when asked for; false when a sink, the
    // opener or the hash failed.
    bool Content(const WalkPart& part, Counted counted, ScannedRecord& record) {
        ZuContentSink sink = nullptr;
        void* sinkContext = nullptr;
        if (m_handlers.opener != nullptr) {
            const ZuLong opened = m_handlers.opener(m_handlers.openerContext, NextIndex(),
                                                    record.path.c_str(), &sink, &sinkContext);
            if (ZU_FAILED(opened)) {
                m_result = opened;
                return false;
            }
        }
        if (!m_hashes && sink == nullptr) {
            // Counted without decoding: base64 by counting its alphabet.
            if (!counted.known) {
                counted.size = mime::DecodedLength(
                    part.encoding, part.bodyBegin,
                    static_cast<std::size_t>(part.bodyEnd - part.bodyBegin), &counted.flaws);
            }
            record.size = counted.size;
            ReportFlaws(record.path, counted.flaws);
            return true;
        }
        ContentStream stream(m_hashes, sink, sinkContext, m_buffer);
        if (!stream.Decode(part) || (m_hashes && !stream.FinishHash(record.hash))) {
            m_result = stream.Result();
            return false;
        }
        record.size = stream.Count();
        ReportFlaws(record.path, stream.Flaws());
        return true;
    }

    void ReportFlaws(const std::string& path, const mime::DecodingFlaws& flaws) {
        if (flaws.junk) {
            Report(path, Defect::kBase64Junk);
        }
        if (flaws.dataAfterPad) {
            Report(path, Defect::kDataAfterPad);
        }
    }

    const bool m_hashes;
    const ZuULong m_firstIndex;
    const ZuScanHandlers& m_handlers;
    PartReport m_report;
    ScannedMessage m_message;
    // Ordered, as the values come from the message: crafted ones cannot flood these as they could
    // a hash table.
    std::set<std::string_view> m_contentIds;
    std::set<std::pair<std::string, Defect>> m_defectsSeen;
    ContentBuffer m_buffer;
    // The extensions looked up in Mimes.ini during this scan, by type.
    std::map<std::string, std::string> m_extensions;
    ZuLong m_result = S_OK;
};

// Finds the attachment of one path and hands its content to a sink.
class ContentFinder : public WalkVisitor {
  public:
    ContentFinder(std::string_view path, ZuContentSink sink, void* context)
        : m_path(path), m_sink(sink), m_context(context) {}

    ZuLong Result() const { return m_result; }

    void Message(const PartHeader&) override {}

    // Only the message around the part looked for.
    bool WantsEnclosed(std::string_view path) override {
        // For "2.1.3" this accepts "2" and "2.1", but not "2.1.3" itself. The test for '.' keeps
        // "2" from matching "21.1", and the size test keeps the index in range.
        return m_path.size() > path.size() && m_path.compare(0, path.size(), path) == 0 &&
               m_path[path.size()] == '.';
    }

    void Report(std::string_view, Defect) override {}

    bool Part(const WalkPart& part) override {
        if (part.path != m_path) {
            return true;
        }
        if (IsAttachment(part, ReadDisposition(part))) {
            ContentBuffer buffer;
            ContentStream stream(false, m_sink, m_context, buffer);
            stream.Decode(part);
            m_result = stream.Result();
        }
        return false;  // the path is found, whatever it is
    }

  private:
    std::string_view m_path;
    ZuContentSink m_sink;
    void* m_context;
    ZuLong m_result = TYPE_E_ELEMENTNOTFOUND;
};

// Hands each defect to the sink; a failure code of the sink, or S_OK.
ZuLong HandDefects(const std::vector<FoundDefect>& defects, ZuDefectSink sink, void* context) {
    for (const FoundDefect& found : defects) {
        const ZuLong result = sink(context, found.part.c_str(), DefectName(found.defect));
        if (ZU_FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

ZuLong ScanInto(const char* data, std::size_t length, ZuULong options, CZuAttachmentInfoList* list,
                const ZuScanHandlers& handlers) {
    if (list == nullptr || (data == nullptr && length > 0) || (options & ~kKnownOptions) != 0) {
        return E_INVALIDARG;
    }
    try {
        ZuULong count = 0;
        list->GetNumAttachmentItems(&count);
        RecordMaker maker((options & CZuMessageScanner::ZUMS_CONTENT_HASHES) != 0, count, handlers);
        if (!WalkMessage(data, length, (options & CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES) != 0,
                         maker)) {
            return maker.Result();
        }
        if (handlers.defectSink != nullptr) {
            const ZuLong handed =
                HandDefects(maker.Scanned().defects, handlers.defectSink, handlers.defectContext);
            if (ZU_FAILED(handed)) {
                return handed;
            }
        }
        AppendToList(maker.Finished(), *list);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

}  // namespace
}  // namespace zuattach::scan

CZuMessageScanner::CZuMessageScanner() = default;
CZuMessageScanner::CZuMessageScanner(const CZuMessageScanner&) = default;
CZuMessageScanner& CZuMessageScanner::operator=(const CZuMessageScanner&) = default;
CZuMessageScanner::~CZuMessageScanner() = default;

ZuLong CZuMessageScanner::Scan(const char* data, size_t length, ZuULong options,
                               CZuAttachmentInfoList* list) const {
    return zuattach::scan::ScanInto(data, length, options, list, ZuScanHandlers{});
}

ZuLong CZuMessageScanner::ScanWithContent(const char* data, size_t length, ZuULong options,
                                          CZuAttachmentInfoList* list, ZuContentOpener opener,
                                          void* context) const {
    if (opener == nullptr) {
        return E_INVALIDARG;
    }
    ZuScanHandlers handlers{};
    handlers.opener = opener;
    handlers.openerContext = context;
    return zuattach::scan::ScanInto(data, length, options, list, handlers);
}

ZuLong CZuMessageScanner::ScanWithHandlers(const char* data, size_t length, ZuULong options,
                                           CZuAttachmentInfoList* list,
                                           const ZuScanHandlers* handlers) const {
    if (handlers == nullptr) {
        return E_INVALIDARG;
    }
    return zuattach::scan::ScanInto(data, length, options, list, *handlers);
}

ZuLong CZuMessageScanner::WalkParts(const char* data, size_t length, ZuULong options,
                                    ZuPartSink sink, void* context) const {
    if (sink == nullptr) {
        return E_INVALIDARG;
    }
    ZuScanHandlers handlers{};
    handlers.partSink = sink;
    handlers.partContext = context;
    if ((options & ~zuattach::scan::kKnownOptions) != 0) {
        return E_INVALIDARG;
    }
    try {
        // The parts have no hashes: the content need not be decoded.
        CZuAttachmentInfoList records;
        return zuattach::scan::ScanInto(
            data, length, options & ~CZuMessageScanner::ZUMS_CONTENT_HASHES, &records, handlers);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

ZuLong CZuMessageScanner::ScanWithDefects(const char* data, size_t length, ZuULong options,
                                          CZuAttachmentInfoList* list, ZuDefectSink sink,
                                          void* context) const {
    if (sink == nullptr) {
        return E_INVALIDARG;
    }
    ZuScanHandlers handlers{};
    handlers.defectSink = sink;
    handlers.defectContext = context;
    return zuattach::scan::ScanInto(data, length, options, list, handlers);
}

ZuLong CZuMessageScanner::ReadContent(const char* data, size_t length, ZuULong options,
                                      const char* part, ZuContentSink sink, void* context) const {
    // ZUMS_CONTENT_HASHES is accepted but changes nothing here. ZUMS_ENCLOSED_MESSAGES must be set
    // to reach a part inside an enclosed message.
    if (part == nullptr || sink == nullptr || (data == nullptr && length > 0) ||
        (options & ~zuattach::scan::kKnownOptions) != 0) {
        return E_INVALIDARG;
    }
    try {
        zuattach::scan::ContentFinder finder(part, sink, context);
        // The return value is not used: the finder stops the walk on success too, so only its
        // Result() tells the outcome.
        zuattach::scan::WalkMessage(
            data, length, (options & CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES) != 0, finder);
        return finder.Result();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

ZuLong CZuMessageScanner::MakeLocalName(const char* name, ZuULong number, ZuULong* size,
                                        char* buffer) const {
    // A null buffer is allowed with *size 0, which is how a caller asks for the size needed.
    if (name == nullptr || size == nullptr || (buffer == nullptr && *size > 0)) {
        return E_INVALIDARG;
    }
    try {
        std::string local = zuattach::scan::MakeLocalName(name);
        // Numbers 0 and 1 leave the name as it is.
        if (number >= 2) {
            local = zuattach::scan::NumberedName(local, number, zuattach::scan::kMaxLocalNameBytes);
        }
        // The capacity is saved before *size is overwritten with the size needed, terminator
        // included. For "a.txt" that is 6: a caller with 5 bytes gets TYPE_E_BUFFERTOOSMALL, finds
        // 6 in *size, and its buffer is untouched.
        const auto capacity = *size;
        *size = static_cast<ZuULong>(local.size() + 1);
        if (capacity < *size) {
            return TYPE_E_BUFFERTOOSMALL;
        }
        std::memcpy(buffer, local.c_str(), local.size() + 1);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
