/// @file
/// CZuMessageScanner: the attachment list of a real e-mail message (RFC 5322 and MIME), and the
/// decoded content of its attachments.
#ifndef ZUATTACH_MESSAGE_SCANNER_H
#define ZUATTACH_MESSAGE_SCANNER_H

#include <cstddef>

#include "attachment_info_list.h"
#include "zu_result.h"
#include "zu_types.h"

/// Where decoded content goes, a piece at a time: `length` bytes at `data` (never 0 bytes),
/// valid only during the call. Every byte of an attachment's content comes once, in order, in
/// pieces of at least 8 KiB and at most 64 KiB; only the last piece of each attachment may be
/// shorter (a content of less than 8 KiB is one piece). The scanner decodes into a buffer of its
/// own for that, so a sink that writes a file makes one write per piece, whatever the lines of
/// the encoded text. `context` is what the caller passed with the sink. A failure code (negative)
/// stops the reading, and the operation returns that code; any other result lets it go on.
typedef ZuLong(ZUATTACH_CALL* ZuContentSink)(void* context, const char* data, size_t length);

/// Asked once per attachment record, in walk order, before the record's content is handed
/// over: `index` is the record's index in the list once the scan is done, `part` its
/// "X-ZU-Part" path. Setting `*sink` (null on entry) to a sink, and `*sinkContext` to its
/// context, has the content handed to that sink; leaving it null passes the content over. The
/// content of a record is complete when the opener is asked for the next record or the
/// operation returns. A failure code stops the scan, and the operation returns that code.
typedef ZuLong(ZUATTACH_CALL* ZuContentOpener)(void* context, ZuULong index, const char* part,
                                               ZuContentSink* sink, void** sinkContext);

/// Asked once per defect of a scan (ScanWithDefects), in walk order: `part` is the "X-ZU-Part"
/// path of the part the defect concerns (of the multipart, for one of a multipart), the empty
/// string for the message itself (its own header and multipart; a message enclosed in part P
/// has P), `defect` its name, one of the vocabulary of CZuMessageScanner. Both are NUL-ended
/// ASCII, valid only during the call. A failure code (negative) stops the scan, and the
/// operation returns that code; any other result lets it go on.
typedef ZuLong(ZUATTACH_CALL* ZuDefectSink)(void* context, const char* part, const char* defect);

/// One part of a message as a part walk tells it (ZuPartSink): every entity of the message,
/// multiparts and body texts as well as attachments, in walk order, each before its parts and
/// before its content is handed over. Texts are NUL-ended UTF-8 without control characters,
/// valid only during the call; a text the part does not have is "".
struct ZuScannedPart {
    /// The "X-ZU-Part" path of a part that is not a multipart ("1", "1.2", "2.1" for a part
    /// of a message enclosed in part 2). A multipart has the path it has as a part ("1" for a
    /// multipart/alternative that is the first part of the message's multipart); the multipart
    /// that is a message's own entity has the path of its message, as its defects do: "" for
    /// the message, "2" for a message enclosed in part 2.
    const char* path;
    /// The depth the walk counts (the message's own entity 0, the parts of a multipart at depth
    /// d at d + 1, the entity of a message enclosed in a part at depth d at d + 1).
    ZuULong depth;
    /// type/subtype in lower case, as the scanner reads it ("text/plain" for a part without
    /// Content-Type, "message/rfc822" directly inside a multipart/digest).
    const char* type;
    /// The Content-Type's parameters, in the order of their first appearance, each name once:
    /// `parameterNames[i]` in lower case (an RFC 2231 name without its sections and stars:
    /// "name" for "name*0*"), `parameterValues[i]` its value, the RFC 2231 form first (decoded
    /// from its charset), else the plain one with its encoded words decoded.
    const char* const* parameterNames;
    /// The values of the parameters, `parameterValues[i]` that of `parameterNames[i]`.
    const char* const* parameterValues;
    /// The number of parameters, of names and of values.
    ZuULong parameterCount;
    /// The value of the "charset" parameter in lower case, trimmed.
    const char* charset;
    /// The Content-Disposition's type in lower case ("attachment", "inline", or another).
    const char* disposition;
    /// For an attachment, the display name its record gets before the names of the list are
    /// made unique (the file name the part gives, or the name the scanner makes:
    /// "Subject.eml", "part-2.pdf"); for any other part the file name it gives.
    const char* name;
    /// The Content-Transfer-Encoding in lower case, as the field says ("base64",
    /// "quoted-printable", "x-uuencode").
    const char* transferEncoding;
    /// ZUSP_FLAGS or-ed together.
    ZuULong flags;
    /// With ZUSP_HAS_SIZE: the decoded length in bytes, counted as "X-ZU-Content-Size" is,
    /// without its bound of 2147483647. Every part but a multipart has it, except in
    /// ScanWithHandlers an attachment whose content the scan decodes after telling it (an opener
    /// given, or ZUMS_CONTENT_HASHES): its record's "X-ZU-Content-Size" has the size, so that
    /// the content is not read twice.
    unsigned long long size;
    /// With ZUSP_ATTACHMENT: the index its record has in the list once the scan is done.
    ZuULong record;
    /// With ZUSP_HAS_DATE: the message's Date as seconds since 1970 UTC (RFC 5322 date-times,
    /// the obsolete forms included), for a message's own entity.
    ZuULong date;
    /// For a message's own entity (ZUSP_MESSAGE_ENTITY): the message's decoded Subject, as the
    /// list tags have it for the message scanned; "" for other parts.
    const char* subject;
    /// For a message's own entity: its Message-ID, as the list tags have it; "" for other parts.
    const char* messageId;
};

