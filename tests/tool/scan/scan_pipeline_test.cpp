// The run of `zuattach scan` over many inputs, with a work on each message that the test
// gives (one output line per message, files saved from "Attach:" lines): the order of the
// output whatever the number of workers, mboxes split, files skipped and counted, failures of
// every kind with their statuses, --to's single message, the folders of --extract, and a
// failing output.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "os/platform.h"
#include "scan/scan_pipeline.h"
#include "support/temp_folder.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// One line per message: the file, the number of an mbox message, its first line; each line
// "Attach: NAME CONTENT" is an attachment, saved as NAME with CONTENT with --extract, in a
// folder named by the subject (the first line) and a line "Message-ID: ID".
// A message whose first line is "Subject: broken" cannot be read.
MessageNaming Naming(std::string_view bytes, const MessageJob& job) {
    MessageNaming naming;
    naming.subject = std::string(bytes.substr(9, bytes.find('\n') - 9));
    naming.origin = job.file + (job.number > 0 ? "#" + std::to_string(job.number) : "");
    const std::size_t id = bytes.find("\nMessage-ID: ");
    if (id != std::string_view::npos) {
        naming.messageId = std::string(bytes.substr(id + 13, bytes.find('\n', id + 1) - id - 13));
    }
    return naming;
}

MessageReport FakeWork(std::string_view bytes, const MessageJob& job) {
    MessageReport report;
    const std::string_view first = bytes.substr(0, bytes.find('\n'));
    if (first == "Subject: broken") {
        report.failure = Fail(ExitStatus::kBadInput, "cannot scan it");
        return report;
    }
    report.output = job.file + (job.number > 0 ? "#" + std::to_string(job.number) : "") + " " +
                    std::string(first) + "\n";
    std::unique_ptr<MessageSaver> saver;
    if (job.ticket) {
        saver.reset(new MessageSaver(job.ticket->Run(), *job.ticket));
        saver->Naming() = Naming(bytes, job);
    }
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = bytes.find("\nAttach: ", at)) != std::string_view::npos) {
        at += 9;
        const std::size_t space = bytes.find(' ', at);
        const std::size_t end = bytes.find('\n', at);
        names.emplace_back(bytes.substr(at, space - at));
        if (saver) {
            const std::string_view content = bytes.substr(space + 1, end - space - 1);
            saver->Open(names.size() - 1, true);
            saver->Write(content.data(), content.size());
        }
    }
    report.attachments = names.size();
    if (!saver) {
        return report;
    }
    // Placed where the files are written: by the work, or with the run's writer thread (one
    // worker) in the message's turn on the output side, as the scan does.
    const auto place = [names, saver = std::shared_ptr<MessageSaver>(std::move(saver)),
                        ticket = job.ticket](MessageReport& placed) {
        for (ProvisionalFile& file : saver->Files()) {
            file.localName = names[file.record];
        }
        for (const SaveResult& saved : saver->Place()) {
            placed.output += "  saved " + saved.savedAs + "\n";
            ++placed.saved;
        }
    };
    if (!job.ticket->Run().HasWriter()) {
        place(report);
        return report;
    }
    report.finish = [report, place](MessageReport& later) {
        later = report;
        later.finish = nullptr;
        place(later);
    };
    return report;
}

class ScanPipeline : public test::TempFolder {
  protected:
    struct Run {
        std::string output;
        std::string errors;
        Status status;
    };

    Run Scan(ScanPlan plan, bool errorsToOutput = false, const MessageWork& work = FakeWork,
             std::function<Status()> finish = nullptr) {
        Run run;
        ScanSinks sinks;
        sinks.output = [&](std::string_view text) {
            run.output += text;
            return Status();
        };
        sinks.error = [&](std::string_view text) { run.errors += text; };
        if (errorsToOutput) {
            sinks.errorToOutput = [](const std::string& file, std::uint64_t number,
                                     const Failure& failure) {
                return "error " + file + " " + std::to_string(number) + " " + failure.message +
                       "\n";
            };
        }
        sinks.clock = [] { return std::chrono::steady_clock::time_point(); };
        sinks.finish = std::move(finish);
        run.status = RunScanPipeline(plan, work, sinks);
        return run;
    }

