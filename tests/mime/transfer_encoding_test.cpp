// Transfer decoding: the encoding names, each decoder's rules, and the same bytes whatever the
// pieces the body comes in, equal to the decoded length that is counted without storing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mime/transfer_encoding.h"

namespace {

using zuattach::mime::ByteSink;
using zuattach::mime::DecodedLength;
using zuattach::mime::DecodingFlaws;
using zuattach::mime::ParseTransferEncoding;
using zuattach::mime::TransferDecoder;
using zuattach::mime::TransferEncoding;

// Collects in text what the decoder hands over, one Write after another, so the order of the
// writes shows in the result. It never refuses, which leaves refusal to RefusingSink.
class StringSink : public ByteSink {
  public:
    bool Write(const char* data, std::size_t size) override {
        // A decoder with nothing to hand over must not call the sink at all. Bodies that decode to
        // nothing, such as "====\r\n!!" in base64, would fail here if it wrote an empty block.
        EXPECT_GT(size, 0u);
        text.append(data, size);
        return true;
    }
    std::string text;
};

// The body decoded when it comes in pieces of `piece` bytes (0: in one piece), and the flaws
// the decoder tells.
std::string Decode(TransferEncoding encoding, const std::string& body, std::size_t piece = 0,
                   DecodingFlaws* flaws = nullptr) {
    StringSink sink;
    TransferDecoder decoder(encoding);
    if (piece == 0) {
        EXPECT_EQ(decoder.Feed(body.data(), body.size(), sink), true);
    }
    for (std::size_t i = 0; piece != 0 && i < body.size(); i += piece) {
        EXPECT_EQ(decoder.Feed(body.data() + i, std::min(piece, body.size() - i), sink), true);
    }
    EXPECT_EQ(decoder.Finish(sink), true);
    if (flaws != nullptr) {
        *flaws = decoder.Flaws();
    }
    return sink.text;
}

struct DecodeCase {
    const char* what;
    std::string body;
    std::string decoded;
    // The flaws the decoding tells.
    bool junk = false;
    bool dataAfterPad = false;
};

// Checks every case whole, in pieces of several sizes, and against the counted length and
// the flaws it tells.
void ExpectDecodes(TransferEncoding encoding, const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        DecodingFlaws flaws;
        EXPECT_EQ(Decode(encoding, c.body, 0, &flaws), c.decoded);
        EXPECT_EQ(flaws.junk, c.junk);
        EXPECT_EQ(flaws.dataAfterPad, c.dataAfterPad);
        for (std::size_t piece : {1, 2, 3, 5, 7, 64}) {
            SCOPED_TRACE(piece);
            DecodingFlaws inPieces;
            EXPECT_EQ(Decode(encoding, c.body, piece, &inPieces), c.decoded);
            EXPECT_EQ(inPieces.junk, c.junk);
            EXPECT_EQ(inPieces.dataAfterPad, c.dataAfterPad);
        }
        DecodingFlaws counted;
        EXPECT_EQ(DecodedLength(encoding, c.body.data(), c.body.size(), &counted),
                  c.decoded.size());
        EXPECT_EQ(counted.junk, c.junk);
        EXPECT_EQ(counted.dataAfterPad, c.dataAfterPad);
    }
}