/// The flags of ZuScannedPart.
enum ZUSP_FLAGS : ZuULong {
    /// A multipart: its parts follow it, one deeper.
    ZUSP_MULTIPART = 1,
    /// An attachment: the scan makes a record of it (ZuScannedPart::record).
    ZUSP_ATTACHMENT = 2,
    /// Directly inside a multipart/related (RFC 2387): a part of one document, such as the
    /// image an HTML body shows.
    ZUSP_IN_RELATED = 4,
    /// Directly inside a multipart/alternative.
    ZUSP_IN_ALTERNATIVE = 8,
    /// A message's own entity: the message's, or that of a message enclosed in a part
    /// (ZUMS_ENCLOSED_MESSAGES).
    ZUSP_MESSAGE_ENTITY = 16,
    /// ZuScannedPart::size is the part's decoded length (every part but a multipart).
    ZUSP_HAS_SIZE = 32,
    /// ZuScannedPart::date is the Date of a message's own entity.
    ZUSP_HAS_DATE = 64
};

/// Asked once per part of a scan that tells parts (ScanWithHandlers, WalkParts), in walk order:
/// `part` and all it points to are valid only during the call. A failure code (negative) stops
/// the scan, and the operation returns that code; any other result lets it go on.
typedef ZuLong(ZUATTACH_CALL* ZuPartSink)(void* context, const ZuScannedPart* part);

/// What ScanWithHandlers hands over besides the list, each in the same one pass: a member left
/// null is not asked for. Each context goes to its own callback.
struct ZuScanHandlers {
    /// The content of each record, as ScanWithContent hands it.
    ZuContentOpener opener;
    /// The context that goes to `opener`.
    void* openerContext;
    /// Every defect, as ScanWithDefects hands them: once the message is read, before the list
    /// changes.
    ZuDefectSink defectSink;
    /// The context that goes to `defectSink`.
    void* defectContext;
    /// Every part, before the opener is asked for its record.
    ZuPartSink partSink;
    /// The context that goes to `partSink`.
    void* partContext;
};

