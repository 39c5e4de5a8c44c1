// The run of `zuattach scan` over many inputs, with a work on each message that the test
// gives (one output line per message, files saved from "Attach:" lines): the order of the
// output whatever the number of workers, mboxes split, files skipped and counted, failures of
// every kind with their statuses, --to's single message, the folders of --extract, and a
// failing output.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "scan/scan_pipeline.h"
#include "support/temp_folder.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// One line per message: the file, the number of an mbox message, its first line; each line
// "Attach: NAME CONTENT" is an attachment, saved as NAME with CONTENT when there is a folder.
// A message whose first line is "Subject: broken" cannot be read.
MessageReport FakeWork(std::string_view bytes, const MessageJob& job) {
    MessageReport report;
    const std::string_view first = bytes.substr(0, bytes.find('\n'));
    if (first == "Subject: broken") {
        report.failure = Fail(ExitStatus::kBadInput, "cannot scan it");
        return report;
    }
    report.output = job.file + (job.number > 0 ? "#" + std::to_string(job.number) : "") + " " +
                    std::string(first) + "\n";
    std::size_t at = 0;
    while ((at = bytes.find("\nAttach: ", at)) != std::string_view::npos) {
        at += 9;
        const std::size_t space = bytes.find(' ', at);
        const std::size_t end = bytes.find('\n', at);
        ++report.attachments;
        if (job.folder != nullptr) {
            SavedFile file;
            const std::string name(bytes.substr(at, space - at));
            const std::string_view content = bytes.substr(space + 1, end - space - 1);
            if (Status failure = job.folder->CreateFile(name, file)) {
                report.failure = failure;
                return report;
            }
            file.Write(content.data(), content.size());
            file.Finish();
            report.output += "  saved " + file.Shown() + "\n";
            ++report.saved;
        }
    }
    return report;
}

class ScanPipeline : public test::TempFolder {
  protected:
    struct Run {
        std::string output;
        std::string errors;
        Status status;
    };

    Run Scan(ScanPlan plan, bool errorsToOutput = false) {
        Run run;
        ScanSinks sinks;
        sinks.output = [&](std::string_view text) {
            run.output += text;
            return Status();
        };
        sinks.error = [&](std::string_view text) { run.errors += text; };
        if (errorsToOutput) {
            sinks.errorToOutput = [](const std::string& file, std::uint64_t number,
                                     const std::string& text) {
                return "error " + file + " " + std::to_string(number) + " " + text + "\n";
            };
        }
        sinks.clock = [] { return std::chrono::steady_clock::time_point(); };
        run.status = RunScanPipeline(plan, FakeWork, sinks);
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
    EXPECT_EQ(run.status->status, ExitStatus::kIo);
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
        plan.oneMessage = true;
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

TEST_F(ScanPipeline, ExtractsIntoAFolderPerMessageNamedInInputOrder) {
    MakeMail();
    Write("other/a.eml", "Subject: other a\n\nAttach: a.txt from the other a\n");
    Write("out/a.eml/kept.txt", "there before");
    for (unsigned workers : {1u, 8u}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        const std::string out = "out" + std::to_string(workers);
        ScanPlan plan;
        plan.paths = {Argument("a.eml"), Argument("other/a.eml"), Argument("mail.mbox"),
                      Argument("Maildir")};
        plan.workers = workers;
        plan.summary = false;
        plan.extractFolder = Argument(out);
        Write(out + "/a.eml/kept.txt", "there before");
        const Run run = Scan(plan);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(Rooted(run.output),
                  "ROOT/a.eml Subject: a\n"
                  "  saved ROOT/" +
                      out +
                      "/a (2).eml/a.txt\n"
                      "ROOT/other/a.eml Subject: other a\n"
                      "  saved ROOT/" +
                      out +
                      "/a (3).eml/a.txt\n"
                      "ROOT/mail.mbox#1 Subject: x1\n"
                      "  saved ROOT/" +
                      out +
                      "/mail.mbox#1/x.pdf\n"
                      "ROOT/mail.mbox#2 Subject: x2\n"
                      "ROOT/mail.mbox#3 Subject: x3\n"
                      "  saved ROOT/" +
                      out +
                      "/mail.mbox#3/x.pdf\n"
                      "  saved ROOT/" +
                      out +
                      "/mail.mbox#3/y.txt\n"
                      "ROOT/Maildir/cur/1!2,S Subject: m1\n"
                      "ROOT/Maildir/cur/2!2,S Subject: m2\n"
                      "  saved ROOT/" +
                      out +
                      "/2!2,S/x.pdf\n"
                      "ROOT/Maildir/new/3 Subject: m3\n");
        const std::vector<std::string> folders = test::NamesIn(m_root / out);
        EXPECT_EQ(folders, (std::vector<std::string>{"2!2,S", "a (2).eml", "a (3).eml", "a.eml",
                                                     "mail.mbox#1", "mail.mbox#3"}));
        EXPECT_EQ(test::ReadFile(m_root / out / "a.eml" / "kept.txt"), "there before");
        EXPECT_EQ(test::ReadFile(m_root / out / "mail.mbox#3" / "y.txt"), "why");
    }
}

TEST_F(ScanPipeline, OneMessageFileExtractsIntoTheFolderItself) {
    Write("a.eml", "Subject: a\n\nAttach: a.txt new\n");
    Write("out/a.txt", "there before");
    ScanPlan plan;
    plan.paths = {Argument("a.eml")};
    plan.summary = false;
    plan.extractFolder = Argument("out");
    const Run run = Scan(plan);
    EXPECT_EQ(Rooted(run.output), "ROOT/a.eml Subject: a\n  saved ROOT/out/a (2).txt\n");
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a (2).txt"), "new");
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a.txt"), "there before");
}

TEST_F(ScanPipeline, AFolderThatCannotBeMadeStopsTheRunFirst) {
    Write("a.eml", "Subject: a\n");
    ScanPlan plan;
    plan.paths = {Argument("a.eml")};
    plan.extractFolder = Argument("missing/out");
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

}  // namespace
}  // namespace zuattach::cli
