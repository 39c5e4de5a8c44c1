// The folder of --extract and the files saved in it: made and opened without following what
// another user could put in its place, files written under provisional names and renamed once
// complete, never over what is there unless asked, names fixed in the order of the messages,
// and nothing left of a file that was not finished, a signal included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "scan/extract_run.h"
#include "support/temp_folder.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// A test's hook on the seam: what it does at each step.
struct Hooked {
    int writes = 0;
    int renames = 0;
    int answerAtRename = 0;
    int answerAtMakeFolder = 0;
    std::function<void()> atFolderMade;
    int raiseAtWrite = 0;  // the write before which SIGTERM comes (POSIX), 0: never
    int failAtWrite = 0;   // the write that fails with ENOSPC, 0: none
};

int Hook(SeamStep step, void* context) {
    Hooked& hooked = *static_cast<Hooked*>(context);
    switch (step) {
        case SeamStep::kMakeFolder:
            return hooked.answerAtMakeFolder;
        case SeamStep::kFolderMade:
            if (hooked.atFolderMade) {
                hooked.atFolderMade();
            }
            return 0;
        case SeamStep::kWrite:
            ++hooked.writes;
#if !defined(_WIN32)
            if (hooked.writes == hooked.raiseAtWrite) {
                raise(SIGTERM);
            }
#endif
            return hooked.writes == hooked.failAtWrite ? ENOSPC : 0;
        case SeamStep::kRename:
            ++hooked.renames;
            return hooked.answerAtRename;
    }
    return 0;
}

class SaveFolderTest : public test::TempFolder {
  protected:
    void SetUp() override {
        test::TempFolder::SetUp();
        SetSeamHookForTests(&Hook, &m_hooked);
    }
    void TearDown() override {
        SetSeamHookForTests(nullptr, nullptr);
        test::TempFolder::TearDown();
    }

    // Saves `contents` as the message's attachments, one file each, named `names`.
    std::vector<SaveResult> Save(ExtractRun& run, ExtractTicket& ticket,
                                 const MessageNaming& naming, const std::vector<std::string>& names,
                                 const std::vector<std::string>& contents) {
        MessageSaver saver(run, ticket);
        saver.Naming() = naming;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            saver.Open(i, true);
            saver.Write(contents[i].data(), contents[i].size());
        }
        for (ProvisionalFile& file : saver.Files()) {
            file.localName = names[file.record];
        }
        return saver.Place();
    }

    Hooked m_hooked;
};

MessageNaming Naming(const std::string& subject, const std::string& id) {
    MessageNaming naming;
    naming.subject = subject;
    naming.messageId = id;
    naming.hasDate = true;
    naming.date = 1699956000;  // 2023-11-14 10:00 UTC
    return naming;
}

TEST_F(SaveFolderTest, FilesTakeFreeNamesAndNothingThereIsReplaced) {
    Write("out/a.txt", "there before");
    ExtractRun run;
    ASSERT_EQ(run.Open(ExtractChoices{Argument("out")}), std::nullopt);
    auto ticket = run.Ticket(false);
    const std::vector<SaveResult> results =
        Save(run, *ticket, MessageNaming(), {"a.txt", "A.TXT"}, {"first", "second"});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].savedAs, "a (2).txt");
    EXPECT_EQ(results[1].savedAs, "A (3).TXT");  // unique without regard to case
    EXPECT_EQ(test::NamesIn(m_root / "out"),
              (std::vector<std::string>{"A (3).TXT", "a (2).txt", "a.txt"}));
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a.txt"), "there before");
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a (2).txt"), "first");
}

TEST_F(SaveFolderTest, OverwriteAndSkipExisting) {
    Write("over/a.txt", "old");
    Write("skip/a.txt", "old");
    for (const ExistingName existing : {ExistingName::kOverwrite, ExistingName::kSkip}) {
        const std::string folder = existing == ExistingName::kOverwrite ? "over" : "skip";
        SCOPED_TRACE(folder);
        ExtractChoices choices{Argument(folder)};
        choices.existing = existing;
        ExtractRun run;
        ASSERT_EQ(run.Open(choices), std::nullopt);
        // The second file of that name, saved by this run, is never replaced nor skipped.
        auto ticket = run.Ticket(false);
        const auto results =
            Save(run, *ticket, MessageNaming(), {"a.txt", "a.txt", "b.txt"}, {"1", "2", "3"});
        ASSERT_EQ(results.size(), 3u);
        if (existing == ExistingName::kOverwrite) {
            EXPECT_EQ(results[0].savedAs, "a.txt");
            EXPECT_EQ(test::ReadFile(m_root / folder / "a.txt"), "1");
        } else {
            EXPECT_EQ(results[0].placed, Placed::kSkipped);
            EXPECT_EQ(test::ReadFile(m_root / folder / "a.txt"), "old");
        }
        EXPECT_EQ(results[1].savedAs, "a (2).txt");
        EXPECT_EQ(test::ReadFile(m_root / folder / "a (2).txt"), "2");
        EXPECT_EQ(results[2].savedAs, "b.txt");
        EXPECT_EQ(test::NamesIn(m_root / folder),
                  (std::vector<std::string>{"a (2).txt", "a.txt", "b.txt"}));
    }
}