/// Reads a message as it arrives from a mail server or a file (RFC 5322 with MIME) and makes
/// its attachment list: one record per attachment, in walk order, with the tags the README's
/// scanner section names ("Content-Description", "Content-ID", "Content-Type",
/// "X-ZU-Content-Size", "X-ZU-Content-Date", "X-ZU-Local-Name", "Content-Disposition",
/// "X-ZU-Part", and "CONTENTHASH" with ZUMS_CONTENT_HASHES), and the list tags "Message-ID",
/// "Subject" and "X-ZU-Defects". Every value is UTF-8 without control characters. A scanned list
/// passes CZuEncoderMIME::ValidateAttachmentList and comes back equal from the MIME list Encode and
/// Decode (which add "MIME-Version" and "Content-Type" list tags of their own).
///
/// Parts are walked in the order of the text, with explicit bounds: the message's own entity is
/// at depth 0, the parts of a multipart at depth d at d + 1, the entity of a message enclosed in
/// a part at depth d at d + 1; a multipart at depth 64 is not split and a message enclosed at
/// depth 64 not walked into, so nothing below that depth is listed.
///
/// Defects: the damage a scan worked around, each (part, defect) once, in walk order. The list
/// tag "X-ZU-Defects" is there only when there are some: "name@part" each ("name" alone for
/// the message itself), joined by ",", at most 999 bytes; past that, the ones that fit and
/// ",+N more" for the rest (ScanWithDefects hands over every one). The names:
/// - "truncated": the message (or the decoded copy of an enclosed one) ends inside a part of a
///   multipart, before its close delimiter: at the part the text ends in, whose content is
///   what the text holds;
/// - "missing-close-delimiter": a multipart that a delimiter of a multipart around it, or the
///   end of the part enclosing its message, ended before its close delimiter;
/// - "no-parts": a multipart without boundary, or none of whose delimiters opened a part;
/// - "boundary-reused": a multipart with the boundary of a multipart open around it;
/// - "missing-blank-line": a header that a line other than an empty one ended;
/// - "header-continuation-first": a header whose first line begins with white space;
/// - "content-type-repaired": a Content-Type that lost the ';' after its type/subtype;
/// - "invalid-utf8-header": header bytes that are not UTF-8 (UTF-8 headers are sound);
/// - "nul-byte": a NUL byte in a header;
/// - "base64-junk": bytes outside the base64 alphabet, white space and padding in the content of
///   an attachment;
/// - "data-after-pad": base64 after the padding that ends an attachment's content;
/// - "depth-limit": a multipart not split, or an enclosed message not walked into, at the
///   depth bound;
/// - "not-walked": an enclosed message not walked into (ZUMS_ENCLOSED_MESSAGES) because its
///   decoded copy would pass the bound on copies (three times the message's bytes alive).
///
/// The message is `length` bytes at `data`: it need not end with a NUL and may hold NUL
/// bytes. `length` is a size_t on purpose: a message may be larger than the 32-bit sizes of
/// the other operations. Nothing a message holds makes an operation fail: what cannot be read
/// as MIME is read as text. The time is linear in the length.
///
/// A scanner holds no data and keeps nothing between calls: a copy is one more scanner, and
/// any number of threads may share one, as long as they do not share the lists they pass.
///
/// Running out of memory returns E_OUTOFMEMORY and leaves the list as it was; no exception
/// leaves an operation.
class ZUATTACH_API CZuMessageScanner {
  public:
    /// Options, or-ed together into the `options` argument; 0 is the default (no hashes, no
    /// enclosed messages).
    enum ZUMS_OPTIONS : ZuULong {
        /// Each record gets "CONTENTHASH": the SHA-256 of its decoded content, 64 lower-case
        /// hex digits.
        ZUMS_CONTENT_HASHES = 1,
        /// The attachments of enclosed messages (message/rfc822, message/global) follow the
        /// record of the part that encloses them, with paths below its own ("2.1", "2.2").
        ZUMS_ENCLOSED_MESSAGES = 2
    };

    CZuMessageScanner();
    /// Scanners hold no data: a copy is one more scanner.
    CZuMessageScanner(const CZuMessageScanner& src);
    /// Copies nothing and returns this scanner.
    CZuMessageScanner& operator=(const CZuMessageScanner& src);
    ~CZuMessageScanner();

    /// Appends the records of the message's attachments to `list` and adds its list tags, as a
    /// decoder fills a list. Display names, local names and Content-IDs are unique among the
    /// records of one call.
    ///
    /// S_OK also for a message without attachments. E_INVALIDARG for a null `list`, null
    /// `data` with a non-zero `length`, or an option bit that ZUMS_OPTIONS does not name;
    /// E_OUTOFMEMORY as above; E_FAIL when the platform's SHA-256 fails. After a failure the
    /// list is as it was.
    ZuLong Scan(const char* data, size_t length, ZuULong options,
                CZuAttachmentInfoList* list) const;