    // The root's path in the texts of a run, as ROOT.
    std::string Rooted(std::string text) const {
        const std::string root = Argument();
        for (std::size_t at; (at = text.find(root)) != std::string::npos;) {
            text.replace(at, root.size(), "ROOT");
        }
        return text;
    }

    void MakeMail() {
        Write("a.eml", "Subject: a\n\nAttach: a.txt from a\n");
        Write("Maildir/cur/2!2,S", "Subject: m2\n\nAttach: x.pdf two\n");
        Write("Maildir/cur/1!2,S", "Subject: m1\n\nno attachment\n");
        Write("Maildir/new/3", "Subject: m3\n");
        Folder("Maildir/tmp");
        Write("mail.mbox",
              "From a\nSubject: x1\n\nAttach: x.pdf one\n\n"
              "From b\nSubject: x2\n\n>From the body\n\n"
              "From c\nSubject: x3\n\nAttach: x.pdf three\nAttach: y.txt why\n\n");
        Write("tree/index.db", "\x01\x02 not mail");
        Write("tree/deep/m.eml", "Subject: deep\n");
        Write("tree/box", "From x\nSubject: b1\n\nFrom y\nSubject: b2\n");
    }

    std::vector<std::string> AllPaths() const {
        return {Argument("a.eml"), Argument("Maildir"), Argument("mail.mbox"), Argument("tree")};
    }
};

TEST_F(ScanPipeline, OutputInInputOrderWhateverTheWorkers) {
    MakeMail();
    const std::string expected =
        "ROOT/a.eml Subject: a\n"
        "ROOT/Maildir/cur/1!2,S Subject: m1\n"
        "ROOT/Maildir/cur/2!2,S Subject: m2\n"
        "ROOT/Maildir/new/3 Subject: m3\n"
        "ROOT/mail.mbox#1 Subject: x1\n"
        "ROOT/mail.mbox#2 Subject: x2\n"
        "ROOT/mail.mbox#3 Subject: x3\n"
        "ROOT/tree/box#1 Subject: b1\n"
        "ROOT/tree/box#2 Subject: b2\n"
        "ROOT/tree/deep/m.eml Subject: deep\n";
    for (unsigned workers : {1u, 2u, 8u}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        ScanPlan plan;
        plan.paths = AllPaths();
        plan.recursive = true;
        plan.workers = workers;
        const Run run = Scan(plan);
        EXPECT_EQ(Rooted(run.output), expected);
        EXPECT_EQ(run.status, std::nullopt);
        const std::uint64_t bytes =
            fs::file_size(m_root / "a.eml") + fs::file_size(m_root / "Maildir/cur/1!2,S") +
            fs::file_size(m_root / "Maildir/cur/2!2,S") + fs::file_size(m_root / "Maildir/new/3") +
            fs::file_size(m_root / "mail.mbox") + fs::file_size(m_root / "tree/box") +
            fs::file_size(m_root / "tree/deep/m.eml");
        EXPECT_EQ(run.errors,
                  "zuattach: 8 files (1 skipped), 10 messages, 5 attachments, "
                  "0 errors, " +
                      std::to_string(bytes) + " bytes, 0.00 s\n");
    }
}

