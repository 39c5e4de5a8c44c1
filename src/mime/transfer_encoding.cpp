#include "mime/transfer_encoding.h"

#include <algorithm>
#include <cstring>

#include "mime/mime_text.h"
#include "util/base64_alphabet.h"
#include "util/hex_digit.h"

namespace zuattach::mime {
namespace {

// Base64 characters by value, pre-shifted to their place in a group of four, so that one OR
// makes the 24 bits of a group; kBad (beyond 24 bits) marks a byte outside the alphabet.
constexpr std::uint32_t kBad = 0x80000000u;

struct Base64Tables {
    std::uint32_t shifted[4][256];
};

constexpr Base64Tables MakeBase64Tables() {
    Base64Tables tables{};
    for (int place = 0; place < 4; ++place) {
        for (int c = 0; c < 256; ++c) {
            const int sextet = util::Base64Value(static_cast<char>(c));
            tables.shifted[place][c] =
                sextet < 0 ? kBad : static_cast<std::uint32_t>(sextet) << (18 - 6 * place);
        }
    }
    return tables;
}

constexpr Base64Tables kBase64 = MakeBase64Tables();

// 1 for a byte of the base64 alphabet, else 0, in a form the compiler turns into vector code.
inline unsigned char IsBase64Alphabet(unsigned char c) {
    const unsigned char letter = static_cast<unsigned char>((c | 0x20) - 'a');
    const unsigned char digit = static_cast<unsigned char>(c - '0');
    return static_cast<unsigned char>((letter < 26) | (digit < 10) | (c == '+') | (c == '/'));
}

// 1 for the white space that base64 lines may hold (space, tab, CR, LF), else 0. A sum of the
// tests, which exclude each other: the compiler makes vector code of it, not of an or.
inline unsigned char IsBase64Blank(unsigned char c) {
    return static_cast<unsigned char>(
        static_cast<unsigned char>(c == ' ') + static_cast<unsigned char>(c == '\t') +
        static_cast<unsigned char>(c == '\r') + static_cast<unsigned char>(c == '\n'));
}

// 1 for CR and LF, else 0.
inline unsigned char IsLineEndByte(unsigned char c) {
    return static_cast<unsigned char>(static_cast<unsigned char>(c == '\r') +
                                      static_cast<unsigned char>(c == '\n'));
}

// How many bytes of [p, p + size) `test` takes. Byte counters per lane, emptied before they can
// overflow: the inner loop has a fixed trip count and one counter, which the compiler
// vectorises even at its cheapest setting.
template <unsigned char (*test)(unsigned char)>
inline std::uint64_t CountBytes(const unsigned char* p, std::size_t size) {
    constexpr std::size_t kLanes = 64;
    constexpr std::size_t kMaxRows = 255;
    std::uint64_t total = 0;
    while (size >= kLanes) {
        const std::size_t rows = std::min(size / kLanes, kMaxRows);
        unsigned char counts[kLanes] = {};
        for (std::size_t row = 0; row < rows; ++row) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                counts[lane] = static_cast<unsigned char>(counts[lane] + test(p[lane]));
            }
            p += kLanes;
        }
        unsigned sum = 0;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            sum += counts[lane];
        }
        total += sum;
        size -= rows * kLanes;
    }
    for (std::size_t i = 0; i < size; ++i) {
        total += test(p[i]);
    }
    return total;
}

// The counts are made for AVX2 too where the system picks a function's version as it loads
// (GCC's target_clones, on x86-64 Linux), which doubles their speed on processors that have it.
// Not under ThreadSanitizer: the loader runs the choosing function before the sanitizer's
// runtime has started, and the instrumented program then crashes as it loads.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZU_UNDER_THREAD_SANITIZER
#endif
#endif
#if defined(__x86_64__) && defined(__linux__) && defined(__has_attribute) && \
    !defined(__SANITIZE_THREAD__) && !defined(ZU_UNDER_THREAD_SANITIZER)
#if __has_attribute(target_clones)
#define ZU_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef ZU_VECTOR_CLONES
#define ZU_VECTOR_CLONES
#endif