    /// Scan, in the same one pass over the message handing each record's decoded content to
    /// the sink that `opener` chooses for it (ZuContentOpener), in walk order; `context` goes
    /// to the opener.
    ///
    /// Results as Scan's; E_INVALIDARG also for a null `opener`. A failure of the opener or of a
    /// sink stops the scan and is returned, with the list as it was (the content handed over
    /// until then stays handed over).
    ZuLong ScanWithContent(const char* data, size_t length, ZuULong options,
                           CZuAttachmentInfoList* list, ZuContentOpener opener,
                           void* context) const;

    /// Scan, also handing every defect of the message to `sink` (ZuDefectSink), in walk order,
    /// once the message is read and before the list changes; `context` goes to the sink. The
    /// list gets the same records and list tags as from Scan, "X-ZU-Defects" among them.
    ///
    /// Results as Scan's; E_INVALIDARG also for a null `sink`. A failure of the sink stops the
    /// scan and is returned, with the list as it was.
    ZuLong ScanWithDefects(const char* data, size_t length, ZuULong options,
                           CZuAttachmentInfoList* list, ZuDefectSink sink, void* context) const;

    /// Scan, in the same one pass handing over whatever `handlers` asks for (ZuScanHandlers):
    /// the content of records, the defects, the parts. The list gets what Scan gives it. With
    /// every member null, it is Scan.
    ///
    /// Results as Scan's; E_INVALIDARG also for null `handlers`. A failure of a callback stops
    /// the scan and is returned, with the list as it was (what was handed over until then stays
    /// handed over).
    ZuLong ScanWithHandlers(const char* data, size_t length, ZuULong options,
                            CZuAttachmentInfoList* list, const ZuScanHandlers* handlers) const;

    /// Tells every part of the message to `sink` (ZuScannedPart), in walk order, as a scan with
    /// the same `options` walks them (ZUMS_ENCLOSED_MESSAGES walks into enclosed messages, whose
    /// parts then follow the part that encloses them; ZUMS_CONTENT_HASHES changes nothing);
    /// `context` goes to the sink. Record indices are those of the list Scan would make from
    /// an empty list.
    ///
    /// S_OK; E_INVALIDARG for a null `sink`, null `data` with a non-zero `length`, or an option
    /// bit that ZUMS_OPTIONS does not name; E_OUTOFMEMORY; a failure code of the sink.
    ZuLong WalkParts(const char* data, size_t length, ZuULong options, ZuPartSink sink,
                     void* context) const;

    /// Hands the decoded content of the attachment whose "X-ZU-Part" path is `part`, in the
    /// list that Scan makes with the same `options`, to `sink` in pieces; `context` goes to the
    /// sink. The reading stops at that attachment.
    ///
    /// S_OK when the content was handed over (also when it is empty). TYPE_E_ELEMENTNOTFOUND
    /// when `part` names no attachment. E_INVALIDARG for a null `part` or `sink`, null `data`
    /// with a non-zero `length`, or an option bit that ZUMS_OPTIONS does not name;
    /// E_OUTOFMEMORY; a failure code of the sink.
    ZuLong ReadContent(const char* data, size_t length, ZuULong options, const char* part,
                       ZuContentSink sink, void* context) const;

    /// The local name that the file name `name` (up to its NUL) gets, by the rule the scanner
    /// gives "X-ZU-Local-Name" (the README's scanner section): a single file name that is safe
    /// to create in a folder on Linux and on Windows, valid UTF-8 of at most 200 bytes, never
    /// empty. A local name comes back as it is. With a `number` of 2 or more, the name is
    /// numbered as the scanner makes names unique: " (N)" before the last extension
    /// ("image001 (2).png", "README (2)"), the part before it cut so that the name keeps to
    /// 200 bytes; 0 and 1 add nothing. A caller that saves files under local names takes the
    /// numbered names in turn when a name is taken.
    ///
    /// On entry `*size` is the capacity of `buffer`, its NUL included; it becomes the name's
    /// length + 1 after success and after TYPE_E_BUFFERTOOSMALL alike, and the name is written
    /// only when it fits with its NUL (a capacity of 201 always does). E_INVALIDARG for a null
    /// `name` or `size`, or a null `buffer` with a capacity above 0; E_OUTOFMEMORY.
    ZuLong MakeLocalName(const char* name, ZuULong number, ZuULong* size, char* buffer) const;
};

#endif  // ZUATTACH_MESSAGE_SCANNER_H