TEST_F(ScanPipeline, WithoutRecursiveAFolderIsAnErrorAndTheRunGoesOn) {
    MakeMail();
    ScanPlan plan;
    plan.paths = {Argument("tree"), Argument("a.eml")};
    plan.summary = false;
    const Run run = Scan(plan);
    EXPECT_EQ(Rooted(run.output), "ROOT/a.eml Subject: a\n");
    EXPECT_EQ(Rooted(run.errors),
              "zuattach: ROOT/tree: it is a folder but not a Maildir (-r reads every message "
              "below a folder)\n");
    ASSERT_NE(run.status, std::nullopt);
    EXPECT_EQ(run.status->status, ExitStatus::kBadInput);  // not mail, not an I/O error
    EXPECT_EQ(run.status->message, "");
}

TEST_F(ScanPipeline, FailuresOfEveryKindWithTheHighestStatus) {
    Write("ok.eml", "Subject: ok\n");
    Write("text.txt", "just some text\n");
    Write("broken.mbox",
          "From a\nSubject: x1\n\nFrom b\nnot a header\n\nFrom c\nSubject: broken\n\n"
          "From d\nSubject: x4\n");
    Write("Maildir/cur/odd", "%PDF-1.4\n");
    // Sparse, so it takes no room; it is refused by its size before a byte is read.
    fs::resize_file(Write("Maildir/new/huge", "Subject: huge\n"), (std::uintmax_t{1} << 31) + 1);
    struct Case {
        std::vector<std::string> paths;
        std::string output;
        std::string errors;
        ExitStatus status;
    };
    const Case cases[] = {
        {{"ok.eml", "text.txt"},
         "ROOT/ok.eml Subject: ok\n",
         "zuattach: ROOT/text.txt: not a message: its first line is neither a header field nor "
         "a \"From \" line\n",
         ExitStatus::kBadInput},
        {{"broken.mbox"},
         "ROOT/broken.mbox#1 Subject: x1\nROOT/broken.mbox#4 Subject: x4\n",
         "zuattach: ROOT/broken.mbox#2: not a message: its first line is neither a header field "
         "nor a \"From \" line\n"
         "zuattach: ROOT/broken.mbox#3: cannot scan it\n",
         ExitStatus::kBadInput},
        {{"Maildir", "none.eml", "ok.eml"},
         "ROOT/ok.eml Subject: ok\n",
         "zuattach: ROOT/Maildir/cur/odd: not a message: its first line is neither a header "
         "field nor a \"From \" line\n"
         "zuattach: ROOT/Maildir/new/huge: larger than 2 GiB\n"
         "zuattach: ROOT/none.eml: cannot read: " +
             std::make_error_code(std::errc::no_such_file_or_directory).message() + "\n",
         ExitStatus::kIo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths[0]);
        ScanPlan plan;
        for (const std::string& path : c.paths) {
            plan.paths.push_back(Argument(path));
        }
        plan.workers = 4;
        plan.summary = false;
        const Run run = Scan(plan);
        EXPECT_EQ(Rooted(run.output), c.output);
        EXPECT_EQ(Rooted(run.errors), c.errors);
        ASSERT_NE(run.status, std::nullopt);
        EXPECT_EQ(run.status->status, c.status);
    }
}

TEST_F(ScanPipeline, FailuresCanGoToTheOutput) {
    Write("broken.mbox", "From a\nSubject: broken\n\nFrom b\nSubject: x2\n");
    ScanPlan plan;
    plan.paths = {Argument("broken.mbox"), Argument("none")};
    const Run run = Scan(plan, true);
    EXPECT_EQ(Rooted(run.output),
              "error ROOT/broken.mbox 1 cannot scan it\n"
              "ROOT/broken.mbox#2 Subject: x2\n"
              "error ROOT/none 0 cannot read: " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message() + "\n");
    EXPECT_EQ(run.errors, "zuattach: 2 files, 2 messages, 0 attachments, 2 errors, " +
                              std::to_string(fs::file_size(m_root / "broken.mbox")) +
                              " bytes, 0.00 s\n");
}

