/*
 * Writes an attachment list as JSON and reads it back. The writer appends text directly:
 * AppendTags picks an object or an array of pairs for a set of tags, and AppendJsonElement picks a
 * string or a base64 object for each name and value. The reader feeds the events of the nlohmann
 * parser to ListReader, a state machine whose stack of frames says what may come next and which
 * fills the ListModel as it goes. Finish has to follow a complete parse, because the version that
 * decides how names and values are read may come last. The first failure stops the reading, and
 * its message is the one reported.
 */
#include "forms/json_form.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/byte_escape.h"
#include "forms/base64.h"
#include "util/utf8_sequence.h"

namespace zuattach::cli {
namespace {

using Json = nlohmann::json;

// Written into each object and the only number the reader accepts. A list without a version is
// read with byte escapes instead.
constexpr std::uint64_t kVersion = 2;

const char kElement[] = "a string or {\"base64\": \"...\"}";

// Given for version 3 and for a member that only the report has, whichever the reader meets first.
const char kReportLine[] =
    "this is a line of zuattach scan --json (\"version\": 3), the report of a message, not an "
    "attachment list: zuattach scan --to json writes its list";

// Bytes that a JSON string carries as they are: valid UTF-8 without a NUL.
bool IsText(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const util::Utf8Sequence sequence = util::ReadUtf8(bytes, i);
        if (!sequence.valid || bytes[i] == '\0') {
            return false;
        }
        i += sequence.length;
    }
    return true;
}

// `text` (valid UTF-8) as a JSON string, escaped as the JSON library's dump escapes it: '"',
// '\\' and the control characters below 0x20 (\b, \t, \n, \f, \r, or \u00XX in lower case).
// Written here, not through a document of the library: a scan writes many.
void AppendJsonString(std::string_view text, std::string& out) {
    // Bytes that need no escape are copied in runs. For a"b the quote at index 1 flushes "a",
    // writes \" and sets `plain` to 2; the append after the loop adds "b".
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // the start of the bytes not yet appended
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The comparison needs the unsigned value: as a signed char, the bytes of a multi-byte
        // UTF-8 sequence would be negative and be taken for control characters.
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text, plain, i - plain);
        plain = i + 1;
        out += '\\';
        switch (c) {
            case '"':
            case '\\':
                out += static_cast<char>(c);
                break;
            case '\b':
                out += 'b';
                break;
            case '\t':
                out += 't';
                break;
            case '\n':
                out += 'n';
                break;
            case '\f':
                out += 'f';
                break;
            case '\r':
                out += 'r';
                break;
            default:
                out += "u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}

}  // namespace

// The single byte 0xFF is no UTF-8 and becomes {"base64": "/w=="}. File names and error messages
// pass through here as well, so the output stays valid JSON whatever bytes they hold.
void AppendJsonElement(std::string_view bytes, std::string& out) {
    if (IsText(bytes)) {
        AppendJsonString(bytes, out);
    } else {
        out += "{\"base64\": \"";
        out += EncodeBase64(bytes);
        out += "\"}";
    }
}

namespace {

void AppendElement(const std::string& bytes, std::string& out) {
    AppendJsonElement(bytes, out);
}

// A JSON key can only be a string, so a single name that is not text turns the whole set into an
// array of pairs. Values have no say in this, since a base64 object can stand as a value in either
// shape.
bool NamesAreText(const Tags& tags) {
    return std::all_of(tags.begin(), tags.end(), [](const Tag& tag) { return IsText(tag.name); });
}

// The layout of a dump, written here so that it stays linear however many tags an object has
// (the library's ordered objects look every new key up one by one). `indent` is that of the
// line the object starts on.
void AppendTags(const Tags& tags, JsonLayout layout, const std::string& indent, std::string& out) {
    // An empty set takes one spelling in both layouts, and without this return the indented layout
    // would spread the brackets over two lines.
    if (tags.empty()) {
        out += "{}";
        return;
    }
    const bool oneLine = layout == JsonLayout::kOneLine;
    const bool asObject = NamesAreText(tags);
    out += asObject ? '{' : '[';
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (oneLine) {
            out += i > 0 ? ", " : "";
        } else {
            out += i > 0 ? ",\n" : "\n";
            // Members stand two blanks deeper than the line the object starts on, and the closing
            // bracket returns to `indent`: with an indent of four, names stand at six and the
            // bracket at four.
            out += indent + "  ";
        }
        if (asObject) {
            AppendElement(tags[i].name, out);
            out += ": ";
            AppendElement(tags[i].value, out);
        } else {
            out += '[';
            AppendElement(tags[i].name, out);
            out += ", ";
            AppendElement(tags[i].value, out);
            out += ']';
        }
    }
    if (!oneLine) {
        out += "\n" + indent;
    }
    out += asObject ? '}' : ']';
}

// Builds the model straight from the parser's events, so that the structure is checked as it
// is read: nesting is bounded by the form, and duplicate names are seen, which a parsed
// document would have merged silently. "version" may come after the tags, so the byte escapes
// of version 1.0 and the names are checked once the whole object is read (Finish).
class ListReader {
  public:
    using string_t = Json::string_t;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using binary_t = Json::binary_t;

