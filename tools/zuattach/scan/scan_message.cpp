#include "scan/scan_message.h"

#include <zuattach/zuattach.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/byte_escape.h"
#include "forms/json_form.h"
#include "forms/list_codec.h"
#include "os/input_file.h"

namespace zuattach::cli {
namespace {

// Columns no wider than this, as the names in `show`.
constexpr std::size_t kWidestColumn = 32;

constexpr std::array<const char*, 5> kColumnTags = {
    "X-ZU-Part", "Content-Description", "Content-Type", "X-ZU-Content-Size", "Content-ID"};
constexpr std::array<const char*, 5> kColumnTitles = {"part", "name", "type", "size", "Content-ID"};

std::string ValueOf(const Tags& record, const char* name) {
    for (const Tag& tag : record) {
        if (tag.name == name) {
            return tag.value;
        }
    }
    return std::string();
}

void AppendRow(const std::array<std::string, 5>& cells, const std::array<std::size_t, 5>& widths,
               std::string_view indent, std::string& out) {
    out += indent;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        out += cells[column];
        if (column + 1 < cells.size()) {
            out.append(
                cells[column].size() < widths[column] ? widths[column] - cells[column].size() : 0,
                ' ');
            out += "  ";
        }
    }
    out += '\n';
}

// Saves the content of each attachment, as ScanWithContent hands it over, under the record's
// local name: a file is open from the opener's call for its record to the next call or the end.
class AttachmentSaver {
  public:
    AttachmentSaver(const SaveFolder& folder, std::vector<std::string> localNames)
        : m_folder(folder), m_localNames(std::move(localNames)), m_savedAs(m_localNames.size()) {}

    static ZuLong ZUATTACH_CALL Open(void* context, ZuULong index, const char*, ZuContentSink* sink,
                                     void** sinkContext) {
        auto* saver = static_cast<AttachmentSaver*>(context);
        saver->Close();
        if (index >= saver->m_localNames.size()) {
            return S_OK;  // no record of the first scan: nothing to name it by
        }
        saver->m_index = index;
        if (saver->Keep(saver->m_folder.CreateFile(saver->m_localNames[index], saver->m_file))) {
            saver->m_open = true;
            *sink = &Write;
            *sinkContext = saver;
        }
        return S_OK;
    }

    // Finishes the file open, if one is.
    void Close() {
        if (m_open) {
            m_open = false;
            if (Keep(m_file.Finish())) {
                m_savedAs[m_index] = m_file.Relative();
            }
        }
    }

    // Where each record's content went, by index; empty when it was not saved.
    const std::vector<std::string>& SavedAs() const { return m_savedAs; }
    Status& Failure() { return m_failure; }

  private:
    // The scan goes on after a file that cannot be written: the list is still wanted, and the
    // other attachments may be saved.
    static ZuLong ZUATTACH_CALL Write(void* context, const char* data, size_t length) {
        auto* saver = static_cast<AttachmentSaver*>(context);
        if (saver->m_open && !saver->Keep(saver->m_file.Write(data, length))) {
            saver->m_open = false;  // the file is removed
        }
        return S_OK;
    }

    // True for success; keeps the first failure.
    bool Keep(Status failure) {
        if (failure && !m_failure) {
            m_failure = std::move(failure);
        }
        return !failure;
    }

