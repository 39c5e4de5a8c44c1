/*
 * Builds the JSON line of one message, either its defects and attachments or the error that took
 * their place, each ended by a line feed. The object writer and the functions around it append to
 * one shared string, so the order of the calls is the order of the text. What the attachment list
 * does not supply comes from the notes, which are looked up by the record's position in that list.
 */
#include "scan/scan_report.h"

namespace zuattach::cli {
namespace {

constexpr char kGeneratedId[] = "zu-part-";

// The value of the tag `name`, or null.
const char* Find(CZuAttachmentInfo& record, const char* name) {
    const char* value = nullptr;
    return record.GetTag(name, &value) == S_OK ? value : nullptr;
}

const char* Find(CZuAttachmentInfoList& list, const char* name) {
    const char* value = nullptr;
    return list.GetTag(name, &value) == S_OK ? value : nullptr;
}

// Room for the line of `list` that its growing never needs to copy: a message of very many
// parts writes a long line, and each copy of a string held the old and the new at once. Room
// reserved and not written is never touched, so it costs no memory.
std::size_t RoomFor(CZuAttachmentInfoList& list, ZuULong count) {
    // Only a size to reserve: a guess too low costs a copy, not a wrong line. One record with a
    // single value of 10 bytes gives 512 + 256 + 60 = 828.
    std::size_t room = 512;
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        if (list.GetAttachment(i, &record) != S_OK) {
            continue;
        }
        // The keys and marks of an attachment, and each value escaped at its longest (\u00XX).
        room += 256;
        // The iterator belongs to the record, so it may stand anywhere before this walk, and the
        // walk leaves it at the end.
        record->ResetTagIterator();
        const char* name = nullptr;
        const char* value = nullptr;
        while (record->GetNextTag(&name, &value) == S_OK) {
            room += 6 * std::char_traits<char>::length(value);
        }
    }
    return room;
}

// Writes one JSON object into a string it does not own. The brace opens on construction, but only
// End closes it. Objects nest by making a second writer on the same string while the first is
// open; each has its own m_first, so their commas do not mix.
class LineWriter {
  public:
    explicit LineWriter(std::string& out) : m_out(out) { m_out += '{'; }

    // Leaves the value to the caller, who must append exactly one, directly to the string if it is
    // an array or object.
    void Key(const char* key) {
        m_out += m_first ? "\"" : ", \"";
        m_first = false;
        m_out += key;
        m_out += "\": ";
    }
    void Text(const char* key, std::string_view value) {
        Key(key);
        AppendJsonElement(value, m_out);
    }
    // Only when there is a value.
    void Given(const char* key, const char* value) {
        if (value != nullptr && *value != '\0') {
            Text(key, value);
        }
    }
    void Given(const char* key, const std::string& value) {
        if (!value.empty()) {
            Text(key, value);
        }
    }
    // `digits` goes out without quotes or escaping, so it must already be a JSON value; "true" is
    // passed this way too.
    void Number(const char* key, std::string_view digits) {
        Key(key);
        m_out += digits;
    }
    void End() { m_out += '}'; }

  private:
    std::string& m_out;
    bool m_first = true;
};

void Origin(LineWriter& line, const std::string& file, std::uint64_t number) {
    line.Number("version", "3");
    line.Text("file", file);
    // Number 0 stands for a message without a position in its input, so it gets no index.
    if (number > 0) {
        line.Number("index", std::to_string(number));
    }
}

void Attachment(CZuAttachmentInfo& record, const RecordNotes& notes, std::size_t index,
                std::string& out) {
    LineWriter line(out);
    line.Given("partId", Find(record, "X-ZU-Part"));
    line.Given("name", Find(record, "Content-Description"));
    line.Given("type", Find(record, "Content-Type"));
    line.Given("charset", notes.Charset(index));
    line.Given("disposition", notes.Disposition(index));
    const char* id = Find(record, "Content-ID");
    // Compares the first 8 characters, as sizeof counts the terminator too: "zu-part-2" is left
    // out, while a shorter or different ID is written.
    if (id != nullptr &&
        std::string_view(id).compare(0, sizeof kGeneratedId - 1, kGeneratedId) != 0) {
        line.Given("cid", id);
    }
    const char* size = Find(record, "X-ZU-Content-Size");
    // Unlike the optional keys, the size is written even when the record has none.
    line.Number("size", size != nullptr && *size != '\0' ? size : "0");
    line.Given("sha256", Find(record, "CONTENTHASH"));
    line.Given("localName", Find(record, "X-ZU-Local-Name"));
    line.Given("savedAs", Find(record, "X-ZU-Saved-As"));
    if (notes.Skipped(index)) {
        line.Number("skipped", "true");
    }
    line.Given("saveError", notes.SaveError(index));
    line.End();
}

}  // namespace