ZU_VECTOR_CLONES std::uint64_t CountAlphabet(const unsigned char* p, std::size_t size) {
    return CountBytes<IsBase64Alphabet>(p, size);
}

ZU_VECTOR_CLONES std::uint64_t CountBlanks(const unsigned char* p, std::size_t size) {
    return CountBytes<IsBase64Blank>(p, size);
}

ZU_VECTOR_CLONES std::uint64_t CountLineEnds(const unsigned char* p, std::size_t size) {
    return CountBytes<IsLineEndByte>(p, size);
}

// A base64 count as TransferDecoder reads the body: the alphabet so far, the '=' since its last
// character while they may pad, whether padding has ended the data, and the flaws.
struct Base64Count {
    std::uint64_t alphabet = 0;
    int pads = 0;
    bool padded = false;
    DecodingFlaws flaws;
};

// Alphabet characters that follow '=' which did not end the data.
void AddAlphabet(std::uint64_t alphabet, Base64Count& count) {
    if (alphabet > 0) {
        count.flaws.junk = count.flaws.junk || count.pads > 0;
        count.pads = 0;
        count.alphabet += alphabet;
    }
}

// Counts [p, end) byte by byte in effect: each '=' found with memchr, the alphabet and the
// blanks between them counted. Returns where the count stops: after the padding that ends the
// data, or `end`.
const unsigned char* CountExactly(const unsigned char* p, const unsigned char* end,
                                  Base64Count& count) {
    while (p < end) {
        const void* found = std::memchr(p, '=', static_cast<std::size_t>(end - p));
        const unsigned char* const equal =
            found == nullptr ? end : static_cast<const unsigned char*>(found);
        const std::size_t between = static_cast<std::size_t>(equal - p);
        const std::uint64_t alphabet = CountAlphabet(p, between);
        if (alphabet + CountBlanks(p, between) < between) {
            count.flaws.junk = true;
        }
        AddAlphabet(alphabet, count);
        if (equal == end) {
            return end;
        }
        p = equal + 1;
        const int inGroup = static_cast<int>(count.alphabet % 4);
        if (inGroup < 2) {
            count.flaws.junk = true;
        } else if (inGroup + ++count.pads >= 4) {
            count.padded = true;
            return p;
        }
    }
    return end;
}

// The decoded length of a base64 body, and its flaws, as TransferDecoder reads it. A block of
// nothing but the alphabet and line ends, what base64 mostly is, is counted in two vectorised
// loops; only a block holding anything else (the padding at the end) is read exactly.
std::uint64_t Base64Length(const unsigned char* begin, std::size_t size, DecodingFlaws& flaws) {
    constexpr std::size_t kBlock = 16 << 10;
    const unsigned char* const end = begin + size;
    const unsigned char* p = begin;
    Base64Count count;
    while (p < end && !count.padded) {
        const std::size_t block = std::min(static_cast<std::size_t>(end - p), kBlock);
        const std::uint64_t alphabet = CountAlphabet(p, block);
        if (alphabet == block || alphabet + CountLineEnds(p, block) == block) {
            AddAlphabet(alphabet, count);
            p += block;
        } else {
            p = CountExactly(p, p + block, count);
        }
    }
    if (count.padded) {
        count.flaws.dataAfterPad = CountAlphabet(p, static_cast<std::size_t>(end - p)) > 0;
    }
    flaws = count.flaws;
    constexpr unsigned kTail[4] = {0, 0, 1, 2};
    return count.alphabet / 4 * 3 + kTail[count.alphabet % 4];
}

struct HexValues {
    int value[256];
};

constexpr HexValues MakeHexValues() {
    HexValues values{};
    for (int c = 0; c < 256; ++c) {
        values.value[c] = util::HexValue(static_cast<char>(c));
    }
    return values;
}

// util::HexValue by table, for the quoted-printable loop.
constexpr HexValues kHexValues = MakeHexValues();

constexpr std::size_t kWordBytes = 8;

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

bool IsUuBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f';
}