// The folders of messages are named in the order of their tickets, whatever the order the
// messages are done in; a message whose files are all gone leaves no folder, and a second run
// finds the same folders.
TEST_F(SaveFolderTest, FolderNamesInTicketOrderAndStable) {
    for (int round = 0; round < 2; ++round) {
        ExtractChoices choices{Argument("out")};
        choices.existing = ExistingName::kSkip;
        ExtractRun run;
        ASSERT_EQ(run.Open(choices), std::nullopt);
        auto first = run.Ticket(true);
        auto empty = run.Ticket(true);
        auto second = run.Ticket(true);
        // The later ones first: their turn comes once the earlier ones have gone.
        std::thread later([&] {
            const auto results = Save(run, *second, Naming("Re: Plan", "<x@y>"), {"b.pdf"}, {"b"});
            EXPECT_EQ(results[0].savedAs,
                      round == 0 ? "2023-11-14 Re_ Plan 8bceb4c8 (2)/b.pdf" : std::string());
        });
        empty.reset();
        const auto results = Save(run, *first, Naming("Re: Plan", "<x@y>"), {"a.pdf"}, {"a"});
        later.join();
        EXPECT_EQ(results[0].savedAs,
                  round == 0 ? "2023-11-14 Re_ Plan 8bceb4c8/a.pdf" : std::string());
        EXPECT_EQ(test::NamesIn(m_root / "out"),
                  (std::vector<std::string>{"2023-11-14 Re_ Plan 8bceb4c8",
                                            "2023-11-14 Re_ Plan 8bceb4c8 (2)"}));
    }
}

TEST_F(SaveFolderTest, FolderNames) {
    EXPECT_EQ(MessageFolderName(Naming("Re: a/b\\c", "<1@x>")), "2023-11-14 Re_ a_b_c 3c993ae8");
    MessageNaming bare;
    bare.origin = "1700000007.M7P4242.host,S=1622601";
    EXPECT_EQ(MessageFolderName(bare), "ee4057ee");
    EXPECT_EQ(MessageFolderName(Naming(std::string(300, 'x'), "")).size(), 11u + 80u + 9u);
    EXPECT_EQ(NumberedFolderName("a.b", 2), "a.b (2)");
    EXPECT_EQ(NumberedFolderName(std::string(200, 'y'), 12).size(), 200u);
    EXPECT_EQ(MaildirUniqueName("1700000007.M7P4242.host,S=1622601:2,S"),
              "1700000007.M7P4242.host,S=1622601");
    EXPECT_EQ(MaildirUniqueName("1700000007.M7.host!2,RS"), "1700000007.M7.host");
}

// The next number is kept per name: the n-th folder or file of one name is found with one try,
// so n of them take linear time, not quadratic.
TEST_F(SaveFolderTest, NumberingKeepsTheNextNumberPerName) {
    NameRegistry registry;
    for (std::uint64_t n = 1; n <= 4000; ++n) {
        const std::uint64_t number = registry.FirstNumber("x.pdf");
        ASSERT_EQ(number, n);
        const std::string candidate = NumberedFileName("x.pdf", number);
        ASSERT_FALSE(registry.IsTaken(candidate));
        registry.Take("x.pdf", number, candidate);
    }
    EXPECT_TRUE(registry.IsTaken("X (4000).PDF"));
    EXPECT_EQ(registry.FirstNumber("X.pdf"), 4001u);
}

// Content comes in pieces of any size; a file gets at most two write calls per 64 KiB.
TEST_F(SaveFolderTest, WritesAreGathered) {
    ExtractRun run;
    ASSERT_EQ(run.Open(ExtractChoices{Argument("out")}), std::nullopt);
    auto ticket = run.Ticket(false);
    const std::string content(640 << 10, 'z');
    MessageSaver saver(run, *ticket);
    saver.Open(0, true);
    for (std::size_t at = 0; at < content.size(); at += 1000) {
        saver.Write(content.data() + at, std::min<std::size_t>(1000, content.size() - at));
    }
    ASSERT_EQ(saver.Files().size(), 1u);
    saver.Files()[0].localName = "z.bin";
    saver.Place();
    EXPECT_LE(m_hooked.writes, 20);
    EXPECT_EQ(test::ReadFile(m_root / "out" / "z.bin"), content);
}

