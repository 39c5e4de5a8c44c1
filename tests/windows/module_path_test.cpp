// zuattach.dll looks for Mimes.ini in its own directory, which it learns from the instance
// handle its entry point was given, and not in the directory of the program that loaded it.
// The program loads a copy of the DLL from a directory of its own; the build puts another
// Mimes.ini beside the program, which must not be found.
#include <gtest/gtest.h>
#include <windows.h>
#include <zuattach/attachment_encoder.h>

#include <cstdio>
#include <string>

namespace {

using GetEncoderFunction = ZuLong(ZUATTACH_CALL*)(CZuAttachmentEncoder**);
using FreeEncoderFunction = ZuLong(ZUATTACH_CALL*)(CZuAttachmentEncoder*);

constexpr ZuULong kTypeOfExtension = 2;

std::string Directory(const std::string& path) {
    return path.substr(0, path.find_last_of("\\/") + 1);
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

template <typename Function>
Function Export(HMODULE module, const char* name) {
    // Through void*: GetProcAddress's type says nothing about the function's own.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class DllCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH];
        DWORD length = GetTempPathA(MAX_PATH, temp);
        ASSERT_GT(length, 0u);
        ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
        m_dir = std::string(temp, length) + "zuattach_module_" +
                std::to_string(GetCurrentProcessId()) + "\\";
        ASSERT_TRUE(CreateDirectoryA(m_dir.c_str(), nullptr)) << m_dir;
        ASSERT_TRUE(CopyFileA(ZU_LIBRARY_FILE, (m_dir + "zuattach.dll").c_str(), FALSE));

        m_module = LoadLibraryA((m_dir + "zuattach.dll").c_str());
        ASSERT_NE(m_module, nullptr);
        auto getEncoder = Export<GetEncoderFunction>(m_module, "GetAttachmentEncoderDecoder");
        m_freeEncoder = Export<FreeEncoderFunction>(m_module, "FreeAttachmentEncoderDecoder");
        ASSERT_NE(getEncoder, nullptr);
        ASSERT_NE(m_freeEncoder, nullptr);
        ASSERT_EQ(getEncoder(&m_encoder), S_OK);
    }

    void TearDown() override {
        if (m_encoder != nullptr) {
            m_freeEncoder(m_encoder);
        }
        if (m_module != nullptr) {
            FreeLibrary(m_module);
        }
        DeleteFileA(Ini().c_str());
        DeleteFileA((m_dir + "zuattach.dll").c_str());
        RemoveDirectoryA(m_dir.c_str());
    }

    std::string Ini() const { return m_dir + "Mimes.ini"; }

    void WriteIni(const std::string& text) {
        std::FILE* file = std::fopen(Ini().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
        ASSERT_EQ(std::fclose(file), 0);
    }

    ZuLong Query(const char* extension, std::string& value, ZuULong& needed) {
        unsigned char buffer[64] = {};
        needed = 0;
        ZuLong result = m_encoder->QueryMIMEInfo(kTypeOfExtension,
                                                 reinterpret_cast<const unsigned char*>(extension),
                                                 buffer, sizeof buffer, &needed);
        value = reinterpret_cast<const char*>(buffer);
        return result;
    }

    std::string m_dir;
    HMODULE m_module = nullptr;
    FreeEncoderFunction m_freeEncoder = nullptr;
    CZuAttachmentEncoder* m_encoder = nullptr;
};

TEST_F(DllCopy, FindsMimesIniBesideTheDllNotBesideTheProgram) {
    char program[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_TRUE(FileExists(Directory(std::string(program, length)) + "Mimes.ini"))
        << "the build puts a Mimes.ini beside the program; without it this test shows nothing";

    std::string value;
    ZuULong needed = 0;
    EXPECT_EQ(Query(".txt", value, needed), E_FAIL);
    EXPECT_EQ(needed, 0u);

    // The next call looks again and finds the file now beside the DLL.
    WriteIni("[ExtensionToMIME]\r\n.zucopy=application/x-zu-copy\r\n");
    EXPECT_EQ(Query(".zucopy", value, needed), S_OK);
    EXPECT_EQ(value, "application/x-zu-copy");
    EXPECT_EQ(needed, 22u);
    EXPECT_EQ(Query(".txt", value, needed), E_FAIL);
}

}  // namespace
