/// @file
/// CZuEncoderMIME: the MIME form, and the factory that hands it out.
#ifndef ZUATTACH_ENCODER_MIME_H
#define ZUATTACH_ENCODER_MIME_H

#include <string>

#include "attachment_encoder.h"

/// The MIME form: a list is a MIME message whose header fields are the list tags, with one
/// empty body part per record whose header fields are the record's tags.
///
/// The texts: CRLF line ends, one "Name: value" line per tag, written as stored (no folding of
/// our own), an empty line, then the body. A record is one entity with an empty body. A list is
/// a message: "MIME-Version", then, when it holds records, "Content-Type" multipart/mixed with a
/// boundary, then the list tags in name order, and one body part per record. The boundary is
/// derived from the parts' text (the same list gives the same text), made longer until no line
/// of the parts begins with its delimiter.
///
/// Tags must be writable as header fields that read back as they are, without changing the
/// message's structure: names of bytes 33 to 126 except ':', values without control bytes
/// other than tab, except CR LF followed by white space and more text (a fold, which the
/// decoders unfold), and without white space at their start (a reader drops the white space
/// after a field's colon; a fold may stand there). Both Encode operations refuse any other tag
/// with ZU_E_INVALIDDATA, after the null checks and before anything is written: `buffer` and
/// `*size` stay as they are.
///
/// Its destructor is public, since callers construct it and the factory deletes it, and not
/// virtual, which would take a slot: a class of your own derived from it is best declared
/// `final`.
// Callers who build with -Wnon-virtual-dtor would be told so about this class in every file
// that includes the header; the destructor is that way on purpose.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class ZUATTACH_API CZuEncoderMIME : public CZuAttachmentEncoder {
  public:
    CZuEncoderMIME();
    /// Encoders hold no data: a copy is one more encoder of the same class.
    CZuEncoderMIME(const CZuEncoderMIME& src);
    /// Copies nothing and returns this encoder.
    CZuEncoderMIME& operator=(const CZuEncoderMIME& src);
    ~CZuEncoderMIME();

    /// The message of the list, validated after it is written.
    ///
    /// A list tag named "Content-Type", without regard to case, replaces the message's content
    /// type, so the text never holds two; a later one in name order replaces an earlier one. It
    /// is read as a media type after its folds are unfolded, comments passed over. A multipart
    /// type is used as it stands, its boundary kept as it is; when the list holds records and
    /// the type has no boundary, one made as above is added. A type that is not multipart is
    /// used only when the list holds no records: with records the message stays
    /// multipart/mixed, so that they are kept.
    /// A list tag named "MIME-Version", without regard to case, replaces the version text
    /// "1.0".
    ///
    /// Besides the tags that cannot be fields, ZU_E_INVALIDDATA refuses, before anything is
    /// written, a list whose text would not read back as it is:
    /// - a "Content-Type" tag whose parameters cannot be read: a quoted string or comment that
    ///   is not closed (it would take in what follows, a boundary added to it too), or a
    ///   "boundary" parameter that is empty or given more than once (twice plainly, in one
    ///   RFC 2231 section number twice, or in both forms); nothing else counts as broken, and
    ///   the type is then used as written;
    /// - a boundary of the caller's, when a line of a record's part would read as its
    ///   delimiter line: "--", the boundary, "--" or nothing, then only white space (the line
    ///   "--x: " of a tag "--x" with an empty value, under the boundary "x:").
    ///
    /// The text is written when it fits with its NUL, and `*size` becomes its length + 1 after
    /// success, after TYPE_E_BUFFERTOOSMALL and after a failed validation alike: the text and
    /// `*size` are written before the list is validated; the result is then that of
    /// ValidateAttachmentList. E_FAIL, with nothing written, when the MIME steps fail, a text
    /// whose size a ZuULong cannot hold included.
    ZuLong Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) override;
    /// The entity of the record: its tags as header fields in name order, an empty body.
    ///
    /// The text and `*size` are written before the record is validated, as in the list Encode;
    /// the result is then that of ValidateAttachment. E_FAIL, with nothing written, when the
    /// MIME steps fail, a text whose size a ZuULong cannot hold included.
    ZuLong Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) override;
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) override;
    /// The list of a message: its header fields become list tags, its body parts records. Its
    /// text is read up to its NUL; `*size` only says whether there is text.
    ///
    /// Every byte 0x1F of `text` is read as CR LF. Every message field becomes a list tag,
    /// "MIME-Version" and "Content-Type" included, so that a later Encode reuses them.
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) override;
    ZuLong ValidateAttachment(CZuAttachmentInfo* record) override;
    /// S_OK when every record passes ValidateAttachment and no two records share an attachment
    /// id (else TYPE_E_DUPLICATEID) or a display name (else TYPE_E_NAMECONFLICT), compared as
    /// bytes; the first fault in index order is reported.
    ///
    /// E_INVALIDARG for a null list.
    ZuLong ValidateAttachmentList(CZuAttachmentInfoList* list) override;
    /// The descriptions in sorted order, each followed by ",hash=" and its "CONTENTHASH" value
    /// when it has one, joined by commas; a change indicator (32 lowercase hexadecimal digits)
    /// directly after the last entry when any record has a "CONTENTCHANGED" tag. An attachment
    /// without a description fails the call with the lookup's code (TYPE_E_ELEMENTNOTFOUND), as
    /// in the length-prefixed encoder: nothing is written and `*size` stays as it was. So too
    /// with E_OUTOFMEMORY, when a working array cannot be had or the text's size would not fit
    /// a ZuULong.
    ZuLong FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) override;
    ZuLong FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                               char* buffer) override;
    ZuLong FormatForDisplay(ZuULong length, const char* text, ZuULong* size, char* buffer) override;
    /// Removes body parts from the end until the text is shorter than `limit`; with no part
    /// left, the header alone stays, without its "Content-Type" field.
    ///
    /// A text no longer than `limit` stays as it is; a `limit` of 0, or a header alone that is
    /// still longer than `limit`, leaves the empty text. The buffer is taken to
    /// hold only the text that is in it: should the shortened text be longer than that (a
    /// `*size` above the text's real length, with line ends that assembly lengthens), the call
    /// returns E_FAIL and leaves the buffer and `*size` as they were, as when the MIME steps
    /// fail.
    ZuLong TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) override;
    /// Looks `key` up in "Mimes.ini" beside the library file: kind 1 the extension of a MIME
    /// type (section "MIMEToExtension"), kind 2 the MIME type of an extension
    /// ("ExtensionToMIME"). The shipped file answers extensions passed with or without their
    /// leading dot, and gives extensions with it (".pdf"). A library file or Mimes.ini path
    /// longer than 259 bytes counts as a missing file (E_FAIL). The file is read as the Win32
    /// profile reader reads it, on every platform (names without regard to ASCII case, no
    /// comment lines).
    ///
    /// E_FAIL when there is no Mimes.ini beside the library, checked first, or the key is
    /// missing or its value empty; E_INVALIDARG for a null `key`, `buffer` or `needed`;
    /// E_UNEXPECTED for another `kind`. A value longer than 259 bytes comes back cut to 259.
    ZuLong QueryMIMEInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                         ZuULong capacity, ZuULong* needed) override;

  private:
    /// Slot 11: a fresh change indicator for FormatForTIF, a new GUID's 16 bytes in memory
    /// order as lowercase hexadecimal; all zeros should the system's GUID source fail.
    virtual void GetChangeIndicatorString(std::string& indicator);
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

extern "C" {

/// Makes a new CZuEncoderMIME on the heap and stores its address through `encoder`; a null
/// `encoder` returns E_INVALIDARG.
ZUATTACH_API ZuLong ZUATTACH_CALL GetAttachmentEncoderDecoder(CZuAttachmentEncoder** encoder);

/// Releases an encoder made by GetAttachmentEncoderDecoder; null is accepted.
ZUATTACH_API ZuLong ZUATTACH_CALL FreeAttachmentEncoderDecoder(CZuAttachmentEncoder* encoder);

}  // extern "C"

#endif  // ZUATTACH_ENCODER_MIME_H
