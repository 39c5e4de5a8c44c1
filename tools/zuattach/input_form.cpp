/*
 * Works out which of four forms an input text is in and picks the one a command should read.
 * ChooseForm takes the candidates from DetectForms, keeps those the command accepts and succeeds
 * only when exactly one is left; otherwise it composes the message for the user. Three forms are
 * recognized by surface marks alone, while the length-prefixed form is walked through by IaWalker.
 * The walker stops at its first failure, so its position and its problem text describe the same
 * spot.
 */
#include "input_form.h"

#include <algorithm>

namespace zuattach::cli {
namespace {

// Each number in the length-prefixed form has this width, so no count or length can exceed 999.
constexpr std::size_t kFieldWidth = 3;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A header field name is made of printable US-ASCII characters other than the colon.
bool IsFieldNameChar(char c) {
    // A byte from 0x80 up fails on either kind of platform: as a negative value where char is
    // signed, by the upper bound where it is not.
    return c > ' ' && c < 0x7F && c != ':';
}

bool OnlyBlanks(std::string_view text) {
    for (char c : text) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

// Reads the block field by field; each step knows what it reads, for the message.
class IaWalker {
  public:
    // Keeps only a view, so the text must outlive the walker.
    explicit IaWalker(std::string_view text) : m_text(text) {}

    // Reads version, list tags and records in this order, each step moving m_pos past what it
    // read. "001000000" is a complete list without tags or records and leaves the position at 9.
    // Bytes after the last record are not looked at.
    bool List() {
        std::size_t tags = 0;
        std::size_t records = 0;
        if (!Version("the list") || !Number("the number of list tags", tags)) {
            return false;
        }
        for (std::size_t i = 0; i < tags; ++i) {
            if (!Entry("list tag " + std::to_string(i))) {
                return false;
            }
        }
        if (!Number("the number of records", records)) {
            return false;
        }
        for (std::size_t r = 0; r < records; ++r) {
            if (!Record(r)) {
                return false;
            }
        }
        return true;
    }

    std::size_t position() const { return m_pos; }
    const std::string& problem() const { return m_problem; }

  private:
    bool Record(std::size_t index) {
        const std::string what = "record " + std::to_string(index);
        std::size_t tags = 0;
        if (!Version(what) || !Number("the number of tags of " + what, tags)) {
            return false;
        }
        for (std::size_t i = 0; i < tags; ++i) {
            if (!Entry("tag " + std::to_string(i) + " of " + what)) {
                return false;
            }
        }
        return true;
    }

    bool Entry(const std::string& what) {
        return Bytes("the name of " + what) && Bytes("the value of " + what);
    }

    // Skips a length and as many bytes, whatever they hold: "004Name" moves the position by 7.
    bool Bytes(const std::string& what) {
        std::size_t length = 0;
        if (!Number("the length of " + what, length)) {
            return false;
        }
        // m_pos never passes the end of the text, so the difference cannot wrap around.
        if (m_text.size() - m_pos < length) {
            return Fail("the length of " + what + " is " + std::to_string(length) + ", but only " +
                        std::to_string(m_text.size() - m_pos) + " bytes follow");
        }
        m_pos += length;
        return true;
    }

    bool Version(const std::string& what) {
        std::size_t version = 0;
        if (!Number("the version of " + what, version)) {
            return false;
        }
        if (version != 1) {
            // Number has already moved past the field; stepping back makes Fail report where the
            // version begins.
            m_pos -= kFieldWidth;
            return Fail("the version of " + what + " is " + std::to_string(version) + ", not 1");
        }
        return true;
    }

    // m_pos moves only after all the digits are read, so a failure is reported at the start of the
    // field. For "012" the value goes 0, 1, 12.
    bool Number(const std::string& what, std::size_t& value) {
        if (m_text.size() - m_pos < kFieldWidth) {
            return Fail("the text ends where " + what + " should stand");
        }
        value = 0;
        for (std::size_t i = 0; i < kFieldWidth; ++i) {
            const char c = m_text[m_pos + i];
            if (!IsDigit(c)) {
                return Fail(what + " is not three digits");
            }
            value = value * 10 + static_cast<std::size_t>(c - '0');
        }
        m_pos += kFieldWidth;
        return true;
    }

    // The result is false so that callers can return it directly. The message takes m_pos as it is
    // now, so the position has to be right before the call.
    bool Fail(std::string problem) {
        m_problem = "at byte " + std::to_string(m_pos) + ", " + problem;
        return false;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_problem;
};

// "Subject: x" passes; "From x" does not, because the scan stops at the space instead of a colon.
bool StartsWithHeaderField(std::string_view text) {
    if (text.empty() || !IsLetter(text[0])) {
        return false;
    }
    std::size_t i = 1;
    while (i < text.size() && IsFieldNameChar(text[i])) {
        ++i;
    }
    return i < text.size() && text[i] == ':';
}

bool StartsWithJsonObject(std::string_view text) {
    // A UTF-8 byte order mark may precede the brace. On a shorter text substr just returns less,
    // which compares unequal.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    // The first character that is not blank decides; whether the rest is valid JSON is left to the
    // parser.
    for (char c : text) {
        if (!IsBlank(c)) {
            return c == '{';
        }
    }
    return false;
}

}  // namespace

const char* FormName(Form form) {
    switch (form) {
        case Form::Tags:
            return "tags";
        case Form::Ia:
            return "ia";
        case Form::Mime:
            return "mime";
        case Form::Json:
            return "json";
    }
    return "?";
}

// Compares with FormName's own results, so the names accepted and the names printed cannot drift
// apart.
std::optional<Form> ParseFormName(std::string_view name) {
    for (Form form : {Form::Tags, Form::Ia, Form::Mime, Form::Json}) {
        if (name == FormName(form)) {
            return form;
        }
    }
    return std::nullopt;
}

const char* FormDescription(Form form) {
    switch (form) {
        case Form::Tags:
            return "a text with a tag block";
        case Form::Ia:
            return "a length-prefixed block";
        case Form::Mime:
            return "a MIME text";
        case Form::Json:
            return "JSON";
    }
    return "?";
}

// Sets both outputs either way: on success `end` is the first byte after the block and `problem`
// is empty, on failure `end` is where the walk stopped.
bool CheckIaListBlock(std::string_view text, std::size_t& end, std::string& problem) {
    IaWalker walker(text);
    const bool ok = walker.List();
    end = walker.position();
    problem = walker.problem();
    return ok;
}

// Several forms can apply at once: a text that begins with a header field and has a tag block
// further down gives Tags and Mime.
std::vector<Form> DetectForms(std::string_view text) {
    std::vector<Form> forms;
    std::size_t iaEnd = 0;
    std::string iaProblem;
    // Blanks after the block, such as a final line feed, do not count against it.
    const bool ia = CheckIaListBlock(text, iaEnd, iaProblem) && OnlyBlanks(text.substr(iaEnd));
    if (text.find("<<ZUBEGIN>>") != std::string_view::npos) {
        forms.push_back(Form::Tags);
    }
    if (ia) {
        forms.push_back(Form::Ia);
    }
    if (!ia && StartsWithHeaderField(text)) {
        forms.push_back(Form::Mime);
    }
    if (StartsWithJsonObject(text)) {
        forms.push_back(Form::Json);
    }
    return forms;
}

namespace {

// Why a text that starts like a length-prefixed block is none.
std::string IaHint(std::string_view text) {
    // The length test has to come first, as it guards the three index accesses.
    if (text.size() < kFieldWidth || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2])) {
        return std::string();
    }
    std::size_t end = 0;
    std::string problem;
    // This runs only when no form was detected, so a block that reads well here must have other
    // text than blanks behind it.
    if (CheckIaListBlock(text, end, problem)) {
        problem = "text follows the block's end at byte " + std::to_string(end);
    }
    return "; as a length-prefixed block: " + problem;
}

// "a MIME text (mime) or JSON (json)"
std::string Describe(const std::vector<Form>& forms) {
    std::string text;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (i > 0) {
            // Three forms read "A, B or C", two read "A or B".
            text += i + 1 == forms.size() ? " or " : ", ";
        }
        text += std::string(FormDescription(forms[i])) + " (" + FormName(forms[i]) + ")";
    }
    return text;
}

}  // namespace

