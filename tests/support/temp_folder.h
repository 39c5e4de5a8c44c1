// A fresh folder under the system's temporary folder for one test, removed after it, with
// helpers that make files and folders in it.
#ifndef ZU_TESTS_SUPPORT_TEMP_FOLDER_H
#define ZU_TESTS_SUPPORT_TEMP_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace zuattach::test {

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
