#include "scan/scan_pipeline.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

#include "mailbox/folder_opener.h"
#include "mailbox/mbox_reader.h"
#include "mailbox/message_files.h"
#include "mailbox/message_start.h"
#include "mailbox/path_walker.h"
#include "scan/ordered_runner.h"

namespace zuattach::cli {
namespace {

// What one task gives the output side.
struct Outcome {
    std::string output;
    std::string errorLine;  // for standard error
    ExitStatus status = ExitStatus::kOk;
    ScanCounts counts;
    std::uint64_t walked = 0;  // bytes of the walk's sizes done, for the progress line
    bool secondMessage = false;
    // The report of a message that waits for its files to be written, finished in its turn
    // (MessageReport::finish); a task holds at most one, as it then holds one message.
    std::function<void(MessageReport&)> finish;
    std::string finishFile;
    std::uint64_t finishNumber = 0;
};

using Runner = OrderedRunner<Outcome>;

// A batch of messages read from their files is one task: small messages are many, and one
// task per message would cost more in waking threads than in the work.
constexpr std::size_t kBatchFiles = 32;
constexpr std::uint64_t kBatchBytes = std::uint64_t{2} << 20;

// One message waiting for its turn: its bytes, or its input's file to read them from.
struct PendingScan {
    Outcome counted;  // what the reading of its input so far adds to the counts
    const ScanInput* input;
    bool fromFile;
    std::string bytes;
    std::uint64_t number;
    std::shared_ptr<ExtractTicket> ticket;
    bool check;  // whether it must start like a message
    bool alone;  // the one message file of the run
};

void Add(ScanCounts& total, const ScanCounts& more) {
    total.files += more.files;
    total.skipped += more.skipped;
    total.messages += more.messages;
    total.damaged += more.damaged;
    total.attachments += more.attachments;
    total.errors += more.errors;
    total.bytes += more.bytes;
}

ExitStatus Highest(ExitStatus a, ExitStatus b) {
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

class Pipeline {
  public:
    Pipeline(const ScanPlan& plan, const MessageWork& work, const ScanSinks& sinks)
        : m_plan(plan), m_work(work), m_sinks(sinks) {}

    Status Run() {
        if (std::count(m_plan.paths.begin(), m_plan.paths.end(), "-") > 1) {
            return Fail(ExitStatus::kUsage, "standard input can be read only once");
        }
        m_walk = WalkPaths(m_plan.paths, m_plan.recursive, m_plan.written);
        if (Status failure = RefuseOutputAsInput()) {
            return failure;
        }
        if (!m_plan.oneMessage.empty() && !IsOneMessageFile()) {
            return Fail(ExitStatus::kUsage, m_plan.oneMessage + ": give one file");
        }
        if (!m_plan.extract.folder.empty()) {
            ExtractChoices extract = m_plan.extract;
            // With more workers the files are written by several at once already.
            extract.writerThread = m_plan.workers <= 1;
            if (Status failure = m_extract.Open(extract)) {
                return failure;
            }
        }
        std::uint64_t totalBytes = 0;
        for (const ScanInput& input : m_walk.inputs) {
            totalBytes += input.size;
        }
        ProgressLine progress(m_plan.progress, m_walk.inputs.size(), totalBytes, m_sinks.error,
                              m_sinks.clock);
        m_progress = &progress;
        m_total.skipped = m_walk.skipped;
        Runner::Run(
            m_plan.workers, 2 * static_cast<std::size_t>(std::max(m_plan.workers, 1u)),
            [this](const Runner::Submit& submit) { Produce(submit); },
            [this](Outcome&& outcome) { return Consume(std::move(outcome)); },
            [this] { m_progress->Update(Done()); });
        progress.Clear();
        if (m_stop) {
            return m_stop;
        }
        if (!m_held.empty()) {
            if (Status failure = m_sinks.output(m_held)) {
                return failure;
            }
        }
        if (m_sinks.finish) {
            if (Status failure = m_sinks.finish()) {
                m_sinks.error("zuattach: " + failure->message + "\n");
                m_total.errors += 1;
                m_status = Highest(m_status, failure->status);
            }
        }
        if (m_plan.summary && !(IsOneMessageFile() && !m_readMbox)) {
            m_sinks.error(FormatSummary(m_total, progress.Elapsed()) + "\n");
        }
        return m_status == ExitStatus::kOk ? Status() : Fail(m_status, std::string());
    }

  private:
    // A file named that the run writes would be read while it is replaced, or replaced by its
    // own list.
    Status RefuseOutputAsInput() const {
        for (const ScanInput& input : m_walk.inputs) {
            if (input.kind != InputKind::kNamed || input.IsStandardInput()) {
                continue;
            }
            FileIdentity identity;
            std::string reason;
            if (!IdentifyPath(input.path.string(), identity, reason)) {
                continue;
            }
            for (const WrittenFile& file : m_plan.written) {
                if (file.exists && file.file == identity) {
                    return Fail(ExitStatus::kUsage, "'" + input.name +
                                                        "' is the output too; give the output "
                                                        "another name");
                }
            }
        }
        return std::nullopt;
    }

    bool IsOneMessageFile() const {
        return m_plan.paths.size() == 1 && m_walk.inputs.size() <= 1 &&
               (m_walk.inputs.empty() || m_walk.inputs[0].kind == InputKind::kNamed ||
                m_walk.inputs[0].kind == InputKind::kUnreadable ||
                m_walk.inputs[0].kind == InputKind::kNotMail);
    }

    ScanCounts Done() const {
        ScanCounts done = m_total;
        done.bytes = m_walked;
        return done;
    }

    // A failure of an input or message as the sinks tell it.
    Outcome Failed(const std::string& file, std::uint64_t number, const Failure& failure) const {
        Outcome outcome;
        outcome.status = failure.status;
        outcome.counts.errors = 1;
        if (m_sinks.errorToOutput) {
            outcome.output = m_sinks.errorToOutput(file, number, failure);
        } else {
            outcome.errorLine = "zuattach: " + file +
                                (number > 0 ? "#" + std::to_string(number) : std::string()) + ": " +
                                failure.message;
        }
        return outcome;
    }

    static Runner::Task Ready(Outcome outcome) {
        return [outcome = std::move(outcome)]() mutable { return std::move(outcome); };
    }

    // The work on one message, on a worker: the bytes are there, or read from its file, through
    // `folders` below a folder. Its outcome comes with the counts of the input that the reading
    // here does not know.
    Outcome Scan(PendingScan& scan, FolderOpener& folders) const {
        thread_local MessageBuffer buffer;
        const ScanInput& input = *scan.input;
        Outcome outcome = std::move(scan.counted);
        std::string_view message = scan.bytes;
        if (scan.fromFile) {
            bool notRegular = false;
            if (Status failure = ReadMessageFile(input, folders, buffer, notRegular)) {
                return Merged(std::move(outcome), Failed(input.Name(), scan.number, *failure));
            }
            if (notRegular && input.kind != InputKind::kNamed) {
                // Swapped for a link, a FIFO or a device since the listing, or a folder above
                // it swapped: not read.
                outcome.counts.skipped += 1;
                return outcome;
            }
            if (notRegular) {
                return Merged(
                    std::move(outcome),
                    Failed(input.Name(), scan.number,
                           Fail(ExitStatus::kIo, "cannot read: it is no longer a regular file")));
            }
            message = buffer.View();
            outcome.counts.bytes += message.size();
        }
        if (scan.check && !StartsLikeMessage(message.substr(0, kMessageStartBytes))) {
            return Merged(std::move(outcome),
                          Failed(input.Name(), scan.number, NotAMessage(message)));
        }
        MessageReport report;
        try {
            report =
                m_work(message, MessageJob{input.Name(), scan.number, scan.alone, scan.ticket});
        } catch (const std::bad_alloc&) {
            report.failure = Fail(ExitStatus::kFailed, "out of memory");
        }
        // The next message of a batch may wait for this one's turn.
        scan.ticket.reset();
        if (scan.fromFile && buffer.Cut()) {
            // What was scanned past the cut was zeros, not the message.
            report = MessageReport();
            report.failure = Fail(ExitStatus::kIo,
                                  "cannot read: the file was cut short while it "
                                  "was read");
        }
        if (report.finish) {
            outcome.finish = std::move(report.finish);
            outcome.finishFile = input.Name();
            outcome.finishNumber = scan.number;
            return outcome;
        }
        return Reported(std::move(outcome), std::move(report), input.Name(), scan.number);
    }

    // `outcome` with the report of the message `file`#`number` in it.
    Outcome Reported(Outcome outcome, MessageReport report, const std::string& file,
                     std::uint64_t number) const {
        outcome.output += report.output;
        outcome.counts.messages += 1;
        outcome.counts.attachments += report.attachments;
        outcome.counts.damaged += report.damaged ? 1 : 0;
        if (report.failure && report.failureInOutput) {
            outcome.status = Highest(outcome.status, report.failure->status);
            outcome.counts.errors += 1;
        } else if (report.failure) {
            outcome = Merged(std::move(outcome), Failed(file, number, *report.failure));
        }
        return outcome;
    }

    // The report `outcome` waits for, finished now, in its turn.
    Outcome Finished(Outcome outcome) const {
        MessageReport report;
        try {
            outcome.finish(report);
        } catch (const std::bad_alloc&) {
            report = MessageReport();
            report.failure = Fail(ExitStatus::kFailed, "out of memory");
        }
        outcome.finish = nullptr;
        const std::string file = std::move(outcome.finishFile);
        const std::uint64_t number = outcome.finishNumber;
        return Reported(std::move(outcome), std::move(report), file, number);
    }

    // `outcome` with the output, status and counts of `more` after its own.
    static Outcome Merged(Outcome outcome, const Outcome& more) {
        outcome.output += more.output;
        if (!outcome.errorLine.empty() && !more.errorLine.empty()) {
            outcome.errorLine += '\n';
        }
        outcome.errorLine += more.errorLine;
        outcome.status = Highest(outcome.status, more.status);
        Add(outcome.counts, more.counts);
        outcome.walked += more.walked;
        if (more.finish) {
            outcome.finish = more.finish;
            outcome.finishFile = more.finishFile;
            outcome.finishNumber = more.finishNumber;
        }
        return outcome;
    }

    static Outcome Counted(std::uint64_t files, std::uint64_t bytes, std::uint64_t walked) {
        Outcome outcome;
        outcome.counts.files = files;
        outcome.counts.bytes = bytes;
        outcome.walked = walked;
        return outcome;
    }

    // `counted`: what the input's reading so far adds to the counts. A message still to be
    // read from its file waits in a batch with the next ones; one with its bytes here is a task
    // of its own, so that no task holds more than one message.
    bool SubmitMessage(Outcome counted, const ScanInput& input, bool fromFile, std::string bytes,
                       std::uint64_t number, bool ownFolder, bool check) {
        // Each message's turn for the names of its folder and files, in input order.
        std::shared_ptr<ExtractTicket> ticket;
        if (!m_plan.extract.folder.empty()) {
            ticket = m_extract.Ticket(ownFolder);
        }
        PendingScan scan{std::move(counted), &input, fromFile,  std::move(bytes), number,
                         std::move(ticket),  check,  !ownFolder};
        if (!fromFile) {
            return Submit([this, scan = std::move(scan)]() mutable {
                FolderOpener none;  // its bytes are here: no folder is opened
                return Scan(scan, none);
            });
        }
        m_batchBytes += input.size;
        m_batch.push_back(std::move(scan));
        // With --extract a message waits for the turns of those before it to name its files: in
        // batches, a worker's message would wait for another worker's whole batch.
        // A report finished in its turn keeps its message a task of its own.
        const bool batched =
            m_plan.extract.folder.empty() || (m_plan.workers <= 1 && !m_extract.HasWriter());
        return batched && m_batch.size() < kBatchFiles && m_batchBytes < kBatchBytes ? true
                                                                                     : Flush();
    }

    // The batch as one task, its messages scanned one after the other, the folders of one
    // opened once for the next.
    bool Flush() {
        if (m_batch.empty()) {
            return true;
        }
        std::vector<PendingScan> batch = std::move(m_batch);
        m_batch.clear();
        m_batchBytes = 0;
        return (*m_submit)([this, batch = std::move(batch)]() mutable {
            Outcome outcome;
            FolderOpener folders;
            for (PendingScan& scan : batch) {
                outcome = Merged(std::move(outcome), Scan(scan, folders));
            }
            return outcome;
        });
    }

    // Every task goes through here, after the batch before it.
    bool Submit(Runner::Task task) { return Flush() && (*m_submit)(std::move(task)); }

    // The messages of an mbox, split here as it is read, each a task.
    bool SubmitMbox(const ScanInput& input, OpenedInput& opened) {
        m_readMbox = true;
        MboxReader reader(opened);
        MboxMessage message;
        std::string reason;
        std::uint64_t counted = 0;
        for (;;) {
            const MboxStep step = reader.Next(message, reason);
            const std::uint64_t bytes = reader.BytesRead() - counted;
            counted = reader.BytesRead();
            if (step == MboxStep::kEnd) {
                return Submit(Ready(Counted(1, bytes, bytes)));
            }
            if (step == MboxStep::kReadError) {
                return Submit(Ready(Merged(
                    Counted(1, bytes, bytes),
                    Failed(input.Name(), 0, Fail(ExitStatus::kIo, "cannot read: " + reason)))));
            }
            if (!m_plan.oneMessage.empty() && message.number > 1) {
                Outcome outcome;
                outcome.secondMessage = true;
                Submit(Ready(std::move(outcome)));
                return false;
            }
            bool going;
            if (message.tooLarge) {
                Outcome outcome = Counted(0, bytes, bytes);
                outcome.counts.messages = 1;
                going = Submit(Ready(Merged(
                    std::move(outcome), Failed(input.Name(), message.number, TooLargeMessage()))));
            } else {
                going = SubmitMessage(Counted(0, bytes, bytes), input, false,
                                      std::move(message.bytes), message.number, true, true);
            }
            if (!going) {
                return false;
            }
        }
    }

    // A file given by name, or standard input, or one found with -r: its first bytes tell an
    // mbox from a message, and (unless a form is forced) from a file that is neither.
    bool SubmitOpened(const ScanInput& input) {
        OpenedInput opened;
        if (Status failure = opened.Open(input, m_folders)) {
            return Submit(
                Ready(Merged(Counted(1, 0, input.size), Failed(input.Name(), 0, *failure))));
        }
        if (opened.NotRegular()) {
            // Swapped for a link, a FIFO or a device since the listing, or a folder above it
            // swapped: not read.
            Outcome skipped = Counted(1, 0, input.size);
            skipped.counts.skipped = 1;
            return Submit(Ready(std::move(skipped)));
        }
        const bool looksLikeMessage = StartsLikeMessage(opened.Head());
        if (input.kind == InputKind::kFound && !looksLikeMessage) {
            Outcome skipped = Counted(1, 0, input.size);
            skipped.counts.skipped = 1;
            return Submit(Ready(std::move(skipped)));
        }
        const bool mbox = m_plan.form == ForcedForm::kMbox ||
                          (m_plan.form == ForcedForm::kNone && StartsWithFromLine(opened.Head()));
        if (mbox) {
            return SubmitMbox(input, opened);
        }
        if (m_plan.form == ForcedForm::kNone && !looksLikeMessage) {
            return Submit(Ready(Merged(Counted(1, opened.Head().size(), input.size),
                                       Failed(input.Name(), 0, NotAMessage(opened.Head())))));
        }
        const bool ownFolder = input.kind != InputKind::kNamed || m_walk.inputs.size() > 1;
        // A regular file is read again, whole, by the worker when its turn comes; a FIFO, a pipe
        // or a device gives its bytes once, as standard input does, and is read here.
        if (!input.IsStandardInput() && opened.Info().regular) {
            return SubmitMessage(Counted(1, 0, input.size), input, true, std::string(), 0,
                                 ownFolder, false);
        }
        std::string bytes;
        if (Status failure = opened.ReadAll(bytes)) {
            return Submit(
                Ready(Merged(Counted(1, bytes.size(), 0), Failed(input.Name(), 0, *failure))));
        }
        Outcome counted = Counted(1, bytes.size(), 0);
        return SubmitMessage(std::move(counted), input, false, std::move(bytes), 0, ownFolder,
                             false);
    }

    void Produce(const Runner::Submit& submit) {
        m_submit = &submit;
        for (const ScanInput& input : m_walk.inputs) {
            bool going = true;
            switch (input.kind) {
                case InputKind::kUnreadable:
                case InputKind::kNotMail:
                    going = Submit(Ready(
                        Merged(Counted(1, 0, 0),
                               Failed(input.Name(), 0,
                                      Fail(input.kind == InputKind::kNotMail ? ExitStatus::kBadInput
                                                                             : ExitStatus::kIo,
                                           input.problem)))));
                    break;
                case InputKind::kMaildirFile:
                    going = SubmitMessage(Counted(1, 0, input.size), input, true, std::string(), 0,
                                          true, true);
                    break;
                case InputKind::kNamed:
                case InputKind::kFound:
                    going = SubmitOpened(input);
                    break;
            }
            if (!going) {
                return;
            }
        }
        Flush();
    }

    bool Consume(Outcome&& outcome) {
        if (outcome.finish) {
            outcome = Finished(std::move(outcome));
        }
        if (outcome.secondMessage) {
            m_stop = Fail(ExitStatus::kUsage, m_plan.oneMessage + ", and the mbox holds more");
            return false;
        }
        if (!outcome.output.empty()) {
            if (!m_plan.oneMessage.empty()) {
                m_held += outcome.output;
            } else if (Status failure = m_sinks.output(outcome.output)) {
                m_stop = failure;
                return false;
            }
        }
        if (!outcome.errorLine.empty()) {
            m_progress->Print(outcome.errorLine);
        }
        m_status = Highest(m_status, outcome.status);
        Add(m_total, outcome.counts);
        m_walked += outcome.walked;
        m_progress->Update(Done());
        return true;
    }

    const ScanPlan& m_plan;
    const MessageWork& m_work;
    const ScanSinks& m_sinks;
    Walk m_walk;
    ExtractRun m_extract;
    ProgressLine* m_progress = nullptr;
    ScanCounts m_total;
    std::uint64_t m_walked = 0;
    ExitStatus m_status = ExitStatus::kOk;
    Status m_stop;
    std::string m_held;
    const Runner::Submit* m_submit = nullptr;
    std::vector<PendingScan> m_batch;
    std::uint64_t m_batchBytes = 0;
    FolderOpener m_folders;   // the producer's, for the files it opens
    bool m_readMbox = false;  // read by the producer, then by Run once it has ended
};

}  // namespace

Status RunScanPipeline(const ScanPlan& plan, const MessageWork& work, const ScanSinks& sinks) {
    Pipeline pipeline(plan, work, sinks);
    return pipeline.Run();
}

}  // namespace zuattach::cli