// "begin", a space, an octal mode, then a space or the end of the line.
bool IsUuBeginLine(const char* line, std::size_t length) {
    constexpr std::size_t kBeginLength = 6;
    if (length <= kBeginLength || std::memcmp(line, "begin ", kBeginLength) != 0) {
        return false;
    }
    std::size_t i = kBeginLength;
    while (i < length && IsOctalDigit(line[i])) {
        ++i;
    }
    return i > kBeginLength && (i == length || line[i] == ' ');
}

bool IsUuEndLine(const char* line, std::size_t length) {
    std::size_t begin = 0;
    while (begin < length && IsUuBlank(line[begin])) {
        ++begin;
    }
    while (length > begin && IsUuBlank(line[length - 1])) {
        --length;
    }
    return length - begin == 3 && std::memcmp(line + begin, "end", 3) == 0;
}

unsigned UuValue(const char* line, std::size_t length, std::size_t index) {
    return index < length ? static_cast<unsigned>(line[index] - ' ') & 63u : 0u;
}

// The decoded length of a quoted-printable body as TransferDecoder reads it whole, without
// copying it: each '=' found with memchr, and what its sequence takes away.
std::uint64_t QuotedPrintableLength(const char* data, std::size_t size) {
    const char* const end = data + size;
    std::uint64_t removed = 0;
    for (const char* p = data;;) {
        const void* found = std::memchr(p, '=', static_cast<std::size_t>(end - p));
        if (found == nullptr) {
            return size - removed;
        }
        const char* const equal = static_cast<const char*>(found);
        const std::ptrdiff_t after = end - equal - 1;  // the bytes after the '='
        p = equal + 1;
        if (after == 0) {
            ++removed;  // a soft break at the very end
        } else if (equal[1] == '\n') {
            removed += 2;  // soft line break
            p = equal + 2;
        } else if (after >= 2 && equal[1] == '\r' && equal[2] == '\n') {
            removed += 3;  // soft line break
            p = equal + 3;
        } else if (after >= 2 && (kHexValues.value[static_cast<unsigned char>(equal[1])] |
                                  kHexValues.value[static_cast<unsigned char>(equal[2])]) >= 0) {
            removed += 2;  // one byte for three
            p = equal + 3;
        }
        // Any other '=' stays as it stands, and what follows it is read as text.
    }
}

class CountingSink : public ByteSink {
  public:
    bool Write(const char*, std::size_t size) override {
        m_count += size;
        return true;
    }
    std::uint64_t Count() const { return m_count; }

  private:
    std::uint64_t m_count = 0;
};

}  // namespace

TransferEncoding ParseTransferEncoding(std::string_view value) {
    constexpr const char* kBlank = " \t\r\n";
    const std::size_t first = value.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return TransferEncoding::kOther;
    }
    value = value.substr(first, value.find_last_not_of(kBlank) - first + 1);
    struct Name {
        const char* lower;
        TransferEncoding encoding;
    };
    static constexpr Name kNames[] = {
        {"base64", TransferEncoding::kBase64},
        {"quoted-printable", TransferEncoding::kQuotedPrintable},
        {"7bit", TransferEncoding::kSevenBit},
        {"8bit", TransferEncoding::kEightBit},
        {"binary", TransferEncoding::kBinary},
        {"x-uuencode", TransferEncoding::kUuencode},
        {"uuencode", TransferEncoding::kUuencode},
        {"x-uue", TransferEncoding::kUuencode},
    };
    for (const Name& name : kNames) {
        if (EqualsNoCase(value.data(), value.size(), name.lower)) {
            return name.encoding;
        }
    }
    return TransferEncoding::kOther;
}

// Decoded bytes gather here and go to the sink in large pieces; a long run of bytes that
// stand as they are goes to it directly.
class TransferDecoder::Output {
  public:
    static constexpr std::size_t kCapacity = 8192;

    explicit Output(ByteSink& sink) : m_sink(sink) {}

