#include "scan/scan_message.h"

#include <zuattach/zuattach.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "base/byte_escape.h"
#include "forms/json_form.h"
#include "forms/list_codec.h"
#include "scan/scan_report.h"
#include "scan/scan_table.h"

namespace zuattach::cli {
namespace {

// What the one pass gathers beside the list: the attachments as the selection sees them, the
// parts for the tree, the defects, and the files being saved.
class MessagePass {
  public:
    MessagePass(const ScanRequest& request, MessageSaver* saver)
        : m_request(request),
          m_saver(saver),
          m_selectable(saver != nullptr || !request.selection.SelectsAll() ||
                       request.output == ScanOutput::kContent),
          m_noted(request.output == ScanOutput::kJson) {}

    ZuScanHandlers Handlers() {
        ZuScanHandlers handlers{};
        handlers.defectSink = &KeepDefect;
        handlers.defectContext = this;
        // The parts cost a little for each, so they are asked for only where they are used: the
        // selection, the charset and disposition of JSON, the tree, the date of a folder name.
        if (m_saver != nullptr || !m_request.selection.SelectsAll() ||
            m_request.output == ScanOutput::kJson || m_request.output == ScanOutput::kTree ||
            m_request.output == ScanOutput::kContent) {
            handlers.partSink = &KeepPart;
            handlers.partContext = this;
        }
        if (m_saver != nullptr) {
            handlers.opener = &Open;
            handlers.openerContext = this;
        }
        return handlers;
    }

    const std::vector<SelectablePart>& Attachments() const { return m_attachments; }
    RecordNotes& Notes() { return m_notes; }
    std::vector<TreePart>& Tree() { return m_tree; }
    std::vector<JsonDefect>& Defects() { return m_defects; }

  private:
    static ZuLong ZUATTACH_CALL KeepDefect(void* context, const char* part, const char* defect) {
        static_cast<MessagePass*>(context)->m_defects.push_back(JsonDefect{part, defect});
        return S_OK;
    }

    static ZuLong ZUATTACH_CALL KeepPart(void* context, const ZuScannedPart* part) {
        auto* pass = static_cast<MessagePass*>(context);
        const bool attachment = (part->flags & ZUSP_ATTACHMENT) != 0;
        // The message's own entity comes first: its folder is named by it, before any content.
        if (part->depth == 0 && pass->m_saver != nullptr) {
            MessageNaming& naming = pass->m_saver->Naming();
            naming.subject = part->subject;
            naming.messageId = part->messageId;
            naming.hasDate = (part->flags & ZUSP_HAS_DATE) != 0;
            naming.date = static_cast<std::uint32_t>(part->date);
        }
        if (pass->m_request.output == ScanOutput::kTree) {
            TreePart tree;
            tree.path = part->path;
            tree.depth = static_cast<unsigned>(part->depth);
            tree.type = part->type;
            tree.disposition = part->disposition;
            tree.name = part->name;
            tree.charset = part->charset;
            tree.encoding = part->transferEncoding;
            tree.hasSize = (part->flags & ZUSP_HAS_SIZE) != 0;
            tree.size = part->size;
            tree.attachment = attachment;
            tree.record = part->record;
            pass->m_tree.push_back(std::move(tree));
        }
        // A message can have very many attachments: what each costs is kept only where used.
        if (attachment && pass->m_selectable) {
            pass->m_attachments.push_back(SelectablePart{part->path, part->name, part->type,
                                                         part->disposition,
                                                         (part->flags & ZUSP_IN_RELATED) != 0});
        }
        if (attachment && pass->m_noted) {
            pass->m_notes.Add(part->charset, part->disposition);
        }
        return S_OK;
    }

    // Asked right after the part of the record is told.
    static ZuLong ZUATTACH_CALL Open(void* context, ZuULong index, const char*, ZuContentSink* sink,
                                     void** sinkContext) {
        auto* pass = static_cast<MessagePass*>(context);
        const bool save = index < pass->m_attachments.size() &&
                          pass->m_request.selection.Selects(pass->m_attachments[index]);
        pass->m_saver->Open(index, save);
        *sink = &Write;
        *sinkContext = pass->m_saver;
        return S_OK;
    }

    // The scan goes on after a file that cannot be written: the list is still wanted, and the
    // other attachments may be saved.
    static ZuLong ZUATTACH_CALL Write(void* context, const char* data, size_t length) {
        static_cast<MessageSaver*>(context)->Write(data, length);
        return S_OK;
    }

