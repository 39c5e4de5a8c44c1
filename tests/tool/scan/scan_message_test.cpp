// The work on one scanned message: its table with and without a heading, its JSON line with
// where it comes from, and its attachments saved under their local names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/json_form.h"
#include "scan/scan_message.h"
#include "support/temp_folder.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// Two attachments of one name (their local names differ), the second in base64.
const char kMessage[] =
    "Subject: two of a name\n"
    "Message-ID: <m1@example.org>\n"
    "MIME-Version: 1.0\n"
    "Content-Type: multipart/mixed; boundary=b\n"
    "\n"
    "--b\n"
    "Content-Type: text/plain\n"
    "\n"
    "body\n"
    "--b\n"
    "Content-Type: text/plain; name=a.txt\n"
    "Content-Disposition: attachment\n"
    "\n"
    "first\n"
    "--b\n"
    "Content-Type: application/pdf; name=a.txt\n"
    "Content-Transfer-Encoding: base64\n"
    "\n"
    "c2Vjb25k\n"
    "--b--\n";

// Adds nothing to its base: the tests take m_root, Write() and Argument() from there, and the name
// becomes the name of the suite.
class ScanMessageTest : public test::TempFolder {};

// Takes the job last, so that a test can write it inline at the end of the call. It returns the
// report as the work leaves it and does not run `finish`; its callers therefore pass jobs without
// a ticket, and a job that saves files goes through Saved().
MessageReport Scan(std::string_view bytes, const ScanRequest& request, const MessageJob& job) {
    return ScanMessage(bytes, job, request);
}

// The report of a message that saves files, finished as the output side finishes one that
// waits for its files; `deferred` tells whether it waited.
MessageReport Saved(std::string_view bytes, const ScanRequest& request, MessageJob job,
                    bool& deferred) {
    MessageReport report = ScanMessage(bytes, job, request);
    // `finish` is set only when the report still waits for its files, so an empty one means the
    // report is complete as returned.
    deferred = static_cast<bool>(report.finish);
    if (deferred) {
        // The finish gets a blank report and only that one is returned. Whatever the checks read
        // (output, failure, counts) must thus be set by the finish itself, not left behind in
        // `report`.
        MessageReport finished;
        report.finish(finished);
        return finished;
    }
    return report;
}

TEST_F(ScanMessageTest, TableWithAHeadingWhenTheRunReadsMore) {
    ScanRequest request;
    const MessageReport alone = Scan(kMessage, request, MessageJob{"a.eml", 0, true, nullptr});
    EXPECT_EQ(alone.failure, std::nullopt);
    // The body is part 1 and no attachment, so the list starts at 2. The line break before a
    // boundary belongs to the boundary, so "first" counts 5 bytes; "c2Vjb25k" decodes to "second",
    // 6 bytes. Part 3 has no Content-Disposition, so its cell stays blank, and a row ends at its
    // last filled cell without padding.
    EXPECT_EQ(alone.output,
              "part  name       type             disposition  size  Content-ID\n"
              "2     a.txt      text/plain       attachment   5\n"
              "3     a (2).txt  application/pdf               6\n"
              "2 attachments\n");
    EXPECT_EQ(alone.attachments, 2u);
    request.hashes = true;
    const MessageReport headed =
        Scan(kMessage, request, MessageJob{"mail\x01.mbox", 3, false, nullptr});
    // The heading is the file and the message's number, with the control character written out as
    // the four characters \x01, and the table below it is indented by two. The hash column shows
    // the first 12 digits of the SHA-256 that the JSON line gives in full.
    EXPECT_EQ(headed.output,
              "mail\\x01.mbox#3\n"
              "  part  name       type             disposition  size  Content-ID  hash\n"
              "  2     a.txt      text/plain       attachment   5                 a7937b64b8ca\n"
              "  3     a (2).txt  application/pdf               6                 16367aacb67a\n"
              "  2 attachments\n");
}