    // Holds the list by reference and appends to it, so the list must outlive the reader and start
    // out empty; ReadJson sees to both.
    explicit ListReader(ListModel& list) : m_list(list) {}

    const std::string& problem() const { return m_problem; }

    // The public methods from here to parse_error are the events of the parser's SAX interface, so
    // their names and signatures are fixed by the library. Returning false stops the parse.
    bool null() { return Unexpected("null"); }
    bool boolean(bool) { return Unexpected("a boolean"); }
    // The parser sends integers with a minus sign here and the others to number_unsigned, so a
    // plain 2 arrives there.
    bool number_integer(number_integer_t value) {
        return Number(value >= 0 && static_cast<std::uint64_t>(value) == kVersion,
                      std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) {
        return Number(value == kVersion, std::to_string(value));
    }
    // A number written as a float is refused as the version even if it equals 2: "2.0" fails with
    // "unknown version 2.0".
    bool number_float(number_float_t, const string_t& text) { return Number(false, text); }
    bool binary(binary_t&) { return Unexpected("binary data"); }

    bool string(string_t& text) {
        switch (Top()) {
            case Frame::kSkipped:
                return SkipScalar();
            case Frame::kTagObject:
            case Frame::kPair:
                return Element(std::move(text));
            case Frame::kBase64Object: {
                std::string bytes;
                if (!DecodeBase64(text, bytes)) {
                    return Fail(Where() + "\"" + Printable(text.substr(0, 40)) +
                                "\" is not base64 as the form writes it (the standard alphabet, "
                                "padded with \"=\")");
                }
                // Kept until the object closes. Only then is it certain that nothing else stands
                // beside "base64", and end_object passes the bytes on.
                m_base64 = std::move(bytes);
                m_base64Seen = true;
                return true;
            }
            default:
                return Unexpected("a string");
        }
    }

    // Where the place for a value has its own frame, as for "tags", that frame is replaced rather
    // than covered, so the single pop in end_object leads back to kTop. Inside the array of
    // records or a set of tags a new frame is pushed, because the enclosing one goes on
    // afterwards.
    bool start_object(std::size_t) {
        switch (Top()) {
            case Frame::kNone:
                if (m_done) {
                    return Unexpected("an object");
                }
                m_frames.push_back(Frame::kTop);
                return true;
            case Frame::kSkipped:
                ++m_skipDepth;
                return true;
            case Frame::kTagsValue:
                m_frames.back() = Frame::kTagObject;
                OpenTags(m_list.listTags, "list tags: ");
                return true;
            case Frame::kRecords:
                // Growing the vector may move the earlier records, which would leave m_tags
                // dangling. That does no harm because OpenTags points it at the new record before
                // the next tag is added.
                m_list.records.emplace_back();
                OpenTags(m_list.records.back(), RecordWhere(m_list.records.size() - 1));
                m_frames.push_back(Frame::kTagObject);
                return true;
            case Frame::kTagObject:
            case Frame::kPair:
                NoteVersion2(Where() + "{\"base64\": ...}");
                m_frames.push_back(Frame::kBase64Object);
                m_base64Seen = false;
                return true;
            default:
                return Unexpected("an object");
        }
    }

    bool key(string_t& text) {
        switch (Top()) {
            case Frame::kTop:
                return TopMember(text);
            case Frame::kSkipped:
                return true;
            case Frame::kTagObject:
                // Checked here because a name given as a key does not pass through Element, which
                // makes the same check for other names and values.
                if (text.find('\0') != std::string::npos) {
                    return Fail(Where() + "the tag name \"" + Printable(text) +
                                "\" holds a NUL byte, which a tag cannot carry");
                }
                // Waits here for its value; Element joins the two, and messages about the value
                // quote this name.
                m_pendingName = std::move(text);
                return true;
            default:  // Base64Object, the only other object
                // m_base64Seen is set by the first value, so a second "base64" key is refused as
                // well as any other key.
                if (text != "base64" || m_base64Seen) {
                    return Fail(Where() +
                                "an object in place of a name or value must be "
                                "{\"base64\": \"...\"}, with nothing else");
                }
                return true;
        }
    }

    bool end_object() {
        const Frame frame = Top();
        // Popped before anything else, so that Element below sees the frame around the base64
        // object, kTagObject or kPair, and stores the bytes there.
        m_frames.pop_back();
        if (frame == Frame::kSkipped) {
            return EndSkipped();
        }
        if (frame == Frame::kTop) {
            m_done = true;
        } else if (frame == Frame::kBase64Object) {
            if (!m_base64Seen) {
                return Fail(Where() +
                            "{} in place of a name or value; write {\"base64\": \"...\"}");
            }
            return Element(std::move(m_base64));
        }
        return true;
    }

    bool start_array(std::size_t) {
        switch (Top()) {
            case Frame::kSkipped:
                ++m_skipDepth;
                return true;
            case Frame::kTagsValue:
                NoteVersion2("list tags as an array of pairs");
                m_frames.back() = Frame::kPairList;
                OpenTags(m_list.listTags, "list tags: ");
                return true;
            case Frame::kRecordsValue:
                m_frames.back() = Frame::kRecords;
                return true;
            case Frame::kRecords:
                m_list.records.emplace_back();
                OpenTags(m_list.records.back(), RecordWhere(m_list.records.size() - 1));
                NoteVersion2("record " + std::to_string(m_list.records.size() - 1) +
                             " as an array of pairs");
                m_frames.push_back(Frame::kPairList);
                return true;
            case Frame::kPairList:
                m_frames.push_back(Frame::kPair);
                // The previous pair was moved into the tags, so name, value and count all start
                // afresh.
                m_pair = Tag{};
                m_pairElements = 0;
                return true;
            default:
                return Unexpected("an array");
        }
    }

    bool end_array() {
        const Frame frame = Top();
        m_frames.pop_back();
        if (frame == Frame::kSkipped) {
            return EndSkipped();
        }
        if (frame == Frame::kPair) {
            // Element goes on counting past two without storing, so the message can give the real
            // number: ["a", "b", "c"] is reported as 3 elements.
            if (m_pairElements != 2) {
                return Fail(Where() + "a pair has " + std::to_string(m_pairElements) +
                            (m_pairElements == 1 ? " element" : " elements") +
                            "; it must be [name, value]");
            }
            m_tags->push_back(std::move(m_pair));
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string text = error.what();
        const std::size_t prefixEnd = text.find("] ");
        if (text.rfind("[json.exception", 0) == 0 && prefixEnd != std::string::npos) {
            text.erase(0, prefixEnd + 2);
        }
        // A syntax error ends the parse, so Finish does not run after it.
        return Fail("not valid JSON: " + text);
    }

    // Once the text is read: the byte escapes of version 1.0, and the names of each object.
    bool Finish() {
        // Pairs and base64 objects need the version stated, as they are not part of the older
        // form. {"tags": [["a", "b"]]} alone fails with "list tags as an array of pairs belongs to
        // the form of version 2".
        if (!m_version2 && !m_version2Feature.empty()) {
            return Fail(m_version2Feature +
                        " belongs to the form of version 2; the list needs \"version\": 2");
        }
        if (!FinishTags(m_list.listTags, "list tags: ")) {
            return false;
        }
        for (std::size_t i = 0; i < m_list.records.size(); ++i) {
            if (!FinishTags(m_list.records[i], RecordWhere(i))) {
                return false;
            }
        }
        return true;
    }

  private:
    // What the parser is inside of, or which value it has to deliver next. kVersion is popped by
    // its number, kTagsValue and kRecordsValue are turned into the frame of the container that
    // arrives, and kSkipped stays while m_skipDepth counts the containers opened within it. The
    // others end with their closing bracket.
    enum class Frame {
        kNone,          // before the list object, and after it
        kTop,           // the list object: keys are its members
        kVersion,       // the value of "version" comes next
        kSkipped,       // the value of "file", "message" or "defects", skipped
        kTagsValue,     // the value of "tags" comes next
        kRecordsValue,  // the value of "records" comes next
        kRecords,       // the array of records
        kTagObject,     // tags as an object: keys are names
        kPairList,      // tags as an array of pairs
        kPair,          // one [name, value]
        kBase64Object   // {"base64": "..."}
    };

    Frame Top() const { return m_frames.empty() ? Frame::kNone : m_frames.back(); }

    static std::string RecordWhere(std::size_t index) {
        return "record " + std::to_string(index) + ": ";
    }

    const std::string& Where() const { return m_where; }

    // Sets target and message prefix together, so that a message names the set of tags that is
    // being filled. Both stay set after the set closes, until the next one opens.
    void OpenTags(Tags& tags, std::string where) {
        m_tags = &tags;
        m_where = std::move(where);
    }

    // Only the first use is kept, so Finish names the place that comes first in the text.
    void NoteVersion2(std::string what) {
        if (m_version2Feature.empty()) {
            m_version2Feature = std::move(what);
        }
    }

    bool TopMember(const std::string& name) {
        static const char* const kMembers[] = {"version", "tags",    "records",
                                               "file",    "message", "defects"};
        static const char* const kReportMembers[] = {"index", "messageId", "subject",
                                                     "attachments"};
        // Looked up before the known members, since these names would otherwise be reported merely
        // as unknown.
        if (std::find(std::begin(kReportMembers), std::end(kReportMembers), name) !=
            std::end(kReportMembers)) {
            return Fail(kReportLine);
        }
        if (std::find(std::begin(kMembers), std::end(kMembers), name) == std::end(kMembers)) {
            return Fail("unknown member \"" + Printable(name) +
                        "\" (the list has \"version\", \"tags\", \"records\", \"file\", "
                        "\"message\" and \"defects\")");
        }
        // The parser passes on each key as it comes, repeated or not, so the repeat has to be
        // caught here. The name is quoted without Printable because it is one of kMembers by now.
        if (!m_topNames.insert(name).second) {
            return Fail("the member \"" + name + "\" occurs twice");
        }
        if (name == "version") {
            m_frames.push_back(Frame::kVersion);
        } else if (name == "tags") {
            m_frames.push_back(Frame::kTagsValue);
        } else if (name == "records") {
            m_frames.push_back(Frame::kRecordsValue);
        } else {
            // WriteJson adds these members to say where a list comes from. They are no part of the
            // model, so their values are passed over whatever their type.
            m_frames.push_back(Frame::kSkipped);
            m_skipDepth = 0;
        }
        return true;
    }

    // A number is only ever the version; `text` is how the text wrote it.
    bool Number(bool isTwo, const std::string& text) {
        // Numbers elsewhere are left to Unexpected, which lets them pass within a skipped member,
        // such as "message": 3, and refuses them otherwise.
        if (Top() != Frame::kVersion) {
            return Unexpected("a number");
        }
        // Compares the text as written, so 3 gets the hint about the report while 3.0 counts as an
        // unknown version.
        if (text == "3") {
            return Fail(kReportLine);
        }
        if (!isTwo) {
            return Fail("unknown version " + Printable(text) +
                        "; the tool reads \"version\": 2, and lists without a version in the "
                        "form of version 1.0");
        }
        m_version2 = true;
        m_frames.pop_back();
        return true;
    }

    bool SkipScalar() {
        // At depth 0 the scalar is the member's whole value and the frame is done. Deeper down it
        // belongs to a container, whose end will deal with the frame.
        if (m_skipDepth == 0) {
            m_frames.pop_back();
        }
        return true;
    }

    bool EndSkipped() {
        // The caller has already popped the frame, and it is put back while containers remain
        // open. For "defects": [{"part": "x"}] the depth rises to 2; the brace lowers it to 1 and
        // restores the frame, the bracket lowers it to 0, and kTop is on top again.
        if (--m_skipDepth > 0) {
            m_frames.push_back(Frame::kSkipped);
        }
        return true;
    }

    // A name or value of the tags being read.
    bool Element(std::string bytes) {
        if (bytes.find('\0') != std::string::npos) {
            return Fail(Where() + ElementName() + " holds a NUL byte, which a tag cannot carry");
        }
        // Under kTagObject the name came as a key, so this is the value and completes the tag.
        // Otherwise the frame is kPair, where the count tells the name from the value, and
        // end_array adds the finished pair.
        if (Top() == Frame::kTagObject) {
            m_tags->push_back(Tag{std::move(m_pendingName), std::move(bytes)});
            return true;
        }
        if (m_pairElements == 0) {
            m_pair.name = std::move(bytes);
        } else if (m_pairElements == 1) {
            m_pair.value = std::move(bytes);
        }
        ++m_pairElements;
        return true;
    }

    std::string ElementName() const {
        if (Top() == Frame::kTagObject) {
            return "the value of \"" + Printable(m_pendingName) + "\"";
        }
        if (m_pairElements == 0) {
            return "the name of a pair";
        }
        return "the value of \"" + Printable(m_pair.name) + "\"";
    }

    bool FinishTags(Tags& tags, const std::string& where) {
        // Unescaping has to come before the search for repeats, since different spellings can give
        // one name: "a" and "%61" are the same tag name once decoded.
        if (!m_version2) {
            for (Tag& tag : tags) {
                if (!Unescape(tag.name, where + "the tag name \"" + Printable(tag.name) + "\"") ||
                    !Unescape(tag.value, where + "the value of \"" + Printable(tag.name) + "\"")) {
                    return false;
                }
            }
        }
        // Sorting finds a repeated name in O(n log n) whatever the names; the message names
        // the repeat that comes first in the text.
        std::vector<std::pair<std::string_view, std::size_t>> names;
        // The views point into the names held by `tags`, so `tags` must not change from here on.
        names.reserve(tags.size());
        for (std::size_t i = 0; i < tags.size(); ++i) {
            names.emplace_back(tags[i].name, i);
        }
        // Equal names are ordered by their index, so within a run each entry after the first is a
        // repeat. For the names b, a, b, a the sorted indexes are 1, 3, 0, 2; the repeats are 3
        // and 2, and the smaller one makes the message name "b".
        std::sort(names.begin(), names.end());
        std::size_t repeat = tags.size();
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (names[i].first == names[i - 1].first) {
                repeat = std::min(repeat, names[i].second);
            }
        }
        if (repeat < tags.size()) {
            return Fail(where + "the tag name \"" + Printable(tags[repeat].name) +
                        "\" occurs twice");
        }
        return true;
    }

    bool Unescape(std::string& text, const std::string& what) {
        std::string bytes;
        if (!UnescapeBytes(text, bytes)) {
            return Fail(what + " has a \"%\" that is not followed by two hex digits");
        }
        // The checks made during the parse saw only the escaped text, in which a NUL written as
        // "%00" does not show.
        if (bytes.find('\0') != std::string::npos) {
            return Fail(what + " holds a NUL byte, which a tag cannot carry");
        }
        text = std::move(bytes);
        return true;
    }

    // Where an event that does not fit the current frame ends up. The containers of a skipped
    // member are handled before this call, so in kSkipped only scalars arrive, and they are
    // accepted; in other frames the answer is a failure that says what was expected.
    bool Unexpected(const char* what) {
        switch (Top()) {
            case Frame::kSkipped:
                return SkipScalar();
            case Frame::kNone:
                return Fail(std::string("the list must be a JSON object, not ") + what);
            case Frame::kVersion:
                return Fail(std::string("\"version\" must be the number 2, not ") + what);
            case Frame::kTagsValue:
                return Fail(std::string("\"tags\" must be an object or an array of pairs, not ") +
                            what);
            case Frame::kRecordsValue:
                return Fail(std::string("\"records\" must be an array, not ") + what);
            case Frame::kRecords:
                // The faulty record has not been added yet, so the present size is its index.
                return Fail("record " + std::to_string(m_list.records.size()) +
                            " must be an object or an array of pairs, not " + what);
            case Frame::kPairList:
                return Fail(Where() + "each pair must be an array [name, value], not " + what);
            case Frame::kBase64Object:
                return Fail(Where() + "\"base64\" must be a string, not " + what);
            default:  // TagObject, Pair
                return Fail(Where() + ElementName() + " must be " + kElement + ", not " + what);
        }
    }

    // Returns false so that an event can fail and stop the parser in one statement. A message
    // already set is kept, as the earliest problem is the one to report.
    bool Fail(std::string problem) {
        if (m_problem.empty()) {
            m_problem = std::move(problem);
        }
        return false;
    }

    ListModel& m_list;
    std::vector<Frame> m_frames;
    bool m_done = false;
    bool m_version2 = false;
    std::string m_version2Feature;  // where the text first uses the form of version 2
    std::unordered_set<std::string> m_topNames;
    // The containers open within the skipped member; 0 means that its value is still to come or
    // has just ended.
    std::size_t m_skipDepth = 0;
    Tags* m_tags = nullptr;  // the tags being read
    std::string m_where;     // "list tags: " or "record N: "
    std::string m_pendingName;
    Tag m_pair;
    std::size_t m_pairElements = 0;
    std::string m_base64;
    bool m_base64Seen = false;
    std::string m_problem;
};

}  // namespace

namespace {

// An object's members, written one after the other.
class ObjectWriter {
  public:
    // Overwrites whatever the string held. Member takes any length above 1 as a sign that a member
    // was already written, so the string must hold this object alone. The closing brace is left to
    // the caller.
    ObjectWriter(std::string& out, bool oneLine) : m_out(out), m_oneLine(oneLine) { m_out = "{"; }