// Letter case and white space around the value do not matter, the CRLF of a header line included.
// White space inside the name, or a ';' after it, makes the value kOther, and so does an empty
// value. The uuencode names are a fixed set: "x-uue" belongs to it, "uue" does not.
TEST(TransferEncodingName, ReadsTheFieldValue) {
    const struct {
        const char* value;
        TransferEncoding encoding;
    } cases[] = {
        {"base64", TransferEncoding::kBase64},
        {" Base64\r\n", TransferEncoding::kBase64},
        {"QUOTED-PRINTABLE", TransferEncoding::kQuotedPrintable},
        {"\tquoted-printable ", TransferEncoding::kQuotedPrintable},
        {"7bit", TransferEncoding::kSevenBit},
        {"8BIT", TransferEncoding::kEightBit},
        {"binary", TransferEncoding::kBinary},
        {"x-uuencode", TransferEncoding::kUuencode},
        {"UUENCODE", TransferEncoding::kUuencode},
        {"x-uue", TransferEncoding::kUuencode},
        {"", TransferEncoding::kOther},
        {"   ", TransferEncoding::kOther},
        {"base 64", TransferEncoding::kOther},
        {"base64;", TransferEncoding::kOther},
        {"x-gzip", TransferEncoding::kOther},
        {"uue", TransferEncoding::kOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParseTransferEncoding(c.value), c.encoding);
    }
}

TEST(TransferDecoding, Base64) {
    ExpectDecodes(
        TransferEncoding::kBase64,
        {
            {"empty", "", ""},
            {"one group", "QUJD", "ABC"},
            {"padded", "QUJDRA==", "ABCD"},
            {"unpadded two left", "QUJDRA", "ABCD"},
            {"unpadded three left", "QUJDREU", "ABCDE"},
            {"padded three left", "QUJDREU=", "ABCDE"},
            {"a lone last character is dropped", "QUJDR", "ABC"},
            {"CRLF lines", "QUJD\r\nREVG\r\nRw==\r\n", "ABCDEFG"},
            {"LF lines and blanks", " QU JD\n\tRE VG \n", "ABCDEF"},
            {"bytes outside the alphabet are skipped", "!QU*JD-_.", "ABC", true},
            {"all bits", "AP8A/w+/", std::string("\x00\xFF\x00\xFF\x0F\xBF", 6)},
            {"only junk", "====\r\n!!", "", true},
            {"eight-bit bytes skipped", "QU\xC3\xA9JD", "ABC", true},
            {"a NUL byte skipped", std::string("QU\0JD", 5), "ABC", true},
            // Padding ends the data, what follows is no content.
            {"data after the padding", "YWJj\nZA==\nZWY=", "abcd", false, true},
            {"... after one '='", "QUJDREU=QQ", "ABCDE", false, true},
            {"... after a group of two", "QQ==QUJD", "A", false, true},
            {"junk lines after it", "QUJD\r\nREVGRw==\r\n--b-->\r\ntext after it", "ABCDEFG", false,
             true},
            {"'=' after it is no data", "QQ==\n==\n", "A"},
            {"the padding split by a line end", "QQ=\r\n=QUJD", "A", false, true},
            {"padding cut short at the end", "QQ=", "A"},
            {"a '=' that does not complete a group is skipped", "YQ=Yg==", "a\x06 ", true},
            {"a '=' after one character", "Q=QUJD", "A\x05\t", true},
        });
}

// An '=' can be judged only by what follows: two hex digits make a byte, a line end or the end of
// the body makes a soft break, and otherwise it stands as text. In "==41" the first '=' is
// therefore text and the second starts the escape for 'A'. The cases "x=4" and "a=\r" end while
// the decision is open, so Finish must give back the held bytes.
TEST(TransferDecoding, QuotedPrintable) {
    ExpectDecodes(TransferEncoding::kQuotedPrintable,
                  {
                      {"plain text", "plain text", "plain text"},
                      {"hex of either case", "=41=4a=4A=e9", "AJJ\xE9"},
                      {"soft break CRLF", "long=\r\nline", "longline"},
                      {"soft break LF", "long=\nline", "longline"},
                      {"soft break at the end", "end=", "end"},
                      {"soft break CRLF at the end", "end=\r\n", "end"},
                      {"hard line ends stay as they stand", "a\r\nb\nc", "a\r\nb\nc"},
                      {"white space before a line end stays", "a \t\r\nb  ", "a \t\r\nb  "},
                      {"'=' before white space is no soft break", "a= \r\nb", "a= \r\nb"},
                      {"broken '=' stays", "=zz=G1=", "=zz=G1"},
                      {"'=' and one hex digit at the end", "x=4", "x=4"},
                      {"'=' and one hex digit before text", "=4x", "=4x"},
                      {"'=' before '='", "==41", "=A"},
                      {"'=' and a lone CR", "a=\rb", "a=\rb"},
                      {"'=' and CR at the end", "a=\r", "a=\r"},
                      {"encoded line ends", "=0D=0A", "\r\n"},
                      {"eight-bit bytes stand", "caf\xC3\xA9", "caf\xC3\xA9"},
                  });
}