TEST_F(ScanPipeline, FormsForcedOnNamedFiles) {
    Write("one.eml", "From someone on the first line\nSubject: 1\n\nFrom b\nSubject: 2\n");
    Write("plain", "no header here\n");
    ScanPlan plan;
    plan.paths = {Argument("one.eml"), Argument("plain")};
    plan.summary = false;
    plan.form = ForcedForm::kEml;
    EXPECT_EQ(Rooted(Scan(plan).output),
              "ROOT/one.eml From someone on the first line\nROOT/plain no header here\n");
    plan.form = ForcedForm::kMbox;
    const Run mbox = Scan(plan);
    EXPECT_EQ(Rooted(mbox.output), "ROOT/one.eml#1 Subject: 1\nROOT/one.eml#2 Subject: 2\n");
    EXPECT_EQ(Rooted(mbox.errors),
              "zuattach: ROOT/plain#1: not a message: its first line is neither a header field "
              "nor a \"From \" line\n");
}

TEST_F(ScanPipeline, StandardInputOnlyOnce) {
    ScanPlan plan;
    plan.paths = {"-", Argument("a.eml"), "-"};
    const Run run = Scan(plan);
    ASSERT_NE(run.status, std::nullopt);
    EXPECT_EQ(run.status->status, ExitStatus::kUsage);
    EXPECT_EQ(run.status->message, "standard input can be read only once");
    EXPECT_EQ(run.output, "");
}