// Calls must follow the order of the list: the first describes record 0, the next record 1.
void RecordNotes::Add(std::string_view charset, std::string_view disposition) {
    m_records.emplace_back(Kept(charset), Kept(disposition));
}

// Stores equal texts once and returns their position in m_texts. Position 0 is reserved for the
// empty text, so with only that entry there, "utf-8", "" and "utf-8" give 1, 0 and 1.
std::uint32_t RecordNotes::Kept(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // The size is taken before the push below, so it is the position the new text will get; for a
    // text already known, emplace keeps the old number.
    const auto [at, added] =
        m_numbers.emplace(std::string(text), static_cast<std::uint32_t>(m_texts.size()));
    if (added) {
        m_texts.push_back(at->first);
    }
    return at->second;
}

// A record beyond the notes gets entry 0, the same as one noted without a charset.
const std::string& RecordNotes::Charset(std::size_t record) const {
    return m_texts[record < m_records.size() ? m_records[record].first : 0];
}

const std::string& RecordNotes::Disposition(std::size_t record) const {
    return m_texts[record < m_records.size() ? m_records[record].second : 0];
}

// Null when nothing was noted about saving this record, which the callers read as not skipped and
// without error.
const RecordNotes::Save* RecordNotes::SaveOf(std::size_t record) const {
    const auto found = m_saves.find(record);
    return found != m_saves.end() ? &found->second : nullptr;
}

bool RecordNotes::Skipped(std::size_t record) const {
    const Save* save = SaveOf(record);
    return save != nullptr && save->skipped;
}

const std::string& RecordNotes::SaveError(std::size_t record) const {
    const Save* save = SaveOf(record);
    return save != nullptr ? save->error : m_texts[0];
}

std::string WriteScanReport(const std::string& file, std::uint64_t number,
                            CZuAttachmentInfoList& list, const RecordNotes& notes,
                            const std::vector<bool>& selected,
                            const std::vector<JsonDefect>& defects) {
    // Stays 0 if the list sets no count, which leaves the attachments array empty.
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    std::string out;
    out.reserve(RoomFor(list, count));
    LineWriter line(out);
    Origin(line, file, number);
    line.Given("messageId", Find(list, "Message-ID"));
    line.Given("subject", Find(list, "Subject"));
    line.Key("defects");
    out += '[';
    for (std::size_t i = 0; i < defects.size(); ++i) {
        out += i > 0 ? ", {\"part\": " : "{\"part\": ";
        AppendJsonElement(defects[i].part, out);
        out += ", \"defect\": ";
        AppendJsonElement(defects[i].defect, out);
        out += '}';
    }
    out += ']';
    line.Key("attachments");
    out += '[';
    bool first = true;
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        // An empty `selected` means every record; otherwise it needs an entry for each of the
        // `count` records, as the index is not checked.
        if ((!selected.empty() && !selected[i]) || list.GetAttachment(i, &record) != S_OK) {
            continue;
        }
        // The comma depends on `first`, not on `i`: with record 0 left out, record 1 must still
        // start the array. The notes keep using `i`, the position in the whole list.
        out += first ? "" : ", ";
        first = false;
        Attachment(*record, notes, i, out);
    }
    out += ']';
    line.End();
    out += '\n';
    return out;
}

// Starts with the same keys as a report, so a reader tells the two apart by "error", an object
// with the status and the message.
std::string WriteScanReportError(const std::string& file, std::uint64_t number, int status,
                                 const std::string& message) {
    std::string out;
    LineWriter line(out);
    Origin(line, file, number);
    line.Key("error");
    out += "{\"status\": " + std::to_string(status) + ", \"message\": ";
    AppendJsonElement(message, out);
    out += '}';
    line.End();
    out += '\n';
    return out;
}

}  // namespace zuattach::cli