// With a thread of its own writing the files (a run of one worker), as without: writes
// gathered, a file that cannot be written removed and a failure of its record, the others
// saved whole.
TEST_F(SaveFolderTest, AWriterThreadSavesAndFailsAsTheWorkerDoes) {
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer);
        const std::string folder = writer ? "out-writer" : "out";
        ExtractRun run;
        ExtractChoices choices{Argument(folder)};
        choices.writerThread = writer;
        ASSERT_EQ(run.Open(choices), std::nullopt);
        EXPECT_EQ(run.HasWriter(), writer);
        m_hooked.writes = 0;
        m_hooked.failAtWrite = 11;  // the first of the second file: the first takes ten
        const std::string content(640 << 10, 'z');
        auto ticket = run.Ticket(true);
        MessageSaver saver(run, *ticket);
        saver.Naming() = Naming("writer", "<w>");
        saver.Open(0, true);
        for (std::size_t at = 0; at < content.size(); at += 1000) {
            saver.Write(content.data() + at, std::min<std::size_t>(1000, content.size() - at));
        }
        saver.Open(1, true);
        saver.Write("abc", 3);
        saver.Open(2, true);
        saver.Write("third", 5);
        std::vector<ProvisionalFile>& files = saver.Files();
        ASSERT_EQ(files.size(), 2u);
        files[0].localName = "z.bin";
        files[1].localName = "c.txt";
        const std::vector<SaveResult> results = saver.Place();
        m_hooked.failAtWrite = 0;
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[0].placed, Placed::kSaved);
        EXPECT_EQ(results[1].placed, Placed::kSaved);
        EXPECT_EQ(results[2].record, 1u);
        EXPECT_EQ(results[2].placed, Placed::kFailed);
        EXPECT_NE(results[2].failure.find(std::strerror(ENOSPC)), std::string::npos)
            << results[2].failure;
        EXPECT_EQ(m_hooked.writes, 12);
        const fs::path made = m_root / folder / MessageFolderName(Naming("writer", "<w>"));
        EXPECT_EQ(test::NamesIn(made), (std::vector<std::string>{"c.txt", "z.bin"}));
        EXPECT_EQ(test::ReadFile(made / "z.bin"), content);
        EXPECT_EQ(test::ReadFile(made / "c.txt"), "third");
    }
}

// A file that could not be written is removed, and no provisional file stays.
TEST_F(SaveFolderTest, UnfinishedFilesAreRemoved) {
    ExtractRun run;
    ASSERT_EQ(run.Open(ExtractChoices{Argument("out")}), std::nullopt);
    for (const bool ownFolder : {false, true}) {
        auto ticket = run.Ticket(ownFolder);
        MessageSaver saver(run, *ticket);
        saver.Open(0, true);
        saver.Write("abc", 3);
        saver.Open(1, true);
    }  // never placed
    EXPECT_EQ(test::NamesIn(m_root / "out"), std::vector<std::string>{});
}

// Without RENAME_NOREPLACE (EINVAL, as NFS answers), a file takes its name by a link, or by an
// exclusive create of the name, neither replacing what is there.
TEST_F(SaveFolderTest, PlacingWithoutRenameNoReplace) {
    Write("out/a.txt", "there before");
    ExtractRun run;
    ASSERT_EQ(run.Open(ExtractChoices{Argument("out")}), std::nullopt);
    m_hooked.answerAtRename = EINVAL;
    auto ticket = run.Ticket(false);
    const auto results = Save(run, *ticket, MessageNaming(), {"a.txt", "b.txt"}, {"1", "2"});
    EXPECT_EQ(results[0].savedAs, "a (2).txt");
    EXPECT_EQ(results[1].savedAs, "b.txt");
    EXPECT_GE(m_hooked.renames, 2);
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a.txt"), "there before");
    EXPECT_EQ(test::NamesIn(m_root / "out"),
              (std::vector<std::string>{"a (2).txt", "a.txt", "b.txt"}));
    for (const bool byLink : {true, false}) {
        SCOPED_TRACE(byLink);
        auto alone = run.Ticket(false);
        MessageSaver saver(run, *alone);
        saver.Open(0, true);
        saver.Write("new", 3);
        std::vector<ProvisionalFile>& files = saver.Files();
        std::string reason;
        const PlaceOutcome outcome =
            byLink ? PlaceByLink(run.Top().Ref(), files[0].provisional, run.Top().Ref(), "a.txt",
                                 reason)
                   : PlaceByExclusiveCreate(run.Top().Ref(), files[0].provisional, run.Top().Ref(),
                                            "a.txt", reason);
        EXPECT_EQ(outcome, PlaceOutcome::kExists);
        EXPECT_EQ(test::ReadFile(m_root / "out" / "a.txt"), "there before");
        const PlaceOutcome placed =
            byLink ? PlaceByLink(run.Top().Ref(), files[0].provisional, run.Top().Ref(), "c.txt",
                                 reason)
                   : PlaceByExclusiveCreate(run.Top().Ref(), files[0].provisional, run.Top().Ref(),
                                            "d.txt", reason);
        EXPECT_EQ(placed, PlaceOutcome::kPlaced) << reason;
    }
    EXPECT_EQ(test::NamesIn(m_root / "out"),
              (std::vector<std::string>{"a (2).txt", "a.txt", "b.txt", "c.txt", "d.txt"}));
}