TEST_F(ScanPipeline, OneMessageOnlyWithTo) {
    Write("a.eml", "Subject: a\n");
    Write("one.mbox", "From a\nSubject: 1\n");
    Write("two.mbox", "From a\nSubject: 1\n\nFrom b\nSubject: 2\n");
    Write("Maildir/cur/1", "Subject: 1\n");
    Folder("Maildir/new");
    struct Case {
        std::vector<std::string> paths;
        std::string output;
        std::string failure;
    };
    const Case cases[] = {
        {{"a.eml"}, "ROOT/a.eml Subject: a\n", ""},
        {{"one.mbox"}, "ROOT/one.mbox#1 Subject: 1\n", ""},
        {{"two.mbox"}, "", "--to writes the list of one message, and the mbox holds more"},
        {{"a.eml", "one.mbox"}, "", "--to writes the list of one message: give one file"},
        {{"Maildir"}, "", "--to writes the list of one message: give one file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths[0]);
        ScanPlan plan;
        for (const std::string& path : c.paths) {
            plan.paths.push_back(Argument(path));
        }
        plan.oneMessage = "--to writes the list of one message";
        plan.summary = false;
        const Run run = Scan(plan);
        EXPECT_EQ(Rooted(run.output), c.output);
        EXPECT_EQ(run.errors, "");
        if (c.failure.empty()) {
            EXPECT_EQ(run.status, std::nullopt);
        } else {
            ASSERT_NE(run.status, std::nullopt);
            EXPECT_EQ(run.status->status, ExitStatus::kUsage);
            EXPECT_EQ(run.status->message, c.failure);
        }
    }
}

// Each message's folder is named in input order, whatever the workers: two messages of one
// Message-ID and subject get "NAME" and "NAME (2)", a folder there of that name is used, and a
// message without attachments leaves none.
TEST_F(ScanPipeline, ExtractsIntoAFolderPerMessageNamedInInputOrder) {
    MakeMail();
    Write("a.eml", "Subject: a\nMessage-ID: <a@x>\n\nAttach: a.txt from a\n");
    Write("other/a.eml", "Subject: a\nMessage-ID: <a@x>\n\nAttach: a.txt from the other a\n");
    const auto folder = [](const char* subject, const char* id, const std::string& origin) {
        MessageNaming naming;
        naming.subject = subject;
        naming.messageId = id;
        naming.origin = origin;
        return MessageFolderName(naming);
    };
    const std::string a = folder("a", "<a@x>", "");
    const std::string x1 = folder("x1", "", Argument("mail.mbox") + "#1");
    const std::string x3 = folder("x3", "", Argument("mail.mbox") + "#3");
    const std::string m2 = folder("m2", "", Argument("Maildir/cur/2!2,S"));
    for (unsigned workers : {1u, 8u}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        const std::string out = "out" + std::to_string(workers);
        ScanPlan plan;
        plan.paths = {Argument("a.eml"), Argument("other/a.eml"), Argument("mail.mbox"),
                      Argument("Maildir")};
        plan.workers = workers;
        plan.summary = false;
        plan.extract.folder = Argument(out);
        Write(out + "/" + a + "/kept.txt", "there before");
        const Run run = Scan(plan);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(Rooted(run.output),
                  "ROOT/a.eml Subject: a\n"
                  "  saved " +
                      a +
                      "/a.txt\n"
                      "ROOT/other/a.eml Subject: a\n"
                      "  saved " +
                      a +
                      " (2)/a.txt\n"
                      "ROOT/mail.mbox#1 Subject: x1\n"
                      "  saved " +
                      x1 +
                      "/x.pdf\n"
                      "ROOT/mail.mbox#2 Subject: x2\n"
                      "ROOT/mail.mbox#3 Subject: x3\n"
                      "  saved " +
                      x3 +
                      "/x.pdf\n"
                      "  saved " +
                      x3 +
                      "/y.txt\n"
                      "ROOT/Maildir/cur/1!2,S Subject: m1\n"
                      "ROOT/Maildir/cur/2!2,S Subject: m2\n"
                      "  saved " +
                      m2 +
                      "/x.pdf\n"
                      "ROOT/Maildir/new/3 Subject: m3\n");
        std::vector<std::string> expected{a, a + " (2)", x1, x3, m2};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(test::NamesIn(m_root / out), expected);
        EXPECT_EQ(test::ReadFile(m_root / out / a / "kept.txt"), "there before");
        EXPECT_EQ(test::ReadFile(m_root / out / x3 / "y.txt"), "why");
    }
}

TEST_F(ScanPipeline, OneMessageFileExtractsIntoTheFolderItself) {
    Write("a.eml", "Subject: a\n\nAttach: a.txt new\n");
    Write("out/a.txt", "there before");
    ScanPlan plan;
    plan.paths = {Argument("a.eml")};
    plan.summary = false;
    plan.extract.folder = Argument("out");
    const Run run = Scan(plan);
    EXPECT_EQ(Rooted(run.output), "ROOT/a.eml Subject: a\n  saved a (2).txt\n");
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a (2).txt"), "new");
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a.txt"), "there before");
}

TEST_F(ScanPipeline, AFolderThatCannotBeMadeStopsTheRunFirst) {
    Write("a.eml", "Subject: a\n");
    ScanPlan plan;
    plan.paths = {Argument("a.eml")};
    plan.extract.folder = Argument("missing/out");
    const Run run = Scan(plan);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    ASSERT_NE(run.status, std::nullopt);
    EXPECT_EQ(run.status->status, ExitStatus::kIo);
    EXPECT_EQ(run.status->message.rfind("cannot save in '" + Argument("missing/out") + "': ", 0),
              0u);
}

TEST_F(ScanPipeline, AFailingOutputStopsTheRun) {
    // Enough messages for many tasks: small messages read from files share a task.
    for (int i = 0; i < 400; ++i) {
        Write("Maildir/cur/" + std::to_string(1000 + i), "Subject: " + std::to_string(i) + "\n");
    }
    Folder("Maildir/new");
    std::atomic<int> written{0};
    ScanPlan plan;
    plan.paths = {Argument("Maildir")};
    plan.workers = 4;
    ScanSinks sinks;
    std::string errors;
    sinks.output = [&](std::string_view) {
        return ++written < 3 ? Status()
                             : Status(Fail(ExitStatus::kIo, "cannot write standard output: full"));
    };
    sinks.error = [&](std::string_view text) { errors += text; };
    const Status status = RunScanPipeline(plan, FakeWork, sinks);
    ASSERT_NE(status, std::nullopt);
    EXPECT_EQ(status->status, ExitStatus::kIo);
    EXPECT_EQ(status->message, "cannot write standard output: full");
    EXPECT_EQ(written.load(), 3);
    EXPECT_EQ(errors, "");
}

// The run's own output is no input: named, it is refused before any work (status 2), however
// it is spelled; below a folder the walk leaves it out.
TEST_F(ScanPipeline, TheOutputIsNoInput) {
    MakeMail();
    WrittenFile output;
    std::string reason;
    output.exists = IdentifyPath(Argument("a.eml"), output.file, reason);
    ASSERT_TRUE(output.exists) << reason;
    output.placed = IdentifyPath(Argument(), output.folder, reason);
    output.name = "a.eml";
    ScanPlan plan;
    plan.written = {output};
    for (const std::string& named : {Argument("a.eml"), Argument("tree/../a.eml")}) {
        plan.paths = {Argument("mail.mbox"), named};
        const Run run = Scan(plan);
        ASSERT_NE(run.status, std::nullopt);
        EXPECT_EQ(run.status->status, ExitStatus::kUsage);
        EXPECT_EQ(run.status->message,
                  "'" + named + "' is the output too; give the output another name");
        EXPECT_EQ(run.output, "");
    }
    plan.paths = {Argument()};
    plan.recursive = true;
    plan.summary = false;
    const Run walked = Scan(plan);
    EXPECT_EQ(walked.status, std::nullopt);
    EXPECT_EQ(Rooted(walked.output).find("ROOT/a.eml"), std::string::npos);
    EXPECT_NE(Rooted(walked.output).find("ROOT/mail.mbox#1"), std::string::npos);
}

// The output is ended before the summary, which counts its failure (a closed standard output
// tells it only at the flush).
TEST_F(ScanPipeline, TheSummaryCountsAnOutputThatFailsAtItsEnd) {
    MakeMail();
    ScanPlan plan;
    plan.paths = {Argument("a.eml"), Argument("mail.mbox")};
    const Run run = Scan(plan, false, FakeWork, [] {
        return Status(Fail(ExitStatus::kIo, "cannot write standard output: Bad file descriptor"));
    });
    ASSERT_NE(run.status, std::nullopt);
    EXPECT_EQ(run.status->status, ExitStatus::kIo);
    EXPECT_EQ(run.errors.rfind("zuattach: cannot write standard output: Bad file descriptor\n"
                               "zuattach: 2 files, 4 messages, 4 attachments, 1 error, ",
                               0),
              0u)
        << run.errors;
}

// Files are batched by their sizes: two large ones are two tasks, which two workers run at
// once. Each work waits for the other to start; one task holding both would wait in vain.
TEST_F(ScanPipeline, LargeFilesAreBatchedApart) {
    const std::string large = "Subject: large\n\n" + std::string(3 << 20, 'x') + "\n";
    Write("Maildir/cur/1", large);
    Write("Maildir/cur/2", large);
    Folder("Maildir/new");
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    bool together = true;
    const MessageWork meet = [&](std::string_view bytes, const MessageJob& job) {
        std::unique_lock<std::mutex> held(lock);
        ++started;
        changed.notify_all();
        if (!changed.wait_for(held, std::chrono::seconds(20), [&] { return started == 2; })) {
            together = false;
        }
        held.unlock();
        return FakeWork(bytes, job);
    };
    ScanPlan plan;
    plan.paths = {Argument("Maildir")};
    plan.workers = 2;
    plan.summary = false;
    const Run run = Scan(plan, false, meet);
    EXPECT_EQ(run.status, std::nullopt);
    EXPECT_TRUE(together) << "the two files were scanned one after the other";
    EXPECT_EQ(Rooted(run.output),
              "ROOT/Maildir/cur/1 Subject: large\nROOT/Maildir/cur/2 Subject: large\n");
}

#if !defined(_WIN32)
// Entries of a folder may be swapped after the listing, by a user who can write the folder:
// a link to a file only the run may read, a FIFO that no one writes. Neither is read: both are
// skipped and counted. The work on the first message swaps the next two, which one worker
// reads after it. A FIFO that the run waits on is written at last, so a failing run ends.
TEST_F(ScanPipeline, EntriesSwappedAfterTheListingAreSkipped) {
    Write("secret.eml", "Subject: secret\n\nAttach: key.txt private\n");
    for (const char* kind : {"Maildir/cur", "tree"}) {
        SCOPED_TRACE(kind);
        const std::string folder = kind;
        Write(folder + "/1", "Subject: first\n");
        Write(folder + "/2", "Subject: second\n");
        Write(folder + "/3", "Subject: third\n");
        Write(folder + "/4", "Subject: fourth\n");
        Folder("Maildir/new");
        const fs::path fifo = m_root / fs::u8path(folder) / "3";
        std::atomic<bool> done{false};
        const MessageWork swap = [&](std::string_view bytes, const MessageJob& job) {
            if (job.file == Argument(folder + "/1")) {
                fs::remove(m_root / fs::u8path(folder) / "2");
                fs::create_symlink(m_root / "secret.eml", m_root / fs::u8path(folder) / "2");
                fs::remove(fifo);
                EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            }
            return FakeWork(bytes, job);
        };
        std::thread unblock([&] {
            for (int i = 0; i < 200 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!done) {
                const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    close(writer);
                }
            }
        });
        ScanPlan plan;
        plan.paths = {Argument(folder == "tree" ? "tree" : "Maildir")};
        plan.recursive = folder == "tree";
        plan.workers = 1;
        const Run run = Scan(plan, false, swap);
        done = true;
        unblock.join();
        EXPECT_EQ(run.status, std::nullopt);
        EXPECT_EQ(Rooted(run.output),
                  "ROOT/" + folder + "/1 Subject: first\nROOT/" + folder + "/4 Subject: fourth\n");
        EXPECT_EQ(run.errors.rfind("zuattach: 4 files (2 skipped), 2 messages, ", 0), 0u)
            << run.errors;
        fs::remove_all(m_root / "Maildir");
        fs::remove_all(m_root / "tree");
    }
}

