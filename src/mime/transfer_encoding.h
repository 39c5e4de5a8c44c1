// Content-Transfer-Encoding (RFC 2045): reading the field's value, decoding a body in pieces of
// any size into a sink, and the decoded length of a whole body without storing the bytes.
#ifndef ZUATTACH_MIME_TRANSFER_ENCODING_H
#define ZUATTACH_MIME_TRANSFER_ENCODING_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zuattach::mime {

enum class TransferEncoding {
    kSevenBit,
    kEightBit,
    kBinary,
    kBase64,
    kQuotedPrintable,
    kUuencode,
    // Any other value, and none: the body as it stands.
    kOther,
};

// The encoding that a Content-Transfer-Encoding value names, without regard to case and to
// white space at its ends: "base64", "quoted-printable", "7bit", "8bit", "binary", and
// "x-uuencode", "uuencode" or "x-uue"; anything else is kOther.
TransferEncoding ParseTransferEncoding(std::string_view value);

// Where decoded bytes go, a piece at a time.
class ByteSink {
  public:
    // Takes the next `size` bytes (`size` > 0). False stops the decoding.
    virtual bool Write(const char* data, std::size_t size) = 0;

  protected:
    ~ByteSink() = default;
};

// What a body held that its encoding does not allow, passed over by the decoding.
struct DecodingFlaws {
    // base64: a byte that is neither of its alphabet nor white space (space, tab, CR, LF), or a
    // '=' where no padding may stand (after none or one character of a group).
    bool junk = false;
    // base64: characters of its alphabet after the padding that ends the data.
    bool dataAfterPad = false;
};

// Decodes one body that arrives in pieces; the bytes that come out do not depend on where the
// pieces are cut. Line ends are LF or CR LF.
//
// - base64: every complete group of four characters of the base64 alphabet gives three bytes;
//   every other byte is skipped wherever it stands. Padding ends the data (RFC 2045 6.8): a
//   '=' after two or three characters of a group, and as many more as make the group's four
//   (bytes outside the alphabet may stand between them), ends it with one or two bytes, and
//   nothing after it is read, as Python's a2b_base64 and GMime stop there. A '=' that does not
//   complete a group is skipped. Two or three characters left at the end give one or two
//   bytes; a single one is dropped.
// - quoted-printable: "=" and two hex digits (either case) is that byte; "=" directly before
//   a line end, or at the end of the body, is a soft line break and goes with the line end; any
//   other "=" stays as it stands, and so do hard line ends and white space before them (as
//   Python's email package reads it: a2b_qp).
// - x-uuencode: lines before the first "begin MODE NAME" line (MODE octal) are skipped, and so
//   is everything from the line that ends the data on: a line whose length character says 0
//   ("`" or a space) or the line "end"; without a begin line nothing comes out. Each line
//   gives as many bytes as its first character says, characters missing at its end counting
//   as zero bits; an empty line gives none.
// - 7bit, 8bit, binary and any other value: the bytes as they stand.
class TransferDecoder {
  public:
    explicit TransferDecoder(TransferEncoding encoding);

    // Decodes the next `size` bytes of the body at `data` into `sink`. False when the sink
    // stopped; the decoder then takes nothing more.
    bool Feed(const char* data, std::size_t size, ByteSink& sink);
    // Ends the body: what its last bytes left open. False when the sink stopped.
    bool Finish(ByteSink& sink);
    // What the body held that its encoding does not allow, as far as it was fed.
    const DecodingFlaws& Flaws() const { return m_flaws; }

  private:
    enum class QpState { kText, kEquals, kEqualsCr, kEqualsHex };
    enum class UuState { kBeforeBegin, kLines, kEnded };
    class Output;  // collects decoded bytes for the sink

    void FeedBase64(const char* p, const char* end, Output& out);
    // One byte of base64 that is no character of a whole group read at once.
    void Base64Byte(unsigned char c, Output& out);
    void EndBase64Group(Output& out);
    void FeedQuotedPrintable(const char* p, const char* end, Output& out);
    void FeedUuencode(const char* p, const char* end, Output& out);
    void EndUuLine(Output& out);

    TransferEncoding m_encoding;
    bool m_stopped = false;
    // base64: the sextets of an incomplete group, the '=' read since its last one, and whether
    // padding has ended the data.
    std::uint32_t m_bits = 0;
    int m_sextets = 0;
    int m_pads = 0;
    bool m_padded = false;
    DecodingFlaws m_flaws;
    // quoted-printable: where an "=" sequence stands when a piece ends inside it.
    QpState m_qpState = QpState::kText;
    char m_qpHigh = 0;
    // x-uuencode: the start of the current line, enough for a begin line and for the longest
    // data line (a length character and 84 characters for 63 bytes).
    static constexpr std::size_t kUuLineCapacity = 86;
    UuState m_uuState = UuState::kBeforeBegin;
    char m_uuLine[kUuLineCapacity];
    std::size_t m_uuLength = 0;
};

// The number of bytes that decoding the whole body [data, data + size) gives, counted without
// storing them (base64 by counting its alphabet up to the padding that ends it); with `flaws`,
// also what TransferDecoder::Flaws would tell.
std::uint64_t DecodedLength(TransferEncoding encoding, const char* data, std::size_t size,
                            DecodingFlaws* flaws = nullptr);

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_TRANSFER_ENCODING_H
