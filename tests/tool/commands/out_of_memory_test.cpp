// Running out of memory is never reported as bad input. Each command of the tool runs with one
// allocation after another failing (the failing allocator of the test support, which reaches
// the library too: the program links it statically). A run either succeeds with the output of
// an undisturbed run, lets std::bad_alloc out (main reports "out of memory", status 1), or
// fails with status 1 and "out of memory"; no run leaves a temporary file behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "commands/convert_commands.h"
#include "commands/encoded_commands.h"
#include "commands/merge_command.h"
#include "commands/scan_command.h"
#include "commands/show_validate_commands.h"
#include "support/failing_allocator.h"
#include "support/temp_folder.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The only input here with the fields X-ZU-Content-Hash and CONTENTHASH; the hash format is run on
// this list alone.
const char kMime[] =
    "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n"
    "Message-ID: <m1@example.com>\r\nX-ZU-Content-Hash: 42\r\n\r\n"
    "--b\r\nContent-Description: a.txt\r\nContent-ID: c1\r\nCONTENTHASH: 77\r\n\r\n"
    "--b\r\nContent-Description: b.doc\r\nContent-ID: c2\r\n\r\n--b--\r\n";
const char kJson[] =
    "{\"tags\": {\"Message-ID\": \"m2\"}, \"records\": ["
    "{\"Content-Description\": \"b.doc\", \"Content-ID\": \"d2\"}, "
    "{\"Content-Description\": \"c.pdf\", \"Content-ID\": \"d3\"}]}";
// Three-digit numbers lead through the block: version 001, 001 list tag, a name of 010 bytes
// (Message-ID), a value of 002 (m1), then 001 record with its own version 001 and 002 tags. A
// changed name or value needs its length changed too.
const char kIa[] =
    "001001010Message-ID002m1001001002019Content-Description005a.txt010Content-ID002c1";
const char kTags[] =
    "Hello, the files. <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ";
// A real message for scan: an attachment in base64, an enclosed message with one of its own.
const char kMessage[] =
    "Message-ID: <m1@example.com>\r\nSubject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\r\n"
    "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
    "--b\r\nContent-Type: text/plain\r\n\r\nHello.\r\n"
    "--b\r\nContent-Type: application/pdf; name*=utf-8''%C3%84.pdf\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n"
    "--b\r\nContent-Type: message/rfc822\r\n\r\nSubject: inner\r\n"
    "Content-Type: image/gif\r\n\r\nGIF89a\r\n--b--\r\n";

// Binary mode keeps the \r\n of the samples as they are. The stream is a temporary, so the file is
// closed when the statement ends.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ToolOutOfMemory : public ::testing::Test {
  protected:
    // The folder bears the name of the test, so tests that run side by side do not share one, and
    // what an aborted run left is cleared first. The names are taken last, when all five inputs
    // exist: they are what a failed run has to leave.
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("zu_tool_oom_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        WriteFile(Input("list.mime"), kMime);
        WriteFile(Input("list.json"), kJson);
        WriteFile(Input("list.ia"), kIa);
        WriteFile(Input("message.txt"), kTags);
        WriteFile(Input("message.eml"), kMessage);
        m_inputs = test::NamesIn(m_folder);
    }

    void TearDown() override { fs::remove_all(m_folder); }

    std::string Input(const char* name) const { return (m_folder / name).string(); }
    std::string Output() const { return (m_folder / "out").string(); }
    // The second output of RunTagsToMime. The other commands are not given this path, and removing
    // a file that does not exist is no error.
    std::string Rest() const { return (m_folder / "rest").string(); }

    // Runs `command` undisturbed, then with each allocation in turn failing, alone and with
    // every later one.
    void Check(const std::function<Status()>& command) {
        // A single failure lets the code after it allocate again; the other mode also denies
        // memory to the handling of the error and the cleaning up.
        for (test::Failing failing : {test::Failing::kOnlyTheNext, test::Failing::kFromThenOn}) {
            SCOPED_TRACE(failing == test::Failing::kOnlyTheNext ? "one allocation fails"
                                                                : "memory is used up");
            Check(command, failing);
        }
    }

    // Takes an undisturbed run as the measure, then repeats the command with a later allocation
    // failing each time, until a run ends without a failure.
    void Check(const std::function<Status()>& command, test::Failing failing) {
        const Status clean = command();
        // An empty Status means success. The assertion leaves only this overload, so the other
        // failing mode is still tried.
        ASSERT_FALSE(clean.has_value()) << clean->message;
        const std::string expected = test::ReadFile(Output());
        fs::remove(Output());
        fs::remove(Rest());
        // The vectors are compared position by position, so "out" has to be sorted in among the
        // inputs.
        std::vector<std::string> written = m_inputs;
        written.push_back("out");
        std::sort(written.begin(), written.end());

        // No bound is needed: a command with three allocations fails at n = 0, 1 and 2, and n = 3
        // runs undisturbed and ends the loop.
        for (long n = 0;; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
            bool threw = false;
            Status status;
            {
                // Only the command runs inside this scope. The checks below allocate memory
                // themselves, so the scope must be closed before them.
                test::ArmedAllocations armed(n, failing);
                try {
                    status = command();
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
            }
            // Read before the next round arms a new scope.
            const bool failed = test::LastArmedScopeFailed();
            // An allocation may have failed here too: a command may get over it, provided that its
            // output is the expected one.
            if (!threw && !status) {
                EXPECT_EQ(test::ReadFile(Output()), expected);
                fs::remove(Rest());
                EXPECT_EQ(test::NamesIn(m_folder), written);
            } else if (status && status->message.empty()) {
                // Scan: a message that runs out of memory is told in its place (status 1), and
                // the run goes to its end, its output written.
                EXPECT_TRUE(failed);
                EXPECT_EQ(status->status, ExitStatus::kFailed);
                fs::remove(Rest());
                EXPECT_EQ(test::NamesIn(m_folder), written);
            } else {
                // An error is accepted only if an allocation did fail, so the last, undisturbed
                // run may not end here.
                EXPECT_TRUE(failed);
                if (status) {
                    EXPECT_EQ(status->status, ExitStatus::kFailed) << status->message;
                    EXPECT_THAT(status->message, HasSubstr("out of memory"));
                }
                // Neither output is removed before this comparison, so a half-written "out" or
                // "rest" counts as left behind just as a temporary file does.
                EXPECT_EQ(test::NamesIn(m_folder), m_inputs);
            }
            // Otherwise the output of this round could pass for that of a later run that wrote
            // none.
            fs::remove(Output());
            // Tested after the checks, so the undisturbed last run has been compared as well.
            if (!failed) {
                break;
            }
        }
    }

    fs::path m_folder;
    std::vector<std::string> m_inputs;
};