    void Member(const char* name) {
        m_out += m_out.size() > 1 ? (m_oneLine ? ", " : ",\n  ") : (m_oneLine ? "" : "\n  ");
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }

    // "version", and where the list comes from.
    void Start(const JsonOrigin& origin) {
        Member("version");
        m_out += std::to_string(kVersion);
        if (origin.file) {
            Member("file");
            AppendElement(*origin.file, m_out);
        }
        if (origin.message) {
            Member("message");
            m_out += std::to_string(*origin.message);
        }
    }

  private:
    std::string& m_out;
    bool m_oneLine;
};

}  // namespace

// Uses one line regardless of layout, for example {"version": 2, "error": "..."} and a line break.
// ReadJson refuses such a line, because "error" is not a member of a list.
std::string WriteJsonError(const JsonOrigin& origin, const std::string& error) {
    std::string out;
    ObjectWriter object(out, true);
    object.Start(origin);
    object.Member("error");
    AppendElement(error, out);
    out += "}\n";
    return out;
}

// An empty list without origin or defects, on one line, gives {"version": 2, "tags": {},
// "records": []} and a line break. "tags" and "records" are written even when empty, the origin
// and the defects only when there are any.
std::string WriteJson(const ListModel& list, JsonLayout layout, const JsonOrigin& origin) {
    const bool oneLine = layout == JsonLayout::kOneLine;
    const std::string indent = oneLine ? "" : "  ";
    std::string out;
    ObjectWriter object(out, oneLine);
    object.Start(origin);
    object.Member("tags");
    AppendTags(list.listTags, layout, indent, out);
    object.Member("records");
    if (list.records.empty()) {
        out += "[]";
    } else {
        out += '[';
        // Records stand one level deeper than the members, so their tags are laid out from four
        // blanks instead of two.
        const std::string recordIndent = oneLine ? "" : "    ";
        for (std::size_t i = 0; i < list.records.size(); ++i) {
            out += oneLine ? (i > 0 ? ", " : "") : (i > 0 ? ",\n    " : "\n    ");
            AppendTags(list.records[i], layout, recordIndent, out);
        }
        out += oneLine ? "]" : "\n  ]";
    }
    if (!origin.defects.empty()) {
        object.Member("defects");
        out += '[';
        for (std::size_t i = 0; i < origin.defects.size(); ++i) {
            out += oneLine ? (i > 0 ? ", " : "") : (i > 0 ? ",\n    " : "\n    ");
            out += "{\"part\": ";
            AppendElement(origin.defects[i].part, out);
            out += ", \"defect\": ";
            AppendElement(origin.defects[i].defect, out);
            out += '}';
        }
        out += oneLine ? "]" : "\n  ]";
    }
    out += oneLine ? "}\n" : "\n}\n";
    return out;
}

// Whatever `list` held is dropped first. After a failure it may hold the part read so far, so it
// is of use only when the result is true; `problem` is empty then.
bool ReadJson(std::string_view text, ListModel& list, std::string& problem) {
    list = ListModel{};
    ListReader reader(list);
    // The && keeps Finish from judging a list that was read only in part.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &reader) && reader.Finish();
    problem = reader.problem();
    return ok;
}

}  // namespace zuattach::cli
