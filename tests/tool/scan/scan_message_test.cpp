// The work on one scanned message: its table with and without a heading, its JSON line with
// where it comes from, and its attachments saved under their local names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

class ScanMessageTest : public test::TempFolder {};

TEST_F(ScanMessageTest, TableWithAHeadingWhenTheRunReadsMore) {
    ScanRequest request;
    ScannedMessage alone;
    ASSERT_EQ(ScanMessage(kMessage, MessageOrigin{"a.eml", 0, false}, request, nullptr, alone),
              std::nullopt);
    EXPECT_EQ(alone.text,
              "part  name       type             size  Content-ID\n"
              "2     a.txt      text/plain       5     zu-part-2\n"
              "3     a (2).txt  application/pdf  6     zu-part-3\n"
              "2 attachments\n");
    EXPECT_EQ(alone.attachments, 2u);
    ScannedMessage headed;
    ASSERT_EQ(
        ScanMessage(kMessage, MessageOrigin{"mail\x01.mbox", 3, true}, request, nullptr, headed),
        std::nullopt);
    EXPECT_EQ(headed.text,
              "mail\\x01.mbox#3\n"
              "  part  name       type             size  Content-ID\n"
              "  2     a.txt      text/plain       5     zu-part-2\n"
              "  3     a (2).txt  application/pdf  6     zu-part-3\n"
              "  2 attachments\n");
}

TEST_F(ScanMessageTest, JsonLineSaysWhereTheMessageComesFrom) {
    ScanRequest request;
    request.output = ScanOutput::kJson;
    const struct {
        const char* file;
        std::uint64_t number;
        std::string start;
    } cases[] = {
        {"a.eml", 0, "{\"version\": 2, \"file\": \"a.eml\", \"tags\": "},
        {"mail.mbox", 2, "{\"version\": 2, \"file\": \"mail.mbox\", \"message\": 2, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ScannedMessage scanned;
        ASSERT_EQ(
            ScanMessage(kMessage, MessageOrigin{c.file, c.number, true}, request, nullptr, scanned),
            std::nullopt);
        EXPECT_EQ(scanned.text.substr(0, c.start.size()), c.start);
        EXPECT_EQ(std::count(scanned.text.begin(), scanned.text.end(), '\n'), 1);
    }
}

// A message cut short in its base64 attachment, whose header's first line begins with white
// space: every output form says what was wrong.
TEST_F(ScanMessageTest, EveryFormTellsTheDefects) {
    std::string damaged = std::string(" X-Export: 1\n") + kMessage;
    damaged.resize(damaged.size() - std::string("bmQ=\n--b--\n").size() + 1);  // "c2Vj"
    const MessageOrigin origin{"cut.eml", 0, false};
    ScanRequest request;
    ScannedMessage table;
    ASSERT_EQ(ScanMessage(damaged, origin, request, nullptr, table), std::nullopt);
    EXPECT_EQ(table.text,
              "part  name       type             size  Content-ID\n"
              "2     a.txt      text/plain       5     zu-part-2\n"
              "3     a (2).txt  application/pdf  3     zu-part-3\n"
              "2 attachments\n"
              "damaged: header-continuation-first, truncated@3\n");
    EXPECT_EQ(table.defects.size(), 2u);
    request.output = ScanOutput::kJson;
    ScannedMessage json;
    ASSERT_EQ(ScanMessage(damaged, origin, request, nullptr, json), std::nullopt);
    EXPECT_NE(json.text.find("\"X-ZU-Defects\": \"header-continuation-first,truncated@3\""),
              std::string::npos)
        << json.text;
    EXPECT_NE(json.text.find("], \"defects\": [{\"part\": \"\", \"defect\": "
                             "\"header-continuation-first\"}, {\"part\": \"3\", \"defect\": "
                             "\"truncated\"}]}\n"),
              std::string::npos)
        << json.text;
    request.output = ScanOutput::kForm;
    request.form = Form::kMime;
    ScannedMessage mime;
    ASSERT_EQ(ScanMessage(damaged, origin, request, nullptr, mime), std::nullopt);
    EXPECT_NE(mime.text.find("X-ZU-Defects: header-continuation-first,truncated@3\r\n"),
              std::string::npos)
        << mime.text;
    // A sound message has none.
    ScannedMessage sound;
    ASSERT_EQ(ScanMessage(kMessage, origin, request, nullptr, sound), std::nullopt);
    EXPECT_EQ(sound.defects.size(), 0u);
    EXPECT_EQ(sound.text.find("X-ZU-Defects"), std::string::npos);
}

TEST_F(ScanMessageTest, SavesEachAttachmentUnderItsLocalName) {
    Write("out/a.txt", "there before");
    SaveFolder top;
    ASSERT_EQ(top.Open(Argument("out"), 0600), std::nullopt);
    SaveFolder message;
    ASSERT_EQ(top.MakeFolder("mail.mbox#2", message), std::nullopt);
    SaveFolder* folders[] = {&top, &message};
    const char* saved[][2] = {{"a (2).txt", "a (2) (2).txt"},
                              {"mail.mbox#2/a.txt", "mail.mbox#2/a (2).txt"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(saved[i][0]);
        ScanRequest request;
        request.output = ScanOutput::kForm;
        request.form = Form::kJson;
        ScannedMessage scanned;
        ASSERT_EQ(
            ScanMessage(kMessage, MessageOrigin{"a.eml", 0, false}, request, folders[i], scanned),
            std::nullopt);
        EXPECT_EQ(scanned.saveFailure, std::nullopt);
        EXPECT_EQ(scanned.saved, 2u);
        EXPECT_NE(scanned.text.find(std::string("\"X-ZU-Saved-As\": \"") + saved[i][0] + "\""),
                  std::string::npos)
            << scanned.text;
        EXPECT_NE(scanned.text.find(std::string("\"X-ZU-Saved-As\": \"") + saved[i][1] + "\""),
                  std::string::npos)
            << scanned.text;
        EXPECT_EQ(test::ReadFile(m_root / "out" / fs::u8path(saved[i][0])), "first");
        EXPECT_EQ(test::ReadFile(m_root / "out" / fs::u8path(saved[i][1])), "second");
    }
    EXPECT_EQ(test::ReadFile(m_root / "out" / "a.txt"), "there before");
}

}  // namespace
}  // namespace zuattach::cli