TEST(TransferDecoding, Uuencode) {
    const std::string hello = "+:&5L;&\\@=V]R;&0 \n";  // "hello world"
    ExpectDecodes(
        TransferEncoding::kUuencode,
        {
            {"a file", "begin 644 hello.txt\n" + hello + "`\nend\n", "hello world"},
            {"CRLF lines", "begin 644 hello.txt\r\n+:&5L;&\\@=V]R;&0 \r\n`\r\nend\r\n",
             "hello world"},
            {"lines before begin are skipped", "Hi,\nsee below.\nbegin 600 h\n" + hello + "end\n",
             "hello world"},
            {"a begin line without a name", "begin 644\n" + hello + "end\n", "hello world"},
            {"text after end is ignored", "begin 644 h\n" + hello + "end\n" + hello, "hello world"},
            {"a zero-length line ends the data", "begin 644 h\n" + hello + "`\nend of file\n",
             "hello world"},
            {"... written with a space", "begin 644 h\n" + hello + " \n" + hello + "end\n",
             "hello world"},
            {"no end line", "begin 644 h\n" + hello, "hello world"},
            {"last line without its line end", "begin 644 h\n+:&5L;&\\@=V]R;&0 ", "hello world"},
            {"missing padding counts as zero bits", "begin 644 h\n+:&5L;&\\@=V]R;&0\nend\n",
             "hello world"},
            {"a short line gives zero bytes for what is missing", "begin 644 h\n#86\n",
             std::string("a`\0", 3)},
            {"empty lines give nothing", "begin 644 h\n\n" + hello + "\nend\n", "hello world"},
            {"no begin line: nothing", hello + "end\n", ""},
            {"a begin without octal mode is text", "begin x h\n" + hello, ""},
            {"begin must start the line", " begin 644 h\n" + hello, ""},
            {"end with blanks", "begin 644 h\n" + hello + " end \t\n" + hello, "hello world"},
            {"45 bytes in one line",
             "begin 644 h\nM  $\" P0%!@<(\"0H+# T.#Q "
             "1$A,4%187&!D:&QP='A\\@(2(C)\"4F)R@I*BLL\nend\n",
             [] {
                 std::string bytes;
                 for (int i = 0; i < 45; ++i) {
                     bytes += static_cast<char>(i);
                 }
                 return bytes;
             }()},
        });
}

TEST(TransferDecoding, OtherEncodingsKeepTheBytes) {
    // The explicit length carries the string past its NUL. "=41" and "QUJD" are there because
    // another decoder would change them.
    const std::string body("line\r\n\0\xFF=41 QUJD\n", 16);
    for (TransferEncoding encoding : {TransferEncoding::kSevenBit, TransferEncoding::kEightBit,
                                      TransferEncoding::kBinary, TransferEncoding::kOther}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        ExpectDecodes(encoding, {{"bytes as they stand", body, body}});
    }
}

