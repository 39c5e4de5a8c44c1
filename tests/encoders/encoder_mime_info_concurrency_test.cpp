// Many threads making the first QueryMIMEInfo calls of the process at the same moment: while
// Mimes.ini is missing they all fail and look again; once it is there, its location is stored
// once and every thread reads the table. This program lives in a directory of its own, so the
// Mimes.ini beside it belongs to it alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <zuattach/encoder_mime.h>

#include "mimetypes/module_globals.h"

namespace {

constexpr int kThreads = 8;
constexpr int kCallsPerThread = 50;

const std::string kIniPath = std::string(ZU_TEST_PROGRAM_DIR) + "/Mimes.ini";

// Runs `call` on kThreads threads released together; returns how many calls gave `expected`.
template <typename Call>
int RaceCalls(Call call, ZuLong expected) {
    std::atomic<int> arrived{0};
    std::atomic<int> matching{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            ++arrived;
            while (arrived.load() < kThreads) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kCallsPerThread; ++i) {
                if (call() == expected) {
                    ++matching;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return matching.load();
}

TEST(MimeInfoFirstUse, ThreadsRaceWhileMissingThenWhileStoringTheLocation) {
    std::remove(kIniPath.c_str());
    CZuEncoderMIME encoder;

    auto lookUpPdf = [&encoder] {
        unsigned char buffer[64] = {};
        ZuULong needed = 0;
        ZuLong result = encoder.QueryMIMEInfo(2, reinterpret_cast<const unsigned char*>("pdf"),
                                              buffer, sizeof buffer, &needed);
        if (result == S_OK &&
            (std::string(reinterpret_cast<char*>(buffer)) != "application/pdf" || needed != 16)) {
            return E_UNEXPECTED;  // a wrong answer must not count as a success
        }
        return result;
    };

    EXPECT_EQ(RaceCalls(lookUpPdf, E_FAIL), kThreads * kCallsPerThread);
    EXPECT_FALSE(zuattach::mimetypes::Globals().m_mimesIni.m_found.load());

    {
        std::ofstream ini(kIniPath, std::ios::trunc);
        ini << "[ExtensionToMIME]\npdf=application/pdf\n";
    }
    EXPECT_EQ(RaceCalls(lookUpPdf, S_OK), kThreads * kCallsPerThread);
    ASSERT_TRUE(zuattach::mimetypes::Globals().m_mimesIni.m_found.load());
    EXPECT_TRUE(
        std::filesystem::equivalent(zuattach::mimetypes::Globals().m_mimesIni.m_path, kIniPath))
        << zuattach::mimetypes::Globals().m_mimesIni.m_path;

    // The location stays found: without the file, calls pass the location step and fail at the
    // lookup, so a null key is reported as such.
    std::remove(kIniPath.c_str());
    EXPECT_EQ(RaceCalls(lookUpPdf, E_FAIL), kThreads * kCallsPerThread);
    ZuULong needed = 0;
    unsigned char buffer[8];
    EXPECT_EQ(encoder.QueryMIMEInfo(2, nullptr, buffer, sizeof buffer, &needed), E_INVALIDARG);
}

}  // namespace