    bool Ok() const { return m_ok; }
    // Room for `size` bytes (at most kCapacity), to be filled and then committed.
    char* Room(std::size_t size) {
        if (kCapacity - m_used < size) {
            Flush();
        }
        return m_buffer + m_used;
    }
    void Commit(std::size_t size) { m_used += size; }
    std::size_t Free() const { return kCapacity - m_used; }
    void Put(char c) { *Room(1) = c, Commit(1); }
    void Append(const char* data, std::size_t size) {
        constexpr std::size_t kDirect = 1024;
        if (size >= kDirect) {
            Flush();
            m_ok = m_ok && m_sink.Write(data, size);
            return;
        }
        std::memcpy(Room(size), data, size);
        Commit(size);
    }
    void Flush() {
        if (m_used > 0) {
            m_ok = m_ok && m_sink.Write(m_buffer, m_used);
            m_used = 0;
        }
    }

  private:
    ByteSink& m_sink;
    char m_buffer[kCapacity];
    std::size_t m_used = 0;
    bool m_ok = true;
};

TransferDecoder::TransferDecoder(TransferEncoding encoding) : m_encoding(encoding) {}

bool TransferDecoder::Feed(const char* data, std::size_t size, ByteSink& sink) {
    if (m_stopped) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    Output out(sink);
    switch (m_encoding) {
        case TransferEncoding::kBase64:
            FeedBase64(data, data + size, out);
            break;
        case TransferEncoding::kQuotedPrintable:
            FeedQuotedPrintable(data, data + size, out);
            break;
        case TransferEncoding::kUuencode:
            FeedUuencode(data, data + size, out);
            break;
        default:
            out.Append(data, size);
            break;
    }
    out.Flush();
    m_stopped = !out.Ok();
    return !m_stopped;
}

bool TransferDecoder::Finish(ByteSink& sink) {
    if (m_stopped) {
        return false;
    }
    Output out(sink);
    switch (m_encoding) {
        case TransferEncoding::kBase64:
            if (!m_padded) {
                EndBase64Group(out);
            }
            break;
        case TransferEncoding::kQuotedPrintable:
            // "=" at the very end is a soft break; a sequence cut short stays as it stands.
            if (m_qpState == QpState::kEqualsCr) {
                out.Append("=\r", 2);
            } else if (m_qpState == QpState::kEqualsHex) {
                out.Put('=');
                out.Put(m_qpHigh);
            }
            m_qpState = QpState::kText;
            break;
        case TransferEncoding::kUuencode:
            if (m_uuLength > 0) {
                EndUuLine(out);
            }
            break;
        default:
            break;
    }
    out.Flush();
    m_stopped = !out.Ok();
    return !m_stopped;
}

void TransferDecoder::FeedBase64(const char* data, const char* dataEnd, Output& out) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* const end = reinterpret_cast<const unsigned char*>(dataEnd);
    while (in < end && out.Ok() && !m_padded) {
        if (m_sextets == 0) {
            // Whole groups, as long as four alphabet characters follow each other, into the
            // room the output has left: it goes to the sink only when full.
            if (out.Free() < 3) {
                out.Flush();
            }
            const std::size_t groups = std::min<std::size_t>((end - in) / 4, out.Free() / 3);
            char* const room = out.Room(groups * 3);
            char* o = room;
            const unsigned char* const limit = in + groups * 4;
            while (in < limit) {
                const std::uint32_t bits = kBase64.shifted[0][in[0]] | kBase64.shifted[1][in[1]] |
                                           kBase64.shifted[2][in[2]] | kBase64.shifted[3][in[3]];
                if (bits & kBad) {
                    break;
                }
                o[0] = static_cast<char>(bits >> 16);
                o[1] = static_cast<char>(bits >> 8);
                o[2] = static_cast<char>(bits);
                o += 3;
                in += 4;
            }
            out.Commit(static_cast<std::size_t>(o - room));
            if (in == limit && groups > 0) {
                continue;
            }
        }
        // One byte at a time until a group is whole, or a byte outside the alphabet leaves
        // none open.
        while (in < end && !m_padded) {
            Base64Byte(*in++, out);
            if (m_sextets == 0) {
                break;
            }
        }
    }
    // Nothing after the padding is data; whether there is any is a flaw.
    for (; m_padded && !m_flaws.dataAfterPad && in < end; ++in) {
        m_flaws.dataAfterPad = IsBase64Alphabet(*in) != 0;
    }
}

