#include "input_tasks.h"

#include <optional>
#include <system_error>

#include "mailbox/message_start.h"

namespace zuattach::python {
namespace {

using cli::ExitStatus;
using cli::Fail;
using cli::Failure;
using cli::InputKind;
using cli::ScanInput;

ScannedItem Failed(std::string file, std::uint64_t index, Failure failure) {
    ScannedItem item;
    item.file = std::move(file);
    item.index = index;
    item.failure = std::move(failure);
    return item;
}

ScanTask Ready(ScannedItem item) {
    return [item = std::move(item)]() mutable { return std::vector<ScannedItem>{std::move(item)}; };
}

// A message file, read on the task's thread into memory kept from one file to the next, through
// `folders` when it is below a folder. Nothing when it is no longer a regular file there (a link
// or a FIFO put in its place since the walk, a folder above it swapped): the tool skips it.
std::optional<ScannedItem> ScanFile(const ScanInput& input, bool check, cli::FolderOpener& folders,
                                    const ScanOptions& options) {
    thread_local cli::MessageBuffer buffer;
    bool notRegular = false;
    if (cli::Status failure = cli::ReadMessageFile(input, folders, buffer, notRegular)) {
        return Failed(input.Name(), 0, std::move(*failure));
    }
    if (notRegular && input.kind != InputKind::kNamed) {
        return std::nullopt;
    }
    if (notRegular) {
        return Failed(input.Name(), 0,
                      Fail(ExitStatus::kIo, "cannot read: it is no longer a regular file"));
    }
    const std::string_view bytes = buffer.View();
    ScannedItem item = check && !cli::StartsLikeMessage(bytes.substr(0, cli::kMessageStartBytes))
                           ? Failed(input.Name(), 0, cli::NotAMessage(bytes))
                           : ScanBytes(input.Name(), 0, bytes, options);
    if (buffer.Cut()) {
        // What was scanned past the cut was zeros, not the message.
        item =
            Failed(input.Name(), 0,
                   Fail(ExitStatus::kIo, "cannot read: the file was cut short while it was read"));
    }
    buffer.Clear();
    return item;
}

}  // namespace

ScannedItem ScanBytes(std::string file, std::uint64_t index, std::string_view bytes,
                      const ScanOptions& options) {
    std::error_code ec;
    ScannedItem item;
    item.message = scan(bytes, options, ec);
    if (ec) {
        item.failure = cli::LibraryFail(ExitStatus::kFailed, static_cast<ZuLong>(ec.value()),
                                        "cannot scan the message");
    }
    item.file = std::move(file);
    item.index = index;
    return item;
}

// The mbox being split: its file, open, and the reader over it.
struct InputTasks::Mbox {
    const ScanInput* input = nullptr;
    cli::OpenedInput opened;
    std::unique_ptr<cli::MboxReader> reader;
};

InputTasks::InputTasks(cli::Walk walk, ScanOptions options, std::size_t batchFiles)
    : m_walk(std::move(walk)), m_options(options), m_batchFiles(batchFiles > 0 ? batchFiles : 1) {}

InputTasks::~InputTasks() = default;

bool InputTasks::Next(ScanTask& task) {
    while (m_ready.empty()) {
        if (m_mbox) {
            AddMboxMessage();
        } else if (m_next < m_walk.inputs.size()) {
            AddInput(m_walk.inputs[m_next++]);
        } else if (!m_batch.empty()) {
            Flush();
        } else {
            return false;
        }
    }
    task = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

void InputTasks::Flush() {
    if (m_batch.empty()) {
        return;
    }
    std::vector<std::pair<const ScanInput*, bool>> batch = std::move(m_batch);
    m_batch.clear();
    m_ready.push_back([batch = std::move(batch), options = m_options] {
        std::vector<ScannedItem> items;
        items.reserve(batch.size());
        cli::FolderOpener folders;  // the folders of one file stay open for the next
        for (const auto& [input, check] : batch) {
            if (std::optional<ScannedItem> item = ScanFile(*input, check, folders, options)) {
                items.push_back(std::move(*item));
            }
        }
        return items;
    });
}

void InputTasks::Add(ScanTask task) {
    Flush();
    m_ready.push_back(std::move(task));
}

void InputTasks::AddFile(const ScanInput& input, bool check) {
    m_batch.emplace_back(&input, check);
    if (m_batch.size() >= m_batchFiles) {
        Flush();
    }
}

// As the tool reads an input: a Maildir's file is a message, checked as its task reads it; a
// file given by name or found below a folder is told by its first bytes: an mbox, a message,
// or neither (a found one is then skipped).
void InputTasks::AddInput(const ScanInput& input) {
    switch (input.kind) {
        case InputKind::kUnreadable:
            Add(Ready(Failed(input.Name(), 0, Fail(ExitStatus::kIo, input.problem))));
            return;
        case InputKind::kNotMail:
            Add(Ready(Failed(input.Name(), 0, Fail(ExitStatus::kBadInput, input.problem))));
            return;
        case InputKind::kMaildirFile:
            AddFile(input, true);
            return;
        case InputKind::kNamed:
        case InputKind::kFound:
            break;
    }
    auto opened = std::make_unique<Mbox>();
    opened->input = &input;
    if (cli::Status failure = opened->opened.Open(input, m_folders)) {
        Add(Ready(Failed(input.Name(), 0, std::move(*failure))));
        return;
    }
    if (opened->opened.NotRegular()) {
        return;  // swapped for a link, a FIFO or a device since the walk: skipped
    }
    const std::string& head = opened->opened.Head();
    const bool looksLikeMessage = cli::StartsLikeMessage(head);
    if (input.kind == InputKind::kFound && !looksLikeMessage) {
        return;
    }
    if (cli::StartsWithFromLine(head)) {
        Flush();
        opened->reader = std::make_unique<cli::MboxReader>(opened->opened);
        m_mbox = std::move(opened);
        return;
    }
    if (!looksLikeMessage) {
        Add(Ready(Failed(input.Name(), 0, cli::NotAMessage(head))));
        return;
    }
    if (!input.IsStandardInput() && opened->opened.Info().regular) {
        AddFile(input, false);  // the task reads it again, whole
        return;
    }
    std::string bytes;
    if (cli::Status failure = opened->opened.ReadAll(bytes)) {
        Add(Ready(Failed(input.Name(), 0, std::move(*failure))));
        return;
    }
    Add([name = input.Name(), bytes = std::move(bytes), options = m_options] {
        return std::vector<ScannedItem>{ScanBytes(name, 0, bytes, options)};
    });
}

// The next message of the mbox as a task of its own, or the end of the mbox.
void InputTasks::AddMboxMessage() {
    const ScanInput& input = *m_mbox->input;
    cli::MboxMessage message;
    std::string reason;
    switch (m_mbox->reader->Next(message, reason)) {
        case cli::MboxStep::kEnd:
            m_mbox.reset();
            return;
        case cli::MboxStep::kReadError:
            m_mbox.reset();
            Add(Ready(Failed(input.Name(), 0, Fail(ExitStatus::kIo, "cannot read: " + reason))));
            return;
        case cli::MboxStep::kMessage:
            break;
    }
    if (message.tooLarge) {
        Add(Ready(Failed(input.Name(), message.number, cli::TooLargeMessage())));
        return;
    }
    Add([name = input.Name(), number = message.number, bytes = std::move(message.bytes),
         options = m_options] {
        return std::vector<ScannedItem>{ScanBytes(name, number, bytes, options)};
    });
}

}  // namespace zuattach::python
