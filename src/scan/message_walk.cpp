#include "scan/message_walk.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mime/mime_text.h"
#include "mime/multipart.h"
#include "scan/part_type.h"

namespace zuattach::scan {
namespace {

using mime::DelimiterKind;

// An open multipart.
struct Frame {
    std::string boundary;
    // Its own path, for its defects.
    std::string path;
    // What the paths of its parts start with.
    std::string childPrefix;
    // The parts opened so far.
    unsigned parts = 0;
    unsigned depth = 0;
    bool alternative = false;
    bool related = false;
    bool digest = false;
};

// A delimiter line found, of the open multipart `frame`.
struct Delimiter {
    const char* line = nullptr;
    const char* next = nullptr;
    std::size_t frame = 0;
    DelimiterKind kind = DelimiterKind::kNone;
};

// A text the walk reads: the message, or a message enclosed in a part of it.
struct Region {
    const char* begin;
    const char* end;
    // The end is the end of a text, its last line break still in it (not a body's end that
    // left the line break before a delimiter out).
    bool rawEnd;
    // The end is where a text ends (the message's, or a decoded copy's): a multipart still
    // open there was cut short, not ended by something else.
    bool textEnd;
    // The multiparts opened in this region are frames[frameBase...].
    std::size_t frameBase;
    // The decoded body, for an enclosed message in a transfer encoding.
    std::unique_ptr<char[]> decoded;
    std::size_t decodedSize = 0;
    // In the region around: the delimiter line that ended the enclosing part, if one did.
    bool resumeFound = false;
    Delimiter resume;
};

// The entity the walk reads next.
struct Entity {
    const char* begin;
    // A message's own entity: its path is prefix + "1" unless it is a multipart.
    bool messageRoot;
    std::string path;  // or, for a message's own entity, the prefix of its parts
    unsigned depth;
    bool inAlternative;
    bool inRelated;
    bool inDigest;
};

// Decoded bytes go into a buffer that has room for all of them.
class BufferSink : public mime::ByteSink {
  public:
    BufferSink(char* out, std::size_t capacity) : m_out(out), m_left(capacity) {}
    bool Write(const char* data, std::size_t size) override {
        const std::size_t n = size < m_left ? size : m_left;
        std::memcpy(m_out, data, n);
        m_out += n;
        m_left -= n;
        return true;
    }

  private:
    char* m_out;
    std::size_t m_left;
};

class Walker : public DelimiterTest {
  public:
    Walker(const char* data, std::size_t length, bool enclosed, WalkVisitor& visitor)
        : m_decodedBudget(static_cast<std::uint64_t>(length) * kDecodedCopiesPerByte),
          m_enclosed(enclosed),
          m_visitor(visitor) {
        m_regions.emplace_back();
        Region& root = m_regions.back();
        root.begin = data;
        root.end = data + length;
        root.rawEnd = true;
        root.textEnd = true;
        root.frameBase = 0;
    }

    bool Run();

    bool IsDelimiterLine(const char* lineBegin) const override {
        Delimiter found;
        return MatchLine(mime::LineAt(lineBegin, Current().end), found);
    }

  private:
    Region& Current() { return m_regions.back(); }
    const Region& Current() const { return m_regions.back(); }
    bool HasFrames() const { return m_frames.size() > Current().frameBase; }

    // Whether `line` is a delimiter line of a multipart open in the current region.
    bool MatchLine(const mime::Line& line, Delimiter& found) const;
    bool FindDelimiter(const char* from, Delimiter& found) const;
    const char* BodyEnd(const char* bodyBegin, bool found, const Delimiter& delimiter) const;
    // Reads the entity; false when the visitor stopped. Sets where the walk goes on.
    bool ReadEntity(const Entity& entity, bool& found, Delimiter& delimiter);
    // Opens the multipart of `boundary`, unless it is not split (it has none, or stands at the
    // depth bound).
    void OpenMultipart(const Entity& entity, const std::string& path, const std::string& type,
                       const mime::FieldParameters& parameters);
    // False when the decoded copy of the enclosed message would not fit the bytes left.
    bool EnterEnclosed(const WalkPart& part, const char* bodyEnd, bool found,
                       const Delimiter& delimiter);
    // Ends the open multiparts frames[from...], which no close delimiter of their own ended:
    // `textEnded` when the text ended inside them.
    void EndFrames(std::size_t from, bool textEnded);
    void Report(std::string_view part, Defect defect);