void TransferDecoder::Base64Byte(unsigned char c, Output& out) {
    const std::uint32_t bits = kBase64.shifted[3][c];
    if ((bits & kBad) == 0) {
        m_flaws.junk = m_flaws.junk || m_pads > 0;  // padding that data follows
        m_pads = 0;
        m_bits = (m_bits << 6) | bits;
        if (++m_sextets == 4) {
            char* o = out.Room(3);
            o[0] = static_cast<char>(m_bits >> 16);
            o[1] = static_cast<char>(m_bits >> 8);
            o[2] = static_cast<char>(m_bits);
            out.Commit(3);
            m_sextets = 0;
            m_bits = 0;
        }
    } else if (c == '=') {
        if (m_sextets < 2) {
            m_flaws.junk = true;
        } else if (m_sextets + ++m_pads >= 4) {
            EndBase64Group(out);
            m_padded = true;
        }
    } else if (IsBase64Blank(c) == 0) {
        m_flaws.junk = true;
    }
}

// Two or three characters of a group give one or two bytes; a single one is dropped.
void TransferDecoder::EndBase64Group(Output& out) {
    if (m_sextets == 2) {
        out.Put(static_cast<char>(m_bits >> 4));
    } else if (m_sextets == 3) {
        out.Put(static_cast<char>(m_bits >> 10));
        out.Put(static_cast<char>(m_bits >> 2));
    }
    m_sextets = 0;
    m_bits = 0;
    m_pads = 0;
}

