#include "scan/scan_report.h"

namespace zuattach::cli {
namespace {

constexpr char kGeneratedId[] = "zu-part-";

const std::string* Find(const Tags& tags, const char* name) {
    for (const Tag& tag : tags) {
        if (tag.name == name) {
            return &tag.value;
        }
    }
    return nullptr;
}

class LineWriter {
  public:
    explicit LineWriter(std::string& out) : m_out(out) { m_out += '{'; }

    void Key(const char* key) {
        m_out += m_first ? "\"" : ", \"";
        m_first = false;
        m_out += key;
        m_out += "\": ";
    }
    void Text(const char* key, const std::string& value) {
        Key(key);
        AppendJsonElement(value, m_out);
    }
    // Only when there is a value.
    void Given(const char* key, const std::string* value) {
        if (value != nullptr && !value->empty()) {
            Text(key, *value);
        }
    }
    void Number(const char* key, const std::string& digits) {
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
    if (number > 0) {
        line.Number("index", std::to_string(number));
    }
}

void Attachment(const Tags& record, const RecordNote& note, std::string& out) {
    LineWriter line(out);
    line.Given("partId", Find(record, "X-ZU-Part"));
    line.Given("name", Find(record, "Content-Description"));
    line.Given("type", Find(record, "Content-Type"));
    line.Given("charset", &note.charset);
    line.Given("disposition", &note.disposition);
    const std::string* id = Find(record, "Content-ID");
    if (id != nullptr && id->compare(0, sizeof kGeneratedId - 1, kGeneratedId) != 0) {
        line.Given("cid", id);
    }
    const std::string* size = Find(record, "X-ZU-Content-Size");
    line.Number("size", size != nullptr && !size->empty() ? *size : "0");
    line.Given("sha256", Find(record, "CONTENTHASH"));
    line.Given("localName", Find(record, "X-ZU-Local-Name"));
    line.Given("savedAs", Find(record, "X-ZU-Saved-As"));
    if (note.skipped) {
        line.Number("skipped", "true");
    }
    line.Given("saveError", &note.saveError);
    line.End();
}

}  // namespace

std::string WriteScanReport(const std::string& file, std::uint64_t number, const ListModel& list,
                            const std::vector<RecordNote>& notes,
                            const std::vector<JsonDefect>& defects) {
    std::string out;
    LineWriter line(out);
    Origin(line, file, number);
    line.Given("messageId", Find(list.listTags, "Message-ID"));
    line.Given("subject", Find(list.listTags, "Subject"));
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
    for (std::size_t i = 0; i < list.records.size(); ++i) {
        out += i > 0 ? ", " : "";
        Attachment(list.records[i], i < notes.size() ? notes[i] : RecordNote(), out);
    }
    out += ']';
    line.End();
    out += '\n';
    return out;
}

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