TEST_F(SaveFolderTest, AFolderInAMissingFolderCannotBeOpened) {
    ExtractRun run;
    const Status failure = run.Open(ExtractChoices{Argument("none/out")});
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->status, ExitStatus::kIo);
    EXPECT_EQ(failure->message.rfind("cannot save in '" + Argument("none/out") + "': ", 0), 0u)
        << failure->message;
}

#if !defined(_WIN32)
// A folder made is opened by name without following a link, and must be the one made: a link
// or another folder put in its place between the two steps is refused, and the place it leads
// to keeps its mode and gets nothing.
TEST_F(SaveFolderTest, AFolderSwappedWhileMadeIsRefused) {
    Folder("elsewhere");
    fs::permissions(m_root / "elsewhere",
                    fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link);
        const fs::path made = m_root / (link ? "made1" : "made2");
        // Made aside first, so that it is another folder, not the one made again.
        m_hooked.atFolderMade = [&] {
            const fs::path aside = made.string() + ".aside";
            if (link) {
                fs::create_directory_symlink(m_root / "elsewhere", aside);
            } else {
                fs::create_directory(aside);
            }
            fs::remove(made);
            fs::rename(aside, made);
        };
        ExtractChoices choices{made.string()};
        choices.files = Permissions{true, 0600};
        ExtractRun run;
        const Status failure = run.Open(choices);
        ASSERT_NE(failure, std::nullopt);
        EXPECT_EQ(failure->status, ExitStatus::kIo);
        EXPECT_EQ(fs::status(m_root / "elsewhere").permissions(), fs::perms::all);
    }
    // The folder of a message, the same.
    m_hooked.atFolderMade = nullptr;
    ExtractRun run;
    ASSERT_EQ(run.Open(ExtractChoices{Argument("top")}), std::nullopt);
    const std::string swapped = MessageFolderName(Naming("x", "<x>"));
    m_hooked.atFolderMade = [&] {
        const fs::path aside = m_root / "aside";
        fs::create_directory_symlink(m_root / "elsewhere", aside);
        fs::remove(m_root / "top" / swapped);
        fs::rename(aside, m_root / "top" / swapped);
    };
    auto ticket = run.Ticket(true);
    const auto results = Save(run, *ticket, Naming("x", "<x>"), {"a.txt"}, {"a"});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].placed, Placed::kFailed);
    EXPECT_EQ(test::NamesIn(m_root / "elsewhere"), std::vector<std::string>{});
    EXPECT_EQ(fs::status(m_root / "elsewhere").permissions(), fs::perms::all);
    EXPECT_EQ(test::NamesIn(m_root / "top"), std::vector<std::string>{swapped});  // the link
}

// A link planted under a file's name is not followed: the file gets the next name. A link given
// as the folder itself is followed, as the user named it.
TEST_F(SaveFolderTest, PlantedLinksAreNeverFollowed) {
    Write("outside/target.txt", "not to be touched");
    Folder("out");
    fs::create_symlink(m_root / "outside" / "target.txt", m_root / "out" / "a.txt");
    fs::create_symlink(m_root / "outside" / "missing.txt", m_root / "out" / "b.txt");
    fs::create_directory_symlink(m_root / "out", m_root / "given");
    ExtractRun run;
    ASSERT_EQ(run.Open(ExtractChoices{Argument("given")}), std::nullopt);
    auto ticket = run.Ticket(false);
    const auto results = Save(run, *ticket, MessageNaming(), {"a.txt", "b.txt"}, {"1", "2"});
    EXPECT_EQ(results[0].savedAs, "a (2).txt");
    EXPECT_EQ(results[1].savedAs, "b (2).txt");
    EXPECT_EQ(test::ReadFile(m_root / "outside" / "target.txt"), "not to be touched");
    EXPECT_FALSE(fs::exists(m_root / "outside" / "missing.txt"));
}

