/*
 * Decides whether one part of a walked mail message counts as an attachment, and turns its header
 * fields into clean text: file name, date, content id, and the subject of a message held in its
 * body. IsAttachment judges by the Disposition that ReadDisposition fills from the same part, so
 * that has to run first. A field whose data() is null is taken as absent, while one that is
 * present but empty is still read. Text taken from fields goes through util::CleanValue last,
 * after decoding, so that decoded characters are cleaned too.
 */
#include "scan/attachment_rules.h"

#include <cstring>

#include "mime/date_time.h"
#include "mime/encoded_words.h"
#include "mime/transfer_encoding.h"
#include "util/utf8_text.h"

namespace zuattach::scan {
namespace {

bool IsWhiteSpaceOrBracket(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '<' || c == '>';
}

// Collects a decoded body until its header has ended (an empty line), then stops the
// decoding.
class HeaderSink : public mime::ByteSink {
  public:
    bool Write(const char* data, std::size_t size) override {
        // Steps back over bytes already held, since the empty line may straddle two writes: "\n\r"
        // may end one and "\n" begin the next.
        const std::size_t searchFrom = m_text.size() < 3 ? 0 : m_text.size() - 3;
        m_text.append(data, size);
        for (std::size_t i = m_text.find('\n', searchFrom); i != std::string::npos;
             i = m_text.find('\n', i + 1)) {
            const std::size_t next = i + 1;
            if (next < m_text.size() &&
                (m_text[next] == '\n' ||
                 (m_text[next] == '\r' && next + 1 < m_text.size() && m_text[next + 1] == '\n'))) {
                return false;
            }
        }
        return true;
    }
    const std::string& Text() const { return m_text; }

  private:
    std::string m_text;
};

}  // namespace

std::string ParameterText(const mime::FieldParameters& parameters, std::string_view name) {
    const mime::ParameterValue value = parameters.Find(name);
    if (value.hasExtended) {
        // The extended form wins, but one that cleans to nothing falls through to the plain value.
        // Only the plain value has encoded words decoded.
        std::string extended = util::CleanValue(value.extended);
        if (!extended.empty()) {
            return extended;
        }
    }
    if (value.hasValue) {
        return util::CleanValue(mime::DecodeEncodedWords(value.value));
    }
    return std::string();
}

Disposition ReadDisposition(const WalkPart& part) {
    Disposition disposition;
    if (part.header.contentDisposition.data() != nullptr) {
        mime::FieldParameters parameters;
        parameters.Read(part.header.contentDisposition, mime::ParameterMode::kLenient,
                        kMaxFieldParameters);
        disposition.type = parameters.Value();
        disposition.fileName = ParameterText(parameters, "filename");
        const mime::ParameterValue date = parameters.Find("modification-date");
        // An extended date that cannot be read leaves hasDate false; the plain one is not tried
        // instead.
        const std::string& dateText = date.hasExtended ? date.extended : date.value;
        disposition.hasDate =
            (date.hasExtended || date.hasValue) && mime::ReadDateTime(dateText, disposition.date);
    }
    if (disposition.fileName.empty()) {
        disposition.fileName = ParameterText(part.typeParameters, "name");
    }
    return disposition;
}

// The order of the tests matters: a listed type is refused even with a file name, and a name makes
// even text/plain an attachment. Without a name or "attachment", text/calendar counts outside an
// alternative but not inside one, and image/png counts in both.
bool IsAttachment(const WalkPart& part, const Disposition& disposition) {
    static const char* const kNeverAttachments[] = {
        "application/pgp-signature", "application/pkcs7-signature", "application/x-pkcs7-signature",
        "application/pgp-encrypted", "message/external-body",
    };
    for (const char* type : kNeverAttachments) {
        if (part.type == type) {
            return false;
        }
    }
    if (!disposition.fileName.empty() || disposition.type == "attachment") {
        return true;
    }
    if (part.type == "text/plain" || part.type == "text/html") {
        return false;
    }
    return !(part.inAlternative && part.type.compare(0, 5, "text/") == 0);
}

std::string PartContentId(const WalkPart& part) {
    if (part.header.contentId.data() == nullptr) {
        return std::string();
    }
    std::string id;
    // Drops these characters anywhere, not just at the ends: "<a b@c>" gives "ab@c".
    for (char c : part.header.contentId) {
        if (!IsWhiteSpaceOrBracket(c)) {
            id += c;
        }
    }
    return util::CleanValue(id);
}

std::string DecodedFieldValue(std::string_view body) {
    // One step at a time, so that no more than two copies of a long field live at once.
    std::string text = FieldText(body);
    text = mime::DecodeEncodedWords(text);
    return util::CleanValue(text);
}

std::string EnclosedSubject(const WalkPart& part) {
    PartHeader header;
    const std::size_t size = static_cast<std::size_t>(part.bodyEnd - part.bodyBegin);
    switch (part.encoding) {
        case mime::TransferEncoding::kBase64:
        case mime::TransferEncoding::kQuotedPrintable:
        case mime::TransferEncoding::kUuencode: {
            HeaderSink sink;
            mime::TransferDecoder decoder(part.encoding);
            // Finish is skipped once Feed returns false.
            if (decoder.Feed(part.bodyBegin, size, sink)) {
                decoder.Finish(sink);
            }
            const std::string& text = sink.Text();
            ReadPartHeader(text.data(), text.data() + text.size(), nullptr, header);
            // The value is built while the sink still holds the text that was parsed.
            return header.subject.data() != nullptr ? DecodedFieldValue(header.subject)
                                                    : std::string();
        }
        default:
            // Other encodings need no decoding, so the header is read straight from the body
            // without a copy.
            ReadPartHeader(part.bodyBegin, part.bodyEnd, nullptr, header);
            return header.subject.data() != nullptr ? DecodedFieldValue(header.subject)
                                                    : std::string();
    }
}

}  // namespace zuattach::scan