const std::vector<Form>& AllForms() {
    static const std::vector<Form> kAll = {Form::Tags, Form::Ia, Form::Mime, Form::Json};
    return kAll;
}

// Writes `form` only on success and `problem` only on failure.
bool ChooseForm(std::string_view text, const std::vector<Form>& accepted, Form& form,
                std::string& problem) {
    const std::vector<Form> detected = DetectForms(text);
    std::vector<Form> forms;
    for (Form candidate : detected) {
        if (std::find(accepted.begin(), accepted.end(), candidate) != accepted.end()) {
            forms.push_back(candidate);
        }
    }
    if (forms.size() == 1) {
        form = forms.front();
        return true;
    }
    if (forms.empty()) {
        // Tested before the empty detection result, which a blank text has as well and which would
        // bring up the long list of forms.
        if (OnlyBlanks(text)) {
            problem = "the input is empty";
        } else if (detected.empty()) {
            problem = "the input is none of the forms the tool reads (" + Describe(AllForms()) +
                      ")" + IaHint(text);
        } else {
            problem = "the input looks like " + Describe(detected) + ", but this command reads " +
                      Describe(accepted);
        }
        return false;
    }
    problem = "the input could be " + Describe(forms) + "; say which with --from";
    return false;
}

}  // namespace zuattach::cli
