// The progress line and the summary of `zuattach scan`, on a clock the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "scan/scan_progress.h"

namespace zuattach::cli {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

TEST(ScanSummary, NamesEveryCount) {
    struct Case {
        ScanCounts counts;
        steady_clock::duration time;
        std::string summary;
    };
    const Case cases[] = {
        {{}, 0ms, "zuattach: 0 files, 0 messages, 0 attachments, 0 errors, 0 bytes, 0.00 s"},
        {{1, 0, 1, 1, 1, 1},
         1500ms,
         "zuattach: 1 file, 1 message, 1 attachment, 1 error, 1 byte, 1.50 s"},
        {{10003, 2, 10012, 55001, 0, 1040123456},
         12345ms,
         "zuattach: 10003 files (2 skipped), 10012 messages, 55001 attachments, 0 errors, "
         "1040123456 bytes, 12.35 s"},
        {{2, 0, 3, 4, 0, 500, 1},
         10ms,
         "zuattach: 2 files, 3 messages, 1 message damaged, 4 attachments, 0 errors, 500 bytes, "
         "0.01 s"},
        {{2, 0, 3, 4, 0, 500, 2},
         10ms,
         "zuattach: 2 files, 3 messages, 2 messages damaged, 4 attachments, 0 errors, 500 bytes, "
         "0.01 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(FormatSummary(c.counts, c.time), c.summary);
    }
}

class Progress : public ::testing::Test {
  protected:
    ProgressLine Make(bool shown) {
        return ProgressLine(
            shown, 4, 4000000, [this](std::string_view text) { m_written.emplace_back(text); },
            [this] { return m_now; });
    }
    std::vector<std::string> Take() { return std::move(m_written); }

    steady_clock::time_point m_now = steady_clock::time_point() + 1000h;
    std::vector<std::string> m_written;
};

TEST_F(Progress, DrawnAfterASecondAtMostTenTimesASecondAndCleared) {
    ProgressLine line = Make(true);
    ScanCounts done;
    done.files = 1;
    done.bytes = 1000000;
    m_now += 900ms;
    line.Update(done);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    m_now += 100ms;
    line.Update(done);
    EXPECT_EQ(Take(), std::vector<std::string>{"\r1/4 files, 1.0/4.0 MB, 1.0 MB/s, 3 s left"});
    m_now += 99ms;
    done.files = 2;
    line.Update(done);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    m_now += 1ms;
    line.Update(done);
    EXPECT_EQ(Take(), std::vector<std::string>{"\r2/4 files, 1.0/4.0 MB, 0.9 MB/s, 3 s left"});
    // A message clears the line; the next drawing waits its turn as any other.
    line.Print("zuattach: cannot read 'x'");
    EXPECT_EQ(Take(), (std::vector<std::string>{"\r" + std::string(41, ' ') + "\r",
                                                "zuattach: cannot read 'x'\n"}));
    m_now += 50ms;
    line.Update(done);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    m_now += 850ms;
    done.files = 4;
    done.bytes = 4000000;
    line.Update(done);
    EXPECT_EQ(Take(), std::vector<std::string>{"\r4/4 files, 4.0/4.0 MB, 2.0 MB/s, 0 s left"});
    line.Clear();
    EXPECT_EQ(Take(), std::vector<std::string>{"\r" + std::string(41, ' ') + "\r"});
    line.Clear();
    EXPECT_EQ(Take(), std::vector<std::string>{});
    EXPECT_EQ(line.Elapsed(), 2000ms);
}

TEST_F(Progress, AShorterLineBlanksOutTheRest) {
    ProgressLine line = Make(true);
    ScanCounts done;
    done.files = 3;
    done.bytes = 3500000;
    m_now += 100s;
    line.Update(done);
    m_now += 1s;
    done.files = 4;
    done.bytes = 4000000;
    line.Update(done);
    EXPECT_EQ(Take(), (std::vector<std::string>{"\r3/4 files, 3.5/4.0 MB, 0.0 MB/s, 14 s left",
                                                "\r4/4 files, 4.0/4.0 MB, 0.0 MB/s, 0 s left "}));
}

TEST_F(Progress, NotShownDrawsNothingButMessages) {
    ProgressLine line = Make(false);
    ScanCounts done;
    m_now += 5s;
    line.Update(done);
    line.Print("a message");
    line.Clear();
    EXPECT_EQ(Take(), std::vector<std::string>{"a message\n"});
}

}  // namespace
}  // namespace zuattach::cli