// Columns are as wide as a terminal shows their text: a CJK character takes two columns.
TEST_F(ScanMessageTest, TableWidthsInTerminalColumns) {
    // The first name is two characters of three bytes each and ".txt": 10 bytes, 6 characters, but
    // 4 + 4 = 8 columns. The longer name takes 12, so the first is padded by 4 and the gap of 2,
    // six spaces in all. Counting bytes would give four spaces, counting characters eight.
    const std::string message =
        "Content-Type: multipart/mixed; boundary=b\n\n--b\n"
        "Content-Type: text/plain; name=\"\xE5\xA0\xB1\xE5\x91\x8A.txt\"\n"
        "Content-ID: <r@x>\n\nx\n--b\n"
        "Content-Type: text/plain; name=abcdefgh.txt\n\nyy\n--b--\n";
    const MessageReport report =
        Scan(message, ScanRequest(), MessageJob{"a.eml", 0, true, nullptr});
    EXPECT_EQ(report.output,
              "part  name          type        disposition  size  Content-ID\n"
              "1     \xE5\xA0\xB1\xE5\x91\x8A.txt      text/plain               1     r@x\n"
              "2     abcdefgh.txt  text/plain               2\n"
              "2 attachments\n");
}

TEST_F(ScanMessageTest, JsonLineOfVersion3) {
    ScanRequest request;
    request.output = ScanOutput::kJson;
    request.hashes = true;
    const MessageReport report =
        Scan(kMessage, request, MessageJob{"mail.mbox", 2, false, nullptr});
    // The job's number becomes "index", and "messageId" keeps its angle brackets, while the table
    // shows a Content-ID without them. Part 3 has no disposition, so its key is left out rather
    // than written empty. Both "name" and "localName" carry the numbered name.
    EXPECT_EQ(report.output,
              "{\"version\": 3, \"file\": \"mail.mbox\", \"index\": 2, \"messageId\": "
              "\"<m1@example.org>\", \"subject\": \"two of a name\", \"defects\": [], "
              "\"attachments\": [{\"partId\": \"2\", \"name\": \"a.txt\", \"type\": "
              "\"text/plain\", \"disposition\": \"attachment\", \"size\": 5, \"sha256\": "
              "\"a7937b64b8caa58f03721bb6bacf5c78cb235febe0e70b1b84cd99541461a08e\", "
              "\"localName\": \"a.txt\"}, {\"partId\": \"3\", \"name\": \"a (2).txt\", \"type\": "
              "\"application/pdf\", \"size\": 6, \"sha256\": "
              "\"16367aacb67a4a017c8da8ab95682ccb390863780f7114dda0a0e0c55644c7c4\", "
              "\"localName\": \"a (2).txt\"}]}\n");
    // A list reader refuses it, with a hint.
    ListModel list;
    std::string problem;
    // Refusing is not enough: the problem text has to name the command that writes a list this
    // reader takes.
    EXPECT_FALSE(ReadJson(report.output, list, problem));
    EXPECT_NE(problem.find("zuattach scan --to json"), std::string::npos) << problem;
}

// A message cut short in its base64 attachment, whose header's first line begins with white
// space: every output form says what was wrong.
TEST_F(ScanMessageTest, EveryFormTellsTheDefects) {
    // The white space makes the very first line a continuation with no header field before it to
    // continue.
    std::string damaged = std::string(" X-Export: 1\n") + kMessage;
    // The literal is 11 bytes long, as long as the message's own end "b25k\n--b--\n". Adding one
    // back leaves "c2Vjb": the first four characters decode to "sec", and the fifth holds six
    // bits, too few for a byte. So part 3 is listed with 3 bytes.
    damaged.resize(damaged.size() - std::string("bmQ=\n--b--\n").size() + 1);  // "c2Vj"
    const MessageJob job{"cut.eml", 0, true, nullptr};
    ScanRequest request;
    const MessageReport table = Scan(damaged, request, job);
    // The "@3" after a defect is the path of the part, not the size that happens to be 3 as well.
    // A defect of the message's own header has the empty path and gets no "@"; the JSON form gives
    // the same paths under "part".
    EXPECT_EQ(table.output,
              "part  name       type             disposition  size  Content-ID\n"
              "2     a.txt      text/plain       attachment   5\n"
              "3     a (2).txt  application/pdf               3\n"
              "2 attachments\n"
              "damaged: header-continuation-first, truncated@3\n");
    EXPECT_TRUE(table.damaged);
    request.output = ScanOutput::kJson;
    const MessageReport json = Scan(damaged, request, job);
    EXPECT_NE(json.output.find("\"defects\": [{\"part\": \"\", \"defect\": "
                               "\"header-continuation-first\"}, {\"part\": \"3\", \"defect\": "
                               "\"truncated\"}]"),
              std::string::npos)
        << json.output;
    request.output = ScanOutput::kForm;
    request.form = Form::kMime;
    const MessageReport mime = Scan(damaged, request, job);
    EXPECT_NE(mime.output.find("X-ZU-Defects: header-continuation-first,truncated@3\r\n"),
              std::string::npos)
        << mime.output;
    // The request still asks for the MIME form, so the missing X-ZU-Defects header comes from the
    // sound message and not from another output form.
    const MessageReport sound = Scan(kMessage, request, job);
    EXPECT_FALSE(sound.damaged);
    EXPECT_EQ(sound.output.find("X-ZU-Defects"), std::string::npos);
}