void TransferDecoder::FeedQuotedPrintable(const char* p, const char* end, Output& out) {
    while (p < end && out.Ok()) {
        if (m_qpState == QpState::kText) {
            // Whole "=" sequences within the piece are read here; one that the piece cuts goes
            // through the states below. No sequence gives more bytes than it has, so a room as
            // large as the input read is enough.
            const std::size_t chunk =
                std::min(static_cast<std::size_t>(end - p), Output::kCapacity - kWordBytes);
            char* const room = out.Room(chunk + kWordBytes);
            char* o = room;
            const char* const chunkEnd = p + chunk;
            while (p < chunkEnd) {
                // Eight bytes at a time while they hold no '=': copied whole, the word tested
                // for a byte equal to '=' (the word may be written past the run; the room has
                // a word to spare).
                while (chunkEnd - p >= static_cast<std::ptrdiff_t>(kWordBytes)) {
                    std::uint64_t word;
                    std::memcpy(&word, p, kWordBytes);
                    std::memcpy(o, &word, kWordBytes);
                    const std::uint64_t x = word ^ 0x3D3D3D3D3D3D3D3Dull;
                    if (((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0) {
                        break;
                    }
                    p += kWordBytes;
                    o += kWordBytes;
                }
                while (p < chunkEnd && *p != '=') {
                    *o++ = *p++;
                }
                if (p == chunkEnd || end - p < 3) {
                    break;
                }
                const int high = kHexValues.value[static_cast<unsigned char>(p[1])];
                const int low = kHexValues.value[static_cast<unsigned char>(p[2])];
                if ((high | low) >= 0) {
                    *o++ = static_cast<char>(high * 16 + low);
                    p += 3;
                } else if (p[1] == '\n') {
                    p += 2;  // soft line break
                } else if (p[1] == '\r' && p[2] == '\n') {
                    p += 3;  // soft line break
                } else {
                    *o++ = *p++;  // a broken '=' stays; what follows is read as text
                }
            }
            out.Commit(static_cast<std::size_t>(o - room));
            // The last two bytes, which a sequence could run past, one at a time.
            if (p < end && end - p < 3) {
                if (*p == '=') {
                    m_qpState = QpState::kEquals;
                } else {
                    out.Put(*p);
                }
                ++p;
            }
            continue;
        }
        switch (m_qpState) {
            case QpState::kEquals:
                if (*p == '\n') {
                    ++p;  // soft line break
                    m_qpState = QpState::kText;
                } else if (*p == '\r') {
                    ++p;
                    m_qpState = QpState::kEqualsCr;
                } else if (util::HexValue(*p) >= 0) {
                    m_qpHigh = *p++;
                    m_qpState = QpState::kEqualsHex;
                } else {
                    out.Put('=');  // the byte after it is read as text
                    m_qpState = QpState::kText;
                }
                break;
            case QpState::kEqualsCr:
                if (*p == '\n') {
                    ++p;  // soft line break
                } else {
                    out.Append("=\r", 2);
                }
                m_qpState = QpState::kText;
                break;
            case QpState::kEqualsHex: {
                const int low = util::HexValue(*p);
                if (low >= 0) {
                    out.Put(static_cast<char>(util::HexValue(m_qpHigh) * 16 + low));
                    ++p;
                } else {
                    out.Put('=');
                    out.Put(m_qpHigh);
                }
                m_qpState = QpState::kText;
                break;
            }
            case QpState::kText:
                break;
        }
    }
}

void TransferDecoder::FeedUuencode(const char* p, const char* end, Output& out) {
    while (p < end && out.Ok() && m_uuState != UuState::kEnded) {
        const char* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* lineEnd = lf == nullptr ? end : lf;
        // Only the start of a line counts; the rest of a longer one is passed over.
        const std::size_t take =
            std::min(static_cast<std::size_t>(lineEnd - p), kUuLineCapacity - m_uuLength);
        std::memcpy(m_uuLine + m_uuLength, p, take);
        m_uuLength += take;
        if (lf == nullptr) {
            return;
        }
        EndUuLine(out);
        p = lf + 1;
    }
}

void TransferDecoder::EndUuLine(Output& out) {
    std::size_t length = m_uuLength;
    m_uuLength = 0;
    if (length > 0 && m_uuLine[length - 1] == '\r') {
        --length;
    }
    const char* line = m_uuLine;
    if (m_uuState == UuState::kBeforeBegin) {
        if (IsUuBeginLine(line, length)) {
            m_uuState = UuState::kLines;
        }
        return;
    }
    if (m_uuState != UuState::kLines || length == 0) {
        return;
    }
    if (IsUuEndLine(line, length)) {
        m_uuState = UuState::kEnded;
        return;
    }
    const std::size_t count = UuValue(line, length, 0);
    if (count == 0) {
        m_uuState = UuState::kEnded;  // the line that ends the data ("`" or a space)
        return;
    }
    for (std::size_t done = 0, index = 1; done < count; done += 3, index += 4) {
        const unsigned a = UuValue(line, length, index);
        const unsigned b = UuValue(line, length, index + 1);
        const unsigned c = UuValue(line, length, index + 2);
        const unsigned d = UuValue(line, length, index + 3);
        const char bytes[3] = {static_cast<char>((a << 2) | (b >> 4)),
                               static_cast<char>((b << 4) | (c >> 2)),
                               static_cast<char>((c << 6) | d)};
        out.Append(bytes, std::min<std::size_t>(3, count - done));
    }
}

std::uint64_t DecodedLength(TransferEncoding encoding, const char* data, std::size_t size,
                            DecodingFlaws* flaws) {
    DecodingFlaws found;
    std::uint64_t length = size;
    switch (encoding) {
        case TransferEncoding::kBase64:
            length = Base64Length(reinterpret_cast<const unsigned char*>(data), size, found);
            break;
        case TransferEncoding::kQuotedPrintable:
            length = QuotedPrintableLength(data, size);
            break;
        case TransferEncoding::kUuencode: {
            CountingSink counter;
            TransferDecoder decoder(encoding);
            decoder.Feed(data, size, counter);
            decoder.Finish(counter);
            length = counter.Count();
            found = decoder.Flaws();
            break;
        }
        default:
            break;
    }
    if (flaws != nullptr) {
        *flaws = found;
    }
    return length;
}

}  // namespace zuattach::mime