TEST_F(ToolOutOfMemory, ConversionsBetweenTheForms) {
    const struct {
        const char* input;
        Form to;
    } cases[] = {
        {"list.mime", Form::kJson}, {"list.mime", Form::kTags}, {"list.json", Form::kMime},
        {"list.json", Form::kIa},   {"list.ia", Form::kMime},   {"message.txt", Form::kJson},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " to " + FormName(c.to));
        Check([&] { return RunConvert(Source{Input(c.input), std::nullopt}, c.to, Output()); });
    }
}

TEST_F(ToolOutOfMemory, MimeAndTagStringCommands) {
    // Check removes the outputs of its runs, so several calls can follow one another in the same
    // folder.
    Check([&] { return RunMimeToTags(Input("list.mime"), Output(), ""); });
    Check([&] { return RunMimeToTags(Input("list.mime"), Output(), Input("message.txt")); });
    Check([&] { return RunTagsToMime(Input("message.txt"), Output(), Rest()); });
}

TEST_F(ToolOutOfMemory, ShowValidateAndMerge) {
    Check([&] { return RunShow(Source{Input("list.json"), std::nullopt}, Output()); });
    Check([&] { return RunValidate(Source{Input("list.mime"), std::nullopt}, Output(), false); });
    // Both lists have a record for b.doc, under the Content-IDs c2 and d2, and each has one that
    // the other lacks: a.txt and c.pdf.
    Check([&] {
        return RunMerge(Source{Input("list.mime"), std::nullopt},
                        Source{Input("list.json"), std::nullopt}, "X-Link", Form::kJson, Output());
    });
}

TEST_F(ToolOutOfMemory, FormatAndTruncate) {
    for (const char* input : {"list.mime", "list.ia"}) {
        SCOPED_TRACE(input);
        for (FormatKind kind : {FormatKind::kTif, FormatKind::kDisplay}) {
            Check([&] { return RunFormat(kind, Source{Input(input), std::nullopt}, Output()); });
        }
        Check([&] { return RunTruncate(200, Source{Input(input), std::nullopt}, Output()); });
    }
    Check([&] {
        return RunFormat(FormatKind::kHash, Source{Input("list.mime"), std::nullopt}, Output());
    });
}

TEST_F(ToolOutOfMemory, Scan) {
    ScanCommand command;
    command.paths = {Input("message.eml")};
    command.request.hashes = true;
    command.request.nested = true;
    command.progress = ProgressChoice::kHidden;
    for (ScanOutput output : {ScanOutput::kTable, ScanOutput::kJson, ScanOutput::kForm}) {
        command.request.output = output;
        for (Form form : {Form::kMime, Form::kTags, Form::kIa}) {
            command.request.form = form;
            Check([&] { return RunScan(command, Output()); });
            // The form is varied for ScanOutput::kForm only; the table and JSON stop after the
            // first, which makes five checks in all.
            if (output != ScanOutput::kForm) {
                break;
            }
        }
    }
}

}  // namespace
}  // namespace zuattach::cli