    const ScanRequest& m_request;
    MessageSaver* m_saver;
    const bool m_selectable;  // m_attachments kept: for the selection, the saver, -O
    const bool m_noted;       // m_notes kept: for JSON
    std::vector<SelectablePart> m_attachments;
    RecordNotes m_notes;
    std::vector<TreePart> m_tree;
    std::vector<JsonDefect> m_defects;
};

ZuULong ScanOptions(const ScanRequest& request) {
    ZuULong options = 0;
    if (request.hashes) {
        options |= CZuMessageScanner::ZUMS_CONTENT_HASHES;
    }
    // The tree shows the parts of enclosed messages, indented.
    if (request.nested || request.output == ScanOutput::kTree) {
        options |= CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;
    }
    return options;
}

constexpr char kSizeTag[] = "X-ZU-Content-Size";

// The value of the tag `name` of the record at `index`, when it has one.
bool RecordTag(CZuAttachmentInfoList& list, std::size_t index, const char* name,
               const char*& value) {
    CZuAttachmentInfo* record = nullptr;
    return list.GetAttachment(static_cast<ZuULong>(index), &record) == S_OK &&
           record->GetTag(name, &value) == S_OK;
}

ZuLong ZUATTACH_CALL Append(void* context, const char* data, size_t length) {
    static_cast<std::string*>(context)->append(data, length);
    return S_OK;
}

// A message scanned, kept until its report is finished.
struct MessageState {
    const ScanRequest& request;
    std::string file;
    std::uint64_t number = 0;
    bool alone = false;
    std::shared_ptr<ExtractTicket> ticket;  // the saver's turn
    std::unique_ptr<MessageSaver> saver;
    std::unique_ptr<MessagePass> pass;
    std::unique_ptr<CZuAttachmentInfoList> list;
    std::vector<bool> selected;  // by record
};

// The rest of a message's report once its files are written: their names, the tags of those
// saved, the records selected, and the output.
void FinishReport(MessageState& state, MessageReport& report) {
    report.damaged = !state.pass->Defects().empty();
    if (state.saver) {
        for (ProvisionalFile& file : state.saver->Files()) {
            const char* localName = nullptr;
            if (RecordTag(*state.list, file.record, "X-ZU-Local-Name", localName)) {
                file.localName = localName;
            }
        }
        const std::vector<SaveResult> results = state.saver->Place();
        std::size_t failed = 0;
        for (const SaveResult& saved : results) {
            if (saved.placed == Placed::kSaved) {
                CZuAttachmentInfo* record = nullptr;
                if (state.list->GetAttachment(static_cast<ZuULong>(saved.record), &record) ==
                    S_OK) {
                    const ZuLong added = record->AddTag(kSavedAsTag, saved.savedAs.c_str());
                    if (added != S_OK) {
                        report.failure = LibraryFail(ExitStatus::kFailed, added,
                                                     "cannot add " + std::string(kSavedAsTag));
                        return;
                    }
                }
                ++report.saved;
            } else if (saved.placed == Placed::kSkipped) {
                state.pass->Notes().Skip(saved.record);
            } else {
                state.pass->Notes().SetSaveError(saved.record, saved.failure);
                if (failed++ == 0) {
                    report.failure = Fail(ExitStatus::kIo, saved.failure);
                }
            }
        }
        if (failed > 1) {
            report.failure->message +=
                " (and " + std::to_string(failed - 1) + " more attachments not saved)";
        }
        report.failureInOutput = report.failure && state.request.output == ScanOutput::kJson;
    }

    report.attachments =
        static_cast<std::uint64_t>(std::count(state.selected.begin(), state.selected.end(), true));
    if (state.request.output == ScanOutput::kJson) {
        // Written from the list itself, the records not selected passed over: a copy of a
        // list of very many records would cost more than the list.
        report.output = WriteScanReport(
            state.file, state.number, *state.list, state.pass->Notes(),
            state.request.selection.SelectsAll() ? std::vector<bool>() : state.selected,
            state.pass->Defects());
        return;
    }

    // Only the records selected are written, in their order.
    for (std::size_t i = state.selected.size(); i-- > 0;) {
        if (!state.selected[i]) {
            state.list->RemoveAttachment(static_cast<ZuULong>(i));
        }
    }
    ListModel model;
    ListToModel(*state.list, model);

    switch (state.request.output) {
        case ScanOutput::kTable:
            if (state.alone) {
                report.output =
                    FormatScanTable(model, state.request.hashes, "", state.pass->Defects());
            } else {
                report.output =
                    Printable(state.file) +
                    (state.number > 0 ? "#" + std::to_string(state.number) : "") + "\n" +
                    FormatScanTable(model, state.request.hashes, "  ", state.pass->Defects());
            }
            break;
        default:
            if (state.request.form == Form::kJson && !state.alone) {
                // One line per message (JSON Lines), with where it comes from.
                JsonOrigin origin;
                origin.file = state.file;
                if (state.number > 0) {
                    origin.message = state.number;
                }
                report.output = WriteJson(model, JsonLayout::kOneLine, origin);
            } else if (Status failure = WriteList(state.request.form, *state.list, report.output)) {
                report.output.clear();
                report.failure = std::move(failure);
                report.failureInOutput = false;
            }
            break;
    }
}

}  // namespace

MessageReport ScanMessage(std::string_view bytes, const MessageJob& job,
                          const ScanRequest& request) {
    MessageReport report;
    const ZuULong options = ScanOptions(request);
    auto state = std::make_shared<MessageState>(MessageState{
        request, job.file, job.number, job.alone, job.ticket, nullptr, nullptr, nullptr, {}});
    if (job.ticket) {
        state->saver.reset(new MessageSaver(job.ticket->Run(), *job.ticket));
        state->saver->Naming().origin =
            job.number > 0 ? job.file + "#" + std::to_string(job.number) : job.file;
    }
    state->pass.reset(new MessagePass(request, state->saver.get()));
    state->list.reset(new CZuAttachmentInfoList());
    MessagePass& pass = *state->pass;
    CZuAttachmentInfoList& list = *state->list;
    const ZuScanHandlers handlers = pass.Handlers();
    const ZuLong result =
        CZuMessageScanner().ScanWithHandlers(bytes.data(), bytes.size(), options, &list, &handlers);
    if (result != S_OK) {
        report.failure = LibraryFail(ExitStatus::kFailed, result, "cannot scan the message");
        return report;
    }
    report.damaged = !pass.Defects().empty();
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);