TEST_F(ScanMessageTest, SelectionAndContent) {
    struct Case {
        PartSelection selection;
        std::string listed;   // the part paths listed
        std::string content;  // -O: the content, or the start of the failure
    };
    PartSelection byPart;
    byPart.paths = {"3"};
    PartSelection byName;
    // Names match whatever their case: "A.TXT" selects a.txt.
    byName.names = {"A.TXT"};
    PartSelection byType;
    byType.types = {"text/*", "image/*"};
    PartSelection none;
    none.types = {"video/*"};
    const Case cases[] = {
        {PartSelection(), "2 3 ", "-O writes the content of one attachment, and 2 are"},
        {byPart, "3 ", "second"},
        // Both are named a.txt before the list numbers the second.
        {byName, "2 3 ", "-O writes the content of one attachment, and 2 are"},
        {byType, "2 ", "first"},
        {none, "", "-O writes the content of one attachment, and none is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        ScanRequest request;
        request.output = ScanOutput::kJson;
        request.selection = c.selection;
        const MessageReport listed = Scan(kMessage, request, MessageJob{"a", 0, true, nullptr});
        std::string paths;
        for (std::size_t at = 0;
             (at = listed.output.find("\"partId\": \"", at)) != std::string::npos;) {
            // Steps over the 11 characters of the key, its colon and the opening quote, so that
            // `at` is the start of the path, which runs to the next quote. The following search
            // goes on from there.
            at += 11;
            paths += listed.output.substr(at, listed.output.find('"', at) - at) + " ";
        }
        EXPECT_EQ(paths, c.listed);
        request.output = ScanOutput::kContent;
        const MessageReport content = Scan(kMessage, request, MessageJob{"a", 0, true, nullptr});
        // The report chooses the branch, not the case. A wrong outcome still fails the test,
        // because a content never equals the start of a failure text, nor the other way round.
        // Searching backwards from position 0 matches a prefix only.
        if (content.failure) {
            EXPECT_EQ(content.failure->status, ExitStatus::kBadInput);
            EXPECT_EQ(content.failure->message.rfind(c.content, 0), 0u) << content.failure->message;
        } else {
            EXPECT_EQ(content.output, c.content);
        }
    }
}

TEST_F(ScanMessageTest, TreeOfEveryPart) {
    ScanRequest request;
    request.output = ScanOutput::kTree;
    const MessageReport tree = Scan(kMessage, request, MessageJob{"a", 0, true, nullptr});
    // The tree has the root too, with an empty path and no size, so 3 leaf parts make "4 parts".
    // Only the rows with a star count as attachments. Names are those of the headers: both parts
    // show a.txt, where the list numbers the second.
    EXPECT_EQ(tree.output,
              "   part  type               disposition  name   charset  encoding  size\n"
              "         multipart/mixed\n"
              "   1       text/plain                                              4\n"
              "*  2       text/plain       attachment   a.txt                     5\n"
              "*  3       application/pdf               a.txt           base64    6\n"
              "4 parts, 2 attachments (*)\n");
}

// The content of each attachment selected goes to its file in one pass; a folder that cannot be
// made keeps the message's list, each save it failed reported.
TEST_F(ScanMessageTest, SavesEachAttachmentUnderItsLocalName) {
    // On the worker, and with a writer thread of its own (a run of one worker), whose report
    // is finished once the files are written.
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer);
        const std::string folder = writer ? "out-writer" : "out";
        // This file takes the first attachment's local name, which moves to "a (2).txt". That is
        // the local name of the second, which then moves on to "a (2) (2).txt".
        Write(folder + "/a.txt", "there before");
        ExtractRun run;
        ExtractChoices choices{Argument(folder)};
        choices.writerThread = writer;
        ASSERT_EQ(run.Open(choices), std::nullopt);
        ScanRequest request;
        request.output = ScanOutput::kForm;
        request.form = Form::kJson;
        bool deferred = false;
        const MessageReport report =
            Saved(kMessage, request, MessageJob{"a.eml", 0, true, run.Ticket(false)}, deferred);
        // Only a run with its own writer thread may put the report off; on the worker the files
        // are placed before ScanMessage returns. The checks after this are the same for both.
        EXPECT_EQ(deferred, writer);
        EXPECT_EQ(report.failure, std::nullopt);
        EXPECT_EQ(report.saved, 2u);
        EXPECT_NE(report.output.find("\"X-ZU-Saved-As\": \"a (2).txt\""), std::string::npos)
            << report.output;
        EXPECT_NE(report.output.find("\"X-ZU-Saved-As\": \"a (2) (2).txt\""), std::string::npos)
            << report.output;
        EXPECT_EQ(test::ReadFile(m_root / folder / "a (2).txt"), "first");
        EXPECT_EQ(test::ReadFile(m_root / folder / "a (2) (2).txt"), "second");
        EXPECT_EQ(test::ReadFile(m_root / folder / "a.txt"), "there before");
    }
}