// A body long enough to pass the decoder's own buffer, so that its pieces reach the sink in
// several writes.
TEST(TransferDecoding, LongBodies) {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        // The product runs through all 256 byte values, as 7 is odd, and the shifted part makes
        // each block of 256 differ from the one before: byte 0 is 0, byte 256 is 1. A block that
        // is lost, repeated or swapped with its neighbour thus changes the result.
        bytes += static_cast<char>((i * 7) ^ (i >> 8));
    }
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string base64;
    std::string quoted;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned char matters: where char is signed, bytes from 0x80 up would turn
        // into huge values and index far outside kAlphabet.
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned c = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        base64 += kAlphabet[a >> 2];
        base64 += kAlphabet[((a & 3) << 4) | (b >> 4)];
        // 100,000 is 3 * 33,333 + 1, so the last group holds one byte and ends in "==".
        base64 += i + 1 < bytes.size() ? kAlphabet[((b & 15) << 2) | (c >> 6)] : '=';
        base64 += i + 2 < bytes.size() ? kAlphabet[c & 63] : '=';
        // A full line is 76 characters plus CRLF, 78 in all. As 76 is a multiple of four, the
        // check after each group cannot step over the line end.
        if (base64.size() % 78 == 76) {
            base64 += "\r\n";
        }
    }
    static const char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char u = static_cast<unsigned char>(bytes[i]);
        quoted += '=';
        quoted += kHex[u >> 4];
        quoted += kHex[u & 15];
        // 25 escapes take 75 characters and the '=' of the soft break makes 76. Since 99,999 % 25
        // is 24, the body also ends with a soft break.
        if (i % 25 == 24) {
            quoted += "=\r\n";
        }
    }
    ExpectDecodes(TransferEncoding::kBase64, {{"base64 of 100,000 bytes", base64, bytes}});
    ExpectDecodes(TransferEncoding::kQuotedPrintable, {{"every byte encoded", quoted, bytes}});
    ExpectDecodes(TransferEncoding::kBinary, {{"binary", bytes, bytes}});
}

// A sink that takes `allowed` writes and then refuses.
class RefusingSink : public ByteSink {
  public:
    explicit RefusingSink(int allowed) : m_allowed(allowed) {}
    bool Write(const char*, std::size_t) override {
        ++writes;
        // The refused call is counted too, so with 0 allowed the first write leaves writes at 1.
        return writes <= m_allowed;
    }
    int writes = 0;

  private:
    int m_allowed;
};

TEST(TransferDecoding, StopsWhenTheSinkRefuses) {
    for (TransferEncoding encoding : {TransferEncoding::kBase64, TransferEncoding::kQuotedPrintable,
                                      TransferEncoding::kUuencode, TransferEncoding::kBinary}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        // Uuencode needs its begin line before it produces any output, and without output the sink
        // would never be asked.
        const std::string body =
            encoding == TransferEncoding::kUuencode ? "begin 644 h\n+:&5L;&\\@=V]R;&0 \n" : "QUJD";
        RefusingSink sink(0);
        TransferDecoder decoder(encoding);
        // The body is tiny, so a false here also shows that Feed passes its output on before it
        // returns and does not wait for a full buffer.
        EXPECT_EQ(decoder.Feed(body.data(), body.size(), sink), false);
        // A refusal is final: the second Feed and Finish must report it again without calling the
        // sink, which is why writes stays at 1.
        EXPECT_EQ(decoder.Feed(body.data(), body.size(), sink), false);
        EXPECT_EQ(decoder.Finish(sink), false);
        EXPECT_EQ(sink.writes, 1);
    }
}

TEST(TransferDecoding, FinishWritesWhatTheLastPieceLeftOpen) {
    RefusingSink sink(0);
    TransferDecoder decoder(TransferEncoding::kBase64);
    EXPECT_EQ(decoder.Feed("QUJDRA", 6, sink), false);  // "ABC" is written and refused
    RefusingSink later(1);
    TransferDecoder open(TransferEncoding::kBase64);
    // "RA" already carries the eight bits of 'D', but more characters could still complete the
    // group. The byte is therefore held back until Finish, which makes the single write.
    EXPECT_EQ(open.Feed("RA", 2, later), true);
    EXPECT_EQ(later.writes, 0);
    EXPECT_EQ(open.Finish(later), true);
    EXPECT_EQ(later.writes, 1);
}

}  // namespace