// A folder of the walk swapped after the listing, for a link to a folder only the run may read
// or for another folder, by a user who can write its parent: no file is read through it, the
// files listed in it are skipped and counted. The work on the first message swaps the folder of
// the second (or one above it). A folder that a worker holds open is the one listed whatever is
// put at its name: the second message is read there.
TEST_F(ScanPipeline, FoldersSwappedAfterTheListingAreNotReadThrough) {
    struct Case {
        const char* first;    // below the root
        const char* second;   // below the root
        const char* swapped;  // a folder above `second`
        bool asFolder;        // swapped for a folder of its own, not a link
        const char* output;   // of the second message
    };
    const Case cases[] = {
        {"Maildir/cur/1", "Maildir/new/2", "Maildir/new", false, ""},
        {"Maildir/.A/cur/1", "Maildir/.B/cur/2", "Maildir/.B", false, ""},
        {"Maildir/.A/cur/1", "Maildir/.B/cur/2", "Maildir/.B/cur", false, ""},
        {"Maildir/cur/1", "Maildir/new/2", "Maildir/new", true, ""},
        {"tree/1", "tree/a/b/2", "tree/a", false, ""},
        {"tree/1", "tree/a/b/2", "tree/a/b", false, ""},
        {"tree/1", "tree/a/b/2", "tree/a", true, ""},
        {"Maildir/cur/1", "Maildir/cur/2", "Maildir/cur", false,
         "ROOT/Maildir/cur/2 Subject: second\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.swapped) + (test.asFolder ? " for a folder" : " for a link"));
        for (const char* maildir : {"Maildir", "Maildir/.A", "Maildir/.B"}) {
            Folder(std::string(maildir) + "/cur");
            Folder(std::string(maildir) + "/new");
        }
        Write(test.first, "Subject: first\n");
        Write(test.second, "Subject: second\n");
        Write(std::string("secret/") + test.second, "Subject: secret\n\nAttach: key.txt private\n");
        const fs::path swapped = m_root / fs::u8path(test.swapped);
        const MessageWork swap = [&](std::string_view bytes, const MessageJob& job) {
            if (job.file == Argument(test.first)) {
                fs::rename(swapped, swapped.string() + ".old");
                if (test.asFolder) {
                    Write(std::string(test.second), "Subject: planted\n");
                } else {
                    fs::create_directory_symlink(m_root / "secret" / fs::u8path(test.swapped),
                                                 swapped);
                }
            }
            return FakeWork(bytes, job);
        };
        ScanPlan plan;
        const bool tree = std::string(test.first).rfind("tree/", 0) == 0;
        plan.paths = {Argument(tree ? "tree" : "Maildir")};
        plan.recursive = tree;
        plan.workers = 1;
        const Run run = Scan(plan, false, swap);
        EXPECT_EQ(run.status, std::nullopt);
        EXPECT_EQ(Rooted(run.output),
                  "ROOT/" + std::string(test.first) + " Subject: first\n" + test.output);
        const std::string summary = *test.output != '\0'
                                        ? "zuattach: 2 files, 2 messages, "
                                        : "zuattach: 2 files (1 skipped), 1 message, ";
        EXPECT_EQ(run.errors.rfind(summary, 0), 0u) << run.errors;
        for (const char* folder : {"Maildir", "tree", "secret"}) {
            fs::remove_all(m_root / folder);
        }
    }
}

// A FIFO named is read once, as a stream, as standard input is: its writer writes the message
// once.
TEST_F(ScanPipeline, ANamedFifoIsReadOnceAsAStream) {
    const fs::path fifo = m_root / "message.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        std::ofstream(fifo, std::ios::binary) << "Subject: through a FIFO\n\nAttach: a.txt x\n";
    });
    ScanPlan plan;
    plan.paths = {fifo.string()};
    const Run run = Scan(plan);
    writer.join();
    EXPECT_EQ(run.status, std::nullopt);
    EXPECT_EQ(run.output, fifo.string() + " Subject: through a FIFO\n");
    EXPECT_EQ(run.errors, "");
}

