// An output written as its text comes (OutputFiles::Append and Finish): a file appears whole at
// Finish and not before, nothing is left of one not finished, and a device that is full fails
// with status 4 and the system's reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "os/output_file.h"
#include "support/temp_folder.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// Each test drives one OutputFiles through Open and Append, with or without Finish, and checks the
// optional Status of each call, where empty means success. It then looks at the disk: the content
// under the target name, and the names in its folder, which show whether a temporary file is
// there.
class OutputStream : public test::TempFolder {};

TEST_F(OutputStream, AFileAppearsWholeAtFinish) {
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing a file" : "a new file");
        const fs::path out = m_root / "out" / "lines.jsonl";
        // The round without an old file calls no Write, so the folder has to be made here.
        fs::create_directories(out.parent_path());
        if (existed) {
            Write("out/lines.jsonl", "old\n");
        }
        {
            OutputFiles outputs;
            ASSERT_EQ(outputs.Open({out.string()}), std::nullopt);
            ASSERT_EQ(outputs.Append("one\n"), std::nullopt);
            ASSERT_EQ(outputs.Append("two\n"), std::nullopt);
            EXPECT_EQ(test::ReadFile(out), existed ? "old\n" : "");
            // Before Finish the folder holds the temporary file, plus the old file if there was
            // one: 1 name or 2.
            EXPECT_EQ(test::NamesIn(out.parent_path()).size(), existed ? 2u : 1u);
            ASSERT_EQ(outputs.Finish(), std::nullopt);
        }
        EXPECT_EQ(test::ReadFile(out), "one\ntwo\n");
        EXPECT_EQ(test::NamesIn(out.parent_path()), std::vector<std::string>{"lines.jsonl"});
        fs::remove(out);
    }
}

TEST_F(OutputStream, AnOutputNotFinishedIsNotMade) {
    Write("out/kept.txt", "kept\n");
    {
        // The inner block destroys the object without Finish, so the checks below see what its
        // destructor leaves.
        OutputFiles outputs;
        ASSERT_EQ(outputs.Open({(m_root / "out" / "kept.txt").string()}), std::nullopt);
        ASSERT_EQ(outputs.Append("lost\n"), std::nullopt);
    }
    EXPECT_EQ(test::ReadFile(m_root / "out" / "kept.txt"), "kept\n");
    EXPECT_EQ(test::NamesIn(m_root / "out"), std::vector<std::string>{"kept.txt"});
}

#if !defined(_WIN32)
TEST_F(OutputStream, AFullDeviceFailsWithItsReason) {
    OutputFiles outputs;
    ASSERT_EQ(outputs.Open({"/dev/full"}), std::nullopt);
    // The error may come with the 65536 bytes given here or only at Finish, and the test takes
    // either.
    Status failure = outputs.Append(std::string(1 << 16, 'x'));
    if (!failure) {
        failure = outputs.Finish();
    }
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->status, ExitStatus::kIo);
    EXPECT_EQ(failure->message, std::string("cannot write '/dev/full': ") + std::strerror(ENOSPC));
}
#endif

}  // namespace
}  // namespace zuattach::cli
