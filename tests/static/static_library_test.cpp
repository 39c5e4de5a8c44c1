// A program linked fully statically with the static library: it has no library file beside
// which to look, so it finds Mimes.ini beside itself, and without one there reads the file the
// install puts in place (ZU_INSTALLED_MIMES_INI); while neither is there, QueryMIMEInfo fails
// and the scanner names parts from the table compiled in. A found file is kept, so the steps
// run in order in one process.
#include <gtest/gtest.h>
#include <zuattach/zuattach.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

namespace {

const std::string kIniPath = std::string(ZU_TEST_PROGRAM_DIR) + "/Mimes.ini";

std::pair<ZuLong, std::string> TypeOfPdf() {
    CZuEncoderMIME encoder;
    unsigned char value[64] = {};
    ZuULong needed = 0;
    const ZuLong result = encoder.QueryMIMEInfo(2, reinterpret_cast<const unsigned char*>("pdf"),
                                                value, sizeof value, &needed);
    return {result, result == S_OK ? reinterpret_cast<const char*>(value) : ""};
}

// The name the scanner gives an image/png part without a file name.
std::string NameOfUnnamedPng() {
    const std::string message =
        "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
        "--b\nContent-Type: image/png\n\nPNG\n--b--\n";
    CZuMessageScanner scanner;
    CZuAttachmentInfoList list;
    EXPECT_EQ(scanner.Scan(message.data(), message.size(), 0, &list), S_OK);
    CZuAttachmentInfo* record = nullptr;
    list.ResetAttachmentIterator();
    if (list.GetNextAttachment(&record) != S_OK) {
        return "no record";
    }
    const char* name = nullptr;
    record->GetDisplayName(&name);
    return name;
}

TEST(StaticLibrary, FindsMimesIniBesideTheProgramThenTheInstalledFile) {
    std::remove(kIniPath.c_str());
    if (std::filesystem::exists(ZU_INSTALLED_MIMES_INI)) {
        // The installed file would be found and kept: only that the file beside the program
        // comes first can be seen on this machine.
        std::cout << ZU_INSTALLED_MIMES_INI << " is there: it is not looked at first\n";
    } else {
        SCOPED_TRACE("nothing beside the program, nothing installed");
        EXPECT_EQ(TypeOfPdf(), std::make_pair(E_FAIL, std::string()));
        EXPECT_EQ(NameOfUnnamedPng(), "part-1.png");
    }
    {
        SCOPED_TRACE("a Mimes.ini beside the program");
        std::ofstream(kIniPath) << "[ExtensionToMIME]\npdf=application/x-zu-beside\n"
                                   "[MIMEToExtension]\nimage/png=.zu-beside\n";
        EXPECT_EQ(TypeOfPdf(), std::make_pair(S_OK, std::string("application/x-zu-beside")));
        EXPECT_EQ(NameOfUnnamedPng(), "part-1.zu-beside");
    }
    std::remove(kIniPath.c_str());
}

}  // namespace