TEST_F(SaveFolderTest, ModesFromTheUmaskOrAsAsked) {
    struct Case {
        bool exact;
        unsigned bits;
        unsigned umask;
        unsigned file;
        unsigned folder;
    };
    const Case cases[] = {
        {false, 0666, 022, 0644, 0755},
        {false, 0666, 077, 0600, 0700},
        {true, 0640, 022, 0640, 0750},
        {true, 0666, 077, 0666, 0777},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const mode_t old = umask(static_cast<mode_t>(c.umask));
        const std::string name = "mode" + std::to_string(n++);
        ExtractChoices choices{Argument(name)};
        choices.files = Permissions{c.exact, c.bits};
        ExtractRun run;
        ASSERT_EQ(run.Open(choices), std::nullopt);
        auto ticket = run.Ticket(true);
        const auto results = Save(run, *ticket, Naming("m", "<m>"), {"f"}, {"x"});
        umask(old);
        ASSERT_EQ(results[0].placed, Placed::kSaved);
        struct stat status = {};
        ASSERT_EQ(stat((m_root / name / results[0].savedAs).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.file);
        ASSERT_EQ(stat((m_root / name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.folder);
        ASSERT_EQ(stat((m_root / name / MessageFolderName(Naming("m", "<m>"))).c_str(), &status),
                  0);
        EXPECT_EQ(status.st_mode & 0777, c.folder);
    }
}

// A folder the run did not make keeps its mode.
TEST_F(SaveFolderTest, AFolderThereKeepsItsMode) {
    Folder("there");
    fs::permissions(m_root / "there", fs::perms::owner_all | fs::perms::group_all);
    ExtractChoices choices{Argument("there")};
    choices.files = Permissions{true, 0600};
    ExtractRun run;
    ASSERT_EQ(run.Open(choices), std::nullopt);
    EXPECT_EQ(fs::status(m_root / "there").permissions(),
              fs::perms::owner_all | fs::perms::group_all);
}

// SIGTERM while an attachment is written: its provisional file is removed and no file has its
// name; one placed before stays, whole.
TEST_F(SaveFolderTest, ASignalLeavesNoPartOfAFile) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ExtractRun run;
        if (run.Open(ExtractChoices{Argument("out")})) {
            _exit(10);
        }
        auto ticket = run.Ticket(false);
        const auto first = Save(run, *ticket, MessageNaming(), {"whole.txt"}, {"whole"});
        m_hooked.writes = 0;
        m_hooked.raiseAtWrite = 2;
        const std::string big(256 << 10, 'b');
        // In a folder of its own.
        auto own = run.Ticket(true);
        MessageSaver saver(run, *own);
        saver.Naming() = Naming("big", "<big>");
        saver.Open(0, true);
        saver.Write(big.data(), big.size());
        saver.Write(big.data(), big.size());
        _exit(11);  // the signal ends the process before
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // The message's folder, made with its first file, stays, empty.
    const std::string folder = MessageFolderName(Naming("big", "<big>"));
    EXPECT_EQ(test::NamesIn(m_root / "out"), (std::vector<std::string>{folder, "whole.txt"}));
    EXPECT_EQ(test::NamesIn(m_root / "out" / folder), std::vector<std::string>{});
    EXPECT_EQ(test::ReadFile(m_root / "out" / "whole.txt"), "whole");
}

// A drop box: a folder one may write and search but not read (0733, another user's) serves.
TEST_F(SaveFolderTest, ADropBoxFolderServes) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to be another user";
    }
    Folder("box");
    fs::permissions(m_root / "box", static_cast<fs::perms>(0733));
    fs::permissions(m_root, static_cast<fs::perms>(0755));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(10);
        }
        ExtractRun run;
        if (run.Open(ExtractChoices{Argument("box")})) {
            _exit(11);
        }
        auto ticket = run.Ticket(false);
        const auto results = Save(run, *ticket, MessageNaming(), {"dropped.txt"}, {"d"});
        _exit(results[0].placed == Placed::kSaved ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::ReadFile(m_root / "box" / "dropped.txt"), "d");
}
#endif

}  // namespace
}  // namespace zuattach::cli
