// A fresh folder under the system's temporary folder for one test, removed after it, with
// helpers that make files and folders in it and read them back.
#ifndef ZU_TESTS_SUPPORT_TEMP_FOLDER_H
#define ZU_TESTS_SUPPORT_TEMP_FOLDER_H

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace zuattach::test {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of the entries of a folder, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().u8string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = std::string("zu-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "-" + std::to_string(std::random_device()());
        m_root = std::filesystem::canonical(std::filesystem::temp_directory_path()) / name;
        std::filesystem::create_directories(m_root);
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Writes `content` to the file at `relative` (with '/'), making its folders.
    std::filesystem::path Write(const std::string& relative, const std::string& content) {
        const std::filesystem::path path = m_root / std::filesystem::u8path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    std::filesystem::path Folder(const std::string& relative) {
        const std::filesystem::path path = m_root / std::filesystem::u8path(relative);
        std::filesystem::create_directories(path);
        return path;
    }

    // The root with '/' and `relative` after it, as a path argument of the tool.
    std::string Argument(const std::string& relative = std::string()) const {
        const std::string root = m_root.u8string();
        return relative.empty() ? root : root + "/" + relative;
    }

    std::filesystem::path m_root;
};

}  // namespace zuattach::test

#endif  // ZU_TESTS_SUPPORT_TEMP_FOLDER_H