// A mapped file that another program cuts short while it is scanned: the bytes past the cut
// read as zeros, not a crash (SIGBUS), and the message fails as unreadable.
TEST_F(ScanPipeline, AMappedFileCutShortFailsItsMessage) {
    const std::string large = "Subject: large\n\n" + std::string(3 << 20, 'x') + "\n";
    Write("large.eml", large);
    Write("small.eml", "Subject: small\n");
    char last = 'x';
    const MessageWork cut = [&](std::string_view bytes, const MessageJob& job) {
        if (bytes.size() == large.size()) {
            fs::resize_file(m_root / "large.eml", 100);
            last = bytes.back();
        }
        return FakeWork(bytes, job);
    };
    ScanPlan plan;
    plan.paths = {Argument("large.eml"), Argument("small.eml")};
    const Run run = Scan(plan, false, cut);
    EXPECT_EQ(last, '\0');
    ASSERT_NE(run.status, std::nullopt);
    EXPECT_EQ(run.status->status, ExitStatus::kIo);
    EXPECT_EQ(Rooted(run.output), "ROOT/small.eml Subject: small\n");
    EXPECT_EQ(Rooted(run.errors)
                  .rfind("zuattach: ROOT/large.eml: cannot read: the file was cut "
                         "short while it was read\n",
                         0),
              0u)
        << run.errors;
}
#endif

}  // namespace
}  // namespace zuattach::cli
