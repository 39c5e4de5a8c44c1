/*
 * Writes an attachment list as JSON text and reads it back. Reading passes a ListReader to the
 * library's event parser; m_state records where in the document it stands, and each callback moves
 * the state, stores into the caller's model or refuses by returning false, which ends the parse.
 * key() leaves a decoded name in m_pendingName, and the string() after it makes a tag of the two.
 * Names and values go through the byte escapes in both directions.
 */
#include "json_form.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <unordered_set>
#include <utility>

#include "byte_escape.h"

namespace zuattach::cli {
namespace {

using Json = nlohmann::json;

// One JSON string; the library does the escaping of JSON itself.
std::string Quoted(const std::string& bytes) {
    // dump() throws on a string that is not valid UTF-8, so the escaped text must be valid
    // whatever the bytes were.
    return Json(EscapeBytes(bytes)).dump();
}

// The layout of an indented dump, written here so that it stays linear however many tags an
// object has (the library's ordered objects look every new key up one by one).
void AppendObject(const Tags& tags, const std::string& indent, std::string& out) {
    // `indent` is that of the line the object starts on. The opening brace gets none, since the
    // caller has already written the start of that line; members are set two spaces deeper.
    if (tags.empty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    for (std::size_t i = 0; i < tags.size(); ++i) {
        out += indent + "  " + Quoted(tags[i].name) + ": " + Quoted(tags[i].value);
        out += i + 1 < tags.size() ? ",\n" : "\n";
    }
    out += indent + "}";
}

// Builds the model straight from the parser's events, so that the structure is checked as it
// is read: nesting stops at the third level and duplicate names are seen, which a parsed
// document would have merged silently.
class ListReader {
  public:
    using string_t = Json::string_t;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using binary_t = Json::binary_t;

    // The model must outlive the reader and start out empty, because the size of its records
    // serves as the record index in messages.
    explicit ListReader(ListModel& list) : m_list(list) {}

    const std::string& problem() const { return m_problem; }

    // Values of these six kinds are allowed nowhere in the form, so the callbacks only name what
    // was found. The parser requires binary() but does not call it for JSON text.
    bool null() { return Unexpected("null"); }
    bool boolean(bool) { return Unexpected("a boolean"); }
    bool number_integer(number_integer_t) { return Unexpected("a number"); }
    bool number_unsigned(number_unsigned_t) { return Unexpected("a number"); }
    bool number_float(number_float_t, const string_t&) { return Unexpected("a number"); }
    bool binary(binary_t&) { return Unexpected("binary data"); }

    bool string(string_t& text) {
        // A string can only be a tag's value. In these two states the parser has reported a key
        // first, so m_pendingName belongs to this value.
        if (m_state != State::ListTags && m_state != State::Record) {
            return Unexpected("a string");
        }
        std::string value;
        if (!Decode(text, value)) {
            return Fail(Where() + "the value of \"" + m_pendingName + "\" " + m_decodeProblem);
        }
        Tags& tags = m_state == State::ListTags ? m_list.listTags : m_list.records.back();
        tags.push_back(Tag{std::move(m_pendingName), std::move(value)});
        return true;
    }

    // An object may open in three places only: as the whole document, as the value of "tags" and
    // as an element of "records". Everywhere else it is refused, which bounds the nesting.
    bool start_object(std::size_t) {
        switch (m_state) {
            case State::Start:
                m_state = State::Top;
                return true;
            case State::TopTagsValue:
                m_state = State::ListTags;
                m_names.clear();
                return true;
            case State::Records:
                // Added on opening, so that string() can fill records.back() and an empty object
                // still counts as a record.
                m_list.records.emplace_back();
                m_state = State::Record;
                m_names.clear();
                return true;
            default:
                return Unexpected("an object");
        }
    }

    bool key(string_t& text) {
        if (m_state == State::Top) {
            // Top-level names are compared as they stand, without undoing byte escapes as for tag
            // names.
            if (text != "tags" && text != "records") {
                return Fail("unknown member \"" + Printable(text) +
                            "\" (the list has only \"tags\" and \"records\")");
            }
            if (!m_topNames.insert(text).second) {
                return Fail("the member \"" + text + "\" occurs twice");
            }
            m_state = text == "tags" ? State::TopTagsValue : State::TopRecordsValue;
            return true;
        }
        // Only ListTags and Record objects have keys besides the top level.
        if (!Decode(text, m_pendingName)) {
            return Fail(Where() + "the tag name \"" + Printable(text) + "\" " + m_decodeProblem);
        }
        // Checked after decoding, so that two spellings of the same bytes, such as "A" and "%41",
        // count as one name. The set takes a copy, and m_pendingName stays filled for string().
        if (!m_names.insert(m_pendingName).second) {
            return Fail(Where() + "the tag name \"" + Printable(m_pendingName) + "\" occurs twice");
        }
        return true;
    }

    // Each object returns to the state around it, so that a further member or record can follow.
    bool end_object() {
        switch (m_state) {
            case State::Top:
                m_state = State::Done;
                return true;
            case State::ListTags:
                m_state = State::Top;
                return true;
            default:  // Record: no other object can be open here.
                m_state = State::Records;
                return true;
        }
    }

    bool start_array(std::size_t) {
        if (m_state != State::TopRecordsValue) {
            return Unexpected("an array");
        }
        m_state = State::Records;
        return true;
    }

    // The only array that start_array lets open is "records", so its end leads back to the top
    // object.
    bool end_array() {
        m_state = State::Top;
        return true;
    }

    // Called for faults in the syntax, not when another callback has refused. The position and
    // token arguments go unused because the exception's text describes the place itself.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string text = error.what();
        const std::size_t prefixEnd = text.find("] ");
        if (text.rfind("[json.exception", 0) == 0 && prefixEnd != std::string::npos) {
            text.erase(0, prefixEnd + 2);
        }
        return Fail("not valid JSON: " + text);
    }

  private:
    // The two value states last from a top-level name to the start of its value; Records holds
    // between the elements of the array, and Done follows the outer closing brace.
    enum class State { Start, Top, TopTagsValue, TopRecordsValue, ListTags, Records, Record, Done };

    // m_decodeProblem gets only the end of a sentence; the callers put the place and the name
    // before it.
    bool Decode(const std::string& text, std::string& bytes) {
        if (!UnescapeBytes(text, bytes)) {
            m_decodeProblem = "has a \"%\" that is not followed by two hex digits";
            return false;
        }
        // Searched in the decoded bytes, so that a NUL written as a byte escape is found as well
        // as one written as a JSON escape.
        if (bytes.find('\0') != std::string::npos) {
            m_decodeProblem = "holds a NUL byte, which a tag cannot carry";
            return false;
        }
        return true;
    }

    std::string Where() const {
        if (m_state == State::Record) {
            // start_object has already added the open record, so its index is one less than the
            // size.
            return "record " + std::to_string(m_list.records.size() - 1) + ": ";
        }
        return "list tags: ";
    }

    bool Unexpected(const char* what) {
        switch (m_state) {
            case State::Start:
                return Fail(std::string("the list must be a JSON object, not ") + what);
            case State::TopTagsValue:
                return Fail(std::string("\"tags\" must be an object, not ") + what);
            case State::TopRecordsValue:
                return Fail(std::string("\"records\" must be an array, not ") + what);
            case State::Records:
                // Between elements the model holds only finished records, so the size is the index
                // of the element being refused.
                return Fail("record " + std::to_string(m_list.records.size()) +
                            " must be an object, not " + what);
            // Serves ListTags and Record, where a value always has a pending name.
            default:
                return Fail(Where() + "the value of \"" + Printable(m_pendingName) +
                            "\" must be a string, not " + what);
        }
    }

    // The first problem is kept; a later one does not replace it.
    bool Fail(std::string problem) {
        if (m_problem.empty()) {
            m_problem = std::move(problem);
        }
        return false;
    }

    ListModel& m_list;
    State m_state = State::Start;
    std::unordered_set<std::string> m_topNames;
    std::unordered_set<std::string> m_names;
    std::string m_pendingName;
    std::string m_decodeProblem;
    std::string m_problem;
};

}  // namespace

// Writes both members even when they are empty: an empty model gives "tags" as {} and "records" as
// [].
std::string WriteJson(const ListModel& list) {
    std::string out = "{\n  \"tags\": ";
    AppendObject(list.listTags, "  ", out);
    out += ",\n  \"records\": ";
    if (list.records.empty()) {
        out += "[]";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < list.records.size(); ++i) {
            out += "    ";
            AppendObject(list.records[i], "    ", out);
            out += i + 1 < list.records.size() ? ",\n" : "\n";
        }
        out += "  ]";
    }
    out += "\n}\n";
    return out;
}

bool ReadJson(std::string_view text, ListModel& list, std::string& problem) {
    // The reader only appends, so whatever the caller's model held must go first.
    list = ListModel{};
    ListReader reader(list);
    // By default the library also requires that nothing but white space follows the outer object.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &reader);
    problem = reader.problem();
    return ok;
}

}  // namespace zuattach::cli