    const std::uint64_t m_decodedBudget;
    const bool m_enclosed;
    WalkVisitor& m_visitor;
    std::vector<Frame> m_frames;
    std::vector<Region> m_regions;
    // The bytes of the decoded enclosed messages alive.
    std::uint64_t m_decodedBytes = 0;
    // The entity to read next, when m_hasEntity.
    bool m_hasEntity = false;
    Entity m_entity;
    // The path of the entity read last, where a text that ends is cut.
    std::string m_lastEntity;
};

void Walker::Report(std::string_view part, Defect defect) {
    m_visitor.Report(part, defect);
}

void Walker::EndFrames(std::size_t from, bool textEnded) {
    bool inPart = false;
    for (std::size_t k = m_frames.size(); k-- > from;) {
        const Frame& frame = m_frames[k];
        if (frame.parts == 0) {
            Report(frame.path, Defect::kNoParts);
        } else if (!textEnded) {
            Report(frame.path, Defect::kMissingCloseDelimiter);
        }
        inPart = inPart || frame.parts > 0;
    }
    if (textEnded && inPart) {
        Report(m_lastEntity, Defect::kTruncated);
    }
    m_frames.resize(from);
}

bool Walker::MatchLine(const mime::Line& line, Delimiter& found) const {
    for (std::size_t k = m_frames.size(); k-- > Current().frameBase;) {
        const DelimiterKind kind =
            mime::DelimiterLineKind(line.begin, line.end, m_frames[k].boundary);
        if (kind != DelimiterKind::kNone) {
            found.line = line.begin;
            found.next = line.next;
            found.frame = k;
            found.kind = kind;
            return true;
        }
    }
    return false;
}

bool Walker::FindDelimiter(const char* from, Delimiter& found) const {
    if (!HasFrames()) {
        return false;
    }
    const char* const end = Current().end;
    // `from` starts a line. A delimiter line starts with "--": the '-' bytes are found with
    // memchr, which passes over base64 (no '-' in its alphabet) at memory speed.
    const char* p = from;
    while (p < end) {
        const void* dash = std::memchr(p, '-', static_cast<std::size_t>(end - p));
        if (dash == nullptr) {
            return false;
        }
        const char* h = static_cast<const char*>(dash);
        if ((h == from || h[-1] == '\n') && end - h >= 2 && h[1] == '-') {
            const mime::Line line = mime::LineAt(h, end);
            if (MatchLine(line, found)) {
                return true;
            }
            p = line.next;
        } else {
            p = h + 1;
        }
    }
    return false;
}

const char* Walker::BodyEnd(const char* bodyBegin, bool found, const Delimiter& delimiter) const {
    if (found) {
        return mime::EndBeforeLineBreak(delimiter.line, bodyBegin);
    }
    const Region& region = Current();
    if (region.rawEnd && HasFrames()) {
        // The last part of a multipart cut short: its last line break is not its own.
        return mime::EndBeforeLineBreak(region.end, bodyBegin);
    }
    return region.end;
}

bool Walker::ReadEntity(const Entity& entity, bool& found, Delimiter& delimiter) {
    const Region& region = Current();
    PartHeader header;
    ReadPartHeader(entity.begin, region.end, HasFrames() ? this : nullptr, header);
    if (entity.messageRoot && m_regions.size() == 1) {
        m_visitor.Message(header);
    }
    mime::FieldParameters parameters;
    const PartType partType = ReadPartType(
        header.contentType, entity.inDigest ? "message/rfc822" : "text/plain", parameters);
    const std::string& type = partType.type;

    const bool multipart = type.compare(0, 10, "multipart/") == 0;
    std::string path = entity.path;
    if (entity.messageRoot && !multipart) {
        path += '1';
    }
    // The header of a message's own entity is the message's: the empty path, or that of the
    // part that encloses it; so is its multipart.
    std::string headerPath = entity.path;
    if (entity.messageRoot && !headerPath.empty()) {
        headerPath.pop_back();  // the '.' after the enclosing part's path
    }
    const std::string& ownPath = multipart ? headerPath : path;
    m_lastEntity = ownPath;
    if (header.firstLineIndented) {
        Report(headerPath, Defect::kHeaderContinuationFirst);
    }
    if (header.ending == mime::HeaderEnd::kOtherLine) {
        Report(headerPath, Defect::kMissingBlankLine);
    }
    if (header.nulByte) {
        Report(headerPath, Defect::kNulByte);
    }
    if (header.invalidUtf8) {
        Report(headerPath, Defect::kInvalidUtf8Header);
    }
    if (partType.repaired) {
        Report(headerPath, Defect::kContentTypeRepaired);
    }
    const mime::TransferEncoding encoding =
        header.contentTransferEncoding.data() != nullptr
            ? mime::ParseTransferEncoding(FieldText(header.contentTransferEncoding))
            : mime::TransferEncoding::kSevenBit;
    if (multipart) {
        const WalkPart part{ownPath,
                            entity.depth,
                            header,
                            parameters,
                            type,
                            encoding,
                            entity.inAlternative,
                            entity.inRelated,
                            entity.messageRoot,
                            header.bodyBegin,
                            header.bodyBegin};
        if (!m_visitor.Multipart(part)) {
            return false;
        }
        OpenMultipart(entity, ownPath, type, parameters);
        // The preamble, or the whole body of a multipart that is not split, is passed over.
        found = FindDelimiter(header.bodyBegin, delimiter);
        return true;
    }

    found = FindDelimiter(header.bodyBegin, delimiter);
    const char* const bodyEnd = BodyEnd(header.bodyBegin, found, delimiter);
    const WalkPart part{
        path,     entity.depth,         header,           parameters,         type,
        encoding, entity.inAlternative, entity.inRelated, entity.messageRoot, header.bodyBegin,
        bodyEnd};
    if (!m_visitor.Part(part)) {
        return false;
    }
    if (m_enclosed && EnclosesMessage(type) && m_visitor.WantsEnclosed(path)) {
        if (entity.depth >= kMaxDepth) {
            Report(path, Defect::kDepthLimit);
        } else if (!EnterEnclosed(part, bodyEnd, found, delimiter)) {
            Report(path, Defect::kNotWalked);
        }
    }
    return true;
}

void Walker::OpenMultipart(const Entity& entity, const std::string& path, const std::string& type,
                           const mime::FieldParameters& parameters) {
    const mime::ParameterValue boundary = parameters.Find("boundary");
    const std::string& text = boundary.hasValue ? boundary.value : boundary.extended;
    if (text.empty()) {
        Report(path, Defect::kNoParts);
        return;
    }
    if (entity.depth >= kMaxDepth) {
        Report(path, Defect::kDepthLimit);
        return;
    }
    for (const Frame& open : m_frames) {
        if (open.boundary == text) {
            Report(path, Defect::kBoundaryReused);
            break;
        }
    }
    Frame frame;
    frame.boundary = text;
    frame.path = path;
    frame.childPrefix = entity.messageRoot ? entity.path : entity.path + ".";
    frame.depth = entity.depth;
    frame.alternative = type == "multipart/alternative";
    frame.related = type == "multipart/related";
    frame.digest = type == "multipart/digest";
    m_frames.push_back(std::move(frame));
}

// Makes the message the part encloses the entity to read next, in a region of its own, unless
// its decoded copy would not fit the bytes left for copies.
bool Walker::EnterEnclosed(const WalkPart& part, const char* bodyEnd, bool found,
                           const Delimiter& delimiter) {
    Region inner;
    inner.frameBase = m_frames.size();
    inner.resumeFound = found;
    inner.resume = delimiter;
    switch (part.encoding) {
        case mime::TransferEncoding::kBase64:
        case mime::TransferEncoding::kQuotedPrintable:
        case mime::TransferEncoding::kUuencode: {
            const std::size_t encodedSize = static_cast<std::size_t>(bodyEnd - part.bodyBegin);
            const std::uint64_t size =
                mime::DecodedLength(part.encoding, part.bodyBegin, encodedSize);
            if (size > m_decodedBudget - m_decodedBytes) {
                return false;
            }
            inner.decodedSize = static_cast<std::size_t>(size);
            inner.decoded.reset(new char[inner.decodedSize]);
            BufferSink sink(inner.decoded.get(), inner.decodedSize);
            mime::TransferDecoder decoder(part.encoding);
            decoder.Feed(part.bodyBegin, encodedSize, sink);
            decoder.Finish(sink);
            m_decodedBytes += inner.decodedSize;
            inner.begin = inner.decoded.get();
            inner.end = inner.begin + inner.decodedSize;
            inner.rawEnd = true;
            inner.textEnd = true;
            break;
        }
        default:
            inner.begin = part.bodyBegin;
            inner.end = bodyEnd;
            // Only a body that ran to the end of the text with nothing cut off is one.
            inner.rawEnd = !found && Current().rawEnd && !HasFrames();
            inner.textEnd = !found && Current().textEnd;
            break;
    }
    m_regions.push_back(std::move(inner));
    m_entity = Entity{m_regions.back().begin,
                      true,
                      std::string(part.path) + ".",
                      part.depth + 1,
                      false,
                      false,
                      false};
    m_hasEntity = true;
    return true;
}

bool Walker::Run() {
    m_entity = Entity{Current().begin, true, std::string(), 0, false, false, false};
    m_hasEntity = true;
    bool found = false;
    Delimiter delimiter;
    for (;;) {
        if (m_hasEntity) {
            m_hasEntity = false;
            const Entity entity = std::move(m_entity);
            if (!ReadEntity(entity, found, delimiter)) {
                return false;
            }
            if (m_hasEntity) {
                continue;  // into an enclosed message
            }
        }
        if (!found) {
            // The end of the region: every multipart open in it ends.
            Region& region = Current();
            EndFrames(region.frameBase, region.textEnd);
            if (m_regions.size() == 1) {
                return true;
            }
            m_decodedBytes -= region.decodedSize;
            found = region.resumeFound;
            delimiter = region.resume;
            m_regions.pop_back();
            continue;
        }
        // Multiparts inside the one whose delimiter this is end here.
        EndFrames(delimiter.frame + 1, false);
        if (delimiter.kind == DelimiterKind::kClose) {
            if (m_frames.back().parts == 0) {
                Report(m_frames.back().path, Defect::kNoParts);
            }
            m_frames.pop_back();
            found = FindDelimiter(delimiter.next, delimiter);  // the epilogue is passed over
            continue;
        }
        Delimiter next;
        if (delimiter.next < Current().end &&
            MatchLine(mime::LineAt(delimiter.next, Current().end), next)) {
            delimiter = next;  // a delimiter line directly after another opens no part
            continue;
        }
        Frame& frame = m_frames.back();
        ++frame.parts;
        m_entity = Entity{delimiter.next,
                          false,
                          frame.childPrefix + std::to_string(frame.parts),
                          frame.depth + 1,
                          frame.alternative,
                          frame.related,
                          frame.digest};
        m_hasEntity = true;
    }
}

}  // namespace

bool WalkMessage(const char* data, std::size_t length, bool enclosed, WalkVisitor& visitor) {
    Walker walker(data, length, enclosed, visitor);
    return walker.Run();
}

}  // namespace zuattach::scan
