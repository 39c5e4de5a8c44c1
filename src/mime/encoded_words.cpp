#include "mime/encoded_words.h"

#include <cstddef>

#include "mime/mime_text.h"
#include "mime/transfer_encoding.h"
#include "platform/charset.h"
#include "util/utf8_text.h"

namespace zuattach::mime {
namespace {

// The bytes of a charset and an encoding: RFC 2045 token bytes but '.', an especial of RFC
// 2047, and '*', which ends a charset and starts the language of RFC 2231.
bool IsWordTokenByte(char c) {
    return IsTokenByte(c) && c != '.' && c != '*';
}

bool IsFoldSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAllFoldSpace(std::string_view text) {
    for (char c : text) {
        if (!IsFoldSpace(c)) {
            return false;
        }
    }
    return true;
}

struct EncodedWord {
    std::string_view charset;
    char encoding;  // 'b' or 'q'
    std::string_view text;
    std::size_t end;  // just after the closing "?="
};

class WordReader {
  public:
    explicit WordReader(std::string_view text) : m_text(text) {}

    // The encoded word that starts at `start` (where "=?" stands), if one does.
    bool ReadAt(std::size_t start, EncodedWord& word) {
        std::size_t i = start + 2;
        const std::size_t charsetBegin = i;
        while (i < m_text.size() && IsWordTokenByte(m_text[i])) {
            ++i;
        }
        if (i == charsetBegin) {
            return false;
        }
        word.charset = m_text.substr(charsetBegin, i - charsetBegin);
        if (i < m_text.size() && m_text[i] == '*') {
            const std::size_t languageBegin = ++i;
            while (i < m_text.size() && (IsWordTokenByte(m_text[i]))) {
                ++i;
            }
            if (i == languageBegin) {
                return false;
            }
        }
        if (i + 3 > m_text.size() || m_text[i] != '?' || m_text[i + 2] != '?') {
            return false;
        }
        word.encoding = LowerAscii(m_text[i + 1]);
        if (word.encoding != 'b' && word.encoding != 'q') {
            return false;
        }
        // No '?' can stand in the text, so no word can begin inside it: every byte is read
        // by one word at most, and a text without a closing "?=" is given up at its next '?'.
        const std::size_t textBegin = i + 3;
        std::size_t close = textBegin;
        while (close < m_text.size() && m_text[close] != '?' && m_text[close] != '\r' &&
               m_text[close] != '\n') {
            ++close;
        }
        if (close + 1 >= m_text.size() || m_text[close] != '?' || m_text[close + 1] != '=') {
            return false;
        }
        word.text = m_text.substr(textBegin, close - textBegin);
        word.end = close + 2;
        return true;
    }

  private:
    std::string_view m_text;
};

class StringSink : public ByteSink {
  public:
    explicit StringSink(std::string& out) : m_out(out) {}
    bool Write(const char* data, std::size_t size) override {
        m_out.append(data, size);
        return true;
    }

  private:
    std::string& m_out;
};

void AppendWordBytes(const EncodedWord& word, std::string& bytes) {
    if (word.encoding == 'b') {
        StringSink sink(bytes);
        TransferDecoder decoder(TransferEncoding::kBase64);
        decoder.Feed(word.text.data(), word.text.size(), sink);
        decoder.Finish(sink);
        return;
    }
    // Q: an underscore in the text is a space, "=5F" an underscore.
    std::string text(word.text);
    for (char& c : text) {
        c = c == '_' ? ' ' : c;
    }
    AppendHexEscapesDecoded(text, '=', bytes);
}

bool SameCharset(std::string_view a, std::string_view b) {
    const platform::KnownCharset* known = platform::FindCharset(a);
    if (known != nullptr) {
        return known == platform::FindCharset(b);
    }
    return util::EqualsIgnoringAsciiCase(a, b);
}

// Text outside encoded words: UTF-8 as it stands (RFC 6532). Bytes that are not UTF-8 are the
// 8-bit text of a mailer that named no charset, read as Windows-1252 (of which ISO 8859-1 text
// is a part), as GMime's fallback reads them: "K\xF6ln.pdf" is "Köln.pdf", not "K\uFFFDln.pdf".
// The valid sequences among them stay, so UTF-8 with one stray byte keeps its characters.
void AppendRawText(std::string_view text, std::string& out) {
    if (util::IsValidUtf8(text)) {
        out.append(text.data(), text.size());
        return;
    }
    for (std::size_t i = 0; i < text.size();) {
        const util::Utf8Sequence sequence = util::ReadUtf8(text, i);
        const std::string_view bytes = text.substr(i, sequence.length);
        if (sequence.valid || platform::AppendAsUtf8("windows-1252", bytes, out) ==
                                  platform::CharsetConversion::kUnknownCharset) {
            util::AppendValidUtf8(bytes, out);
        }
        i += sequence.length;
    }
}

}  // namespace

std::string DecodeEncodedWords(std::string_view text) {
    std::string out;
    WordReader reader(text);
    // The bytes of the run of adjacent words in one charset, not yet converted.
    std::string runBytes;
    std::string_view runCharset;
    bool inRun = false;
    std::size_t textStart = 0;  // where the text after the last word begins
    std::size_t search = 0;
    for (;;) {
        const std::size_t start = text.find("=?", search);
        if (start == std::string_view::npos) {
            break;
        }
        EncodedWord word;
        if (!reader.ReadAt(start, word)) {
            search = start + 1;
            continue;
        }
        const std::string_view between = text.substr(textStart, start - textStart);
        const bool joins = inRun && IsAllFoldSpace(between);
        if (inRun && !(joins && SameCharset(runCharset, word.charset))) {
            platform::AppendConvertedOrUtf8(runCharset, runBytes, out);
            runBytes.clear();
        }
        if (!joins) {
            AppendRawText(between, out);
        }
        runCharset = word.charset;
        AppendWordBytes(word, runBytes);
        inRun = true;
        textStart = word.end;
        search = word.end;
    }
    if (inRun) {
        platform::AppendConvertedOrUtf8(runCharset, runBytes, out);
    }
    AppendRawText(text.substr(textStart), out);
    return out;
}

}  // namespace zuattach::mime