    if (request.output == ScanOutput::kTree) {
        report.attachments = count;
        // An attachment decoded for its hash is told without size: its record has it.
        for (TreePart& part : pass.Tree()) {
            const char* size = nullptr;
            if (part.attachment && !part.hasSize && RecordTag(list, part.record, kSizeTag, size)) {
                part.hasSize = true;
                part.size = std::strtoull(size, nullptr, 10);
            }
        }
        report.output = FormatPartTree(pass.Tree(), job.alone ? "" : "  ");
        if (!job.alone) {
            report.output = Printable(job.file) +
                            (job.number > 0 ? "#" + std::to_string(job.number) : "") + "\n" +
                            report.output;
        }
        return report;
    }

    // The records selected, by index.
    std::vector<bool>& selected = state->selected;
    selected.assign(static_cast<std::size_t>(count), true);
    for (std::size_t i = 0; i < selected.size() && i < pass.Attachments().size(); ++i) {
        selected[i] = request.selection.Selects(pass.Attachments()[i]);
    }

    if (request.output == ScanOutput::kContent) {
        std::vector<std::size_t> chosen;
        for (std::size_t i = 0; i < selected.size(); ++i) {
            if (selected[i]) {
                chosen.push_back(i);
            }
        }
        if (chosen.size() != 1) {
            report.failure = Fail(
                ExitStatus::kBadInput,
                chosen.empty()
                    ? std::string("-O writes the content of one attachment, and none is selected")
                    : "-O writes the content of one attachment, and " +
                          std::to_string(chosen.size()) +
                          " are selected (choose one with --part, --name or --type)");
            return report;
        }
        const std::string& path = pass.Attachments()[chosen[0]].path;
        const ZuLong read = CZuMessageScanner().ReadContent(bytes.data(), bytes.size(), options,
                                                            path.c_str(), &Append, &report.output);
        if (read != S_OK) {
            report.output.clear();
            report.failure = LibraryFail(ExitStatus::kFailed, read, "cannot read part " + path);
        }
        report.attachments = 1;
        return report;
    }

    // With the run's writer, the files may still be being written: the report is finished in
    // the message's turn on the output side, while the next message is scanned.
    if (state->saver && state->ticket->Run().HasWriter() && state->saver->HasFiles()) {
        report.finish = [state](MessageReport& later) { FinishReport(*state, later); };
        return report;
    }
    FinishReport(*state, report);
    return report;
}

}  // namespace zuattach::cli