// Makes the folder step fail with "permission denied"; 0 lets the other steps go ahead.
int RefuseFolders(SeamStep step, void*) {
    return step == SeamStep::kMakeFolder ? EACCES : 0;
}

// In a run of many messages, a message whose folder cannot be made keeps its list, and every
// save that failed is told: on standard error, or in JSON by each attachment.
TEST_F(ScanMessageTest, AFolderThatCannotBeMadeKeepsTheList) {
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer);
        ExtractRun run;
        ExtractChoices choices{Argument("out")};
        choices.writerThread = writer;
        ASSERT_EQ(run.Open(choices), std::nullopt);
        // Set after Open(), so that opening the run on "out" is not refused and the failure comes
        // from the message's own folder.
        SetSeamHookForTests(&RefuseFolders, nullptr);
        for (const ScanOutput output : {ScanOutput::kTable, ScanOutput::kJson}) {
            ScanRequest request;
            request.output = output;
            bool deferred = false;
            const MessageReport report = Saved(
                kMessage, request, MessageJob{"m.mbox", 1, false, run.Ticket(true)}, deferred);
            ASSERT_NE(report.failure, std::nullopt);
            EXPECT_EQ(report.failure->status, ExitStatus::kIo);
            // One failure stands for the whole message: it tells the first attachment's error and
            // counts the rest, here 2 - 1 = 1.
            EXPECT_NE(report.failure->message.find("(and 1 more attachments not saved)"),
                      std::string::npos)
                << report.failure->message;
            EXPECT_EQ(report.attachments, 2u);
            EXPECT_EQ(report.saved, 0u);
            if (output == ScanOutput::kTable) {
                EXPECT_NE(report.output.find("  3     a (2).txt  application/pdf"),
                          std::string::npos)
                    << report.output;
                // The table does not hold the error, so the caller still has to report it. In JSON
                // each attachment carries its "saveError", and the flag says that the output has
                // told it already.
                EXPECT_FALSE(report.failureInOutput);
            } else {
                EXPECT_NE(report.output.find("\"saveError\": \"cannot save in '"),
                          std::string::npos)
                    << report.output;
                EXPECT_TRUE(report.failureInOutput);
            }
        }
        // The hook stays set until it is replaced, so it is cleared before the next pass opens its
        // run.
        SetSeamHookForTests(nullptr, nullptr);
        // A failed save leaves nothing behind: no folder and no partly written file.
        EXPECT_EQ(test::NamesIn(m_root / "out"), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace zuattach::cli