    const SaveFolder& m_folder;
    std::vector<std::string> m_localNames;
    std::vector<std::string> m_savedAs;
    SavedFile m_file;
    bool m_open = false;
    std::size_t m_index = 0;
    Status m_failure;
};

ZuLong ZUATTACH_CALL KeepDefect(void* context, const char* part, const char* defect) {
    static_cast<std::vector<JsonDefect>*>(context)->push_back(JsonDefect{part, defect});
    return S_OK;
}

ZuULong ScanOptions(const ScanRequest& request) {
    ZuULong options = 0;
    if (request.hashes) {
        options |= CZuMessageScanner::ZUMS_CONTENT_HASHES;
    }
    if (request.nested) {
        options |= CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;
    }
    return options;
}

// Saves the attachments of the message scanned into `list` (and `model`, its copy) in
// `folder`, and gives each record saved kSavedAsTag.
Status SaveAttachments(std::string_view bytes, ZuULong options, const SaveFolder& folder,
                       CZuAttachmentInfoList& list, ListModel& model, ScannedMessage& scanned) {
    std::vector<std::string> localNames;
    for (const Tags& record : model.records) {
        localNames.push_back(ValueOf(record, "X-ZU-Local-Name"));
    }
    AttachmentSaver saver(folder, std::move(localNames));
    CZuAttachmentInfoList again;
    const ZuLong result = CZuMessageScanner().ScanWithContent(
        bytes.data(), bytes.size(), options, &again, &AttachmentSaver::Open, &saver);
    saver.Close();
    if (result != S_OK) {
        return LibraryFail(ExitStatus::kFailed, result, "cannot read the attachments");
    }
    for (std::size_t index = 0; index < saver.SavedAs().size(); ++index) {
        const std::string& savedAs = saver.SavedAs()[index];
        CZuAttachmentInfo* record = nullptr;
        if (savedAs.empty() || list.GetAttachment(static_cast<ZuULong>(index), &record) != S_OK) {
            continue;
        }
        const ZuLong added = record->AddTag(kSavedAsTag, savedAs.c_str());
        if (added != S_OK) {
            return LibraryFail(ExitStatus::kFailed, added,
                               "cannot add " + std::string(kSavedAsTag));
        }
        model.records[index].push_back(Tag{kSavedAsTag, savedAs});
        ++scanned.saved;
    }
    scanned.saveFailure = std::move(saver.Failure());
    return std::nullopt;
}

}  // namespace

std::string FormatScanTable(const ListModel& list, std::string_view indent,
                            const std::vector<JsonDefect>& defects) {
    std::vector<std::array<std::string, 5>> rows;
    std::array<std::size_t, 5> widths{};
    std::array<std::string, 5> titles;
    for (std::size_t column = 0; column < titles.size(); ++column) {
        titles[column] = kColumnTitles[column];
        widths[column] = titles[column].size();
    }
    for (const Tags& record : list.records) {
        std::array<std::string, 5> cells;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            cells[column] = Printable(ValueOf(record, kColumnTags[column]));
            widths[column] =
                std::max(widths[column], std::min(cells[column].size(), kWidestColumn));
        }
        rows.push_back(std::move(cells));
    }
    std::string out;
    AppendRow(titles, widths, indent, out);
    for (const auto& row : rows) {
        AppendRow(row, widths, indent, out);
    }
    out += indent;
    out += std::to_string(rows.size()) + (rows.size() == 1 ? " attachment\n" : " attachments\n");
    if (!defects.empty()) {
        out += indent;
        out += "damaged:";
        for (std::size_t i = 0; i < defects.size(); ++i) {
            out += i > 0 ? ", " : " ";
            out += Printable(defects[i].defect);
            if (!defects[i].part.empty()) {
                out += '@' + Printable(defects[i].part);
            }
        }
        out += '\n';
    }
    return out;
}

Status ScanMessage(std::string_view bytes, const MessageOrigin& origin, const ScanRequest& request,
                   const SaveFolder* folder, ScannedMessage& scanned) {
    scanned = ScannedMessage();
    const ZuULong options = ScanOptions(request);
    CZuAttachmentInfoList list;
    const ZuLong result = CZuMessageScanner().ScanWithDefects(bytes.data(), bytes.size(), options,
                                                              &list, &KeepDefect, &scanned.defects);
    if (result != S_OK) {
        return LibraryFail(ExitStatus::kFailed, result, "cannot scan the message");
    }
    ListModel model;
    ListToModel(list, model);
    scanned.attachments = model.records.size();
    if (folder != nullptr) {
        if (Status failure = SaveAttachments(bytes, options, *folder, list, model, scanned)) {
            return failure;
        }
    }
    switch (request.output) {
        case ScanOutput::kTable:
            if (origin.heading) {
                scanned.text = Printable(origin.file);
                if (origin.number > 0) {
                    scanned.text += "#" + std::to_string(origin.number);
                }
                scanned.text += '\n';
                scanned.text += FormatScanTable(model, "  ", scanned.defects);
            } else {
                scanned.text = FormatScanTable(model, std::string_view(), scanned.defects);
            }
            return std::nullopt;
        case ScanOutput::kJson: {
            JsonOrigin json;
            json.file = origin.file;
            if (origin.number > 0) {
                json.message = origin.number;
            }
            json.defects = scanned.defects;
            scanned.text = WriteJson(model, JsonLayout::kOneLine, json);
            return std::nullopt;
        }
        default:
            return WriteList(request.form, list, scanned.text);
    }
}

}  // namespace zuattach::cli
