// QueryMIMEInfo through the shared library, each case in a fresh process: the library and the
// probe program are copied into a temporary directory, where the case puts its own Mimes.ini
// (or none) beside the library. See mime_info_probe.cpp for the script form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The path buffers of the Windows library hold 259 bytes and a NUL.
constexpr std::size_t kMaxModulePath = 259;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // the probe's standard output is text on Windows
        }
        lines.push_back(line);
    }
    return lines;
}

class MimeInfoProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = std::string("zu-mimeinfo-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "-" + std::to_string(std::random_device()());
        m_root = fs::canonical(fs::temp_directory_path()) / name;
        fs::create_directories(m_root);
        UseDirectory(m_root);
    }

    void TearDown() override { fs::remove_all(m_root); }

    // Puts the library and the probe into `dir`; later cases run from there.
    void UseDirectory(const fs::path& dir) {
        fs::create_directories(dir);
        m_dir = dir;
        fs::copy_file(ZU_LIBRARY_FILE, dir / ZU_LIBRARY_SONAME,
                      fs::copy_options::overwrite_existing);
        fs::copy_file(ZU_PROBE_FILE, dir / ZU_PROBE_NAME, fs::copy_options::overwrite_existing);
        // The compiler's runtime DLLs, "|"-separated; none on POSIX.
        std::stringstream runtime(ZU_RUNTIME_FILES);
        std::string file;
        while (std::getline(runtime, file, '|')) {
            fs::copy_file(file, dir / fs::path(file).filename(),
                          fs::copy_options::overwrite_existing);
        }
    }

    fs::path Ini() const { return m_dir / "Mimes.ini"; }

    // Runs the script in a fresh process and returns one line per query.
    std::vector<std::string> Run(const std::string& script) {
        WriteFile(m_root / "script", script);
        const fs::path out = m_root / "out";
#if defined(_WIN32)
        // cmd.exe takes the outer pair of quotes off a line that starts with one.
        const std::string command = "\"\"" + (m_dir / ZU_PROBE_NAME).string() + "\" \"" +
                                    (m_root / "script").string() + "\" > \"" + out.string() +
                                    "\"\"";
#else
        const std::string command = "'" + (m_dir / ZU_PROBE_NAME).string() + "' '" +
                                    (m_root / "script").string() + "' > '" + out.string() + "'";
#endif
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Lines(ReadFile(out));
    }

    fs::path m_root;
    fs::path m_dir;
};

const char kE_FAIL[] = "0x80004005 needed=- buffer=-";
const char kE_INVALIDARG[] = "0x80070057 needed=- buffer=-";
const char kE_UNEXPECTED[] = "0x8000ffff needed=- buffer=-";

TEST_F(MimeInfoProcess, MissingFileFailsEveryCallUntilItIsPutInPlace) {
    WriteFile(m_root / "staged.ini", "[ExtensionToMIME]\npdf=application/pdf\n");
    const std::vector<std::string> lines =
        Run("query\t2\tpdf\t64\n"
            "query\t2\t<null>\t64\n"
            "query\t2\tpdf\t<null-buffer>\n"
            "query\t2\tpdf\t64\t<null-needed>\n"
            "query\t7\tpdf\t64\n"
            "copy\t" +
            (m_root / "staged.ini").string() + "\t" + Ini().string() +
            "\n"
            "query\t2\tpdf\t64\n"
            "query\t2\t<null>\t64\n"
            "query\t2\tpdf\t<null-buffer>\n"
            "query\t2\tpdf\t64\t<null-needed>\n"
            "query\t0\tpdf\t64\n"
            "query\t3\tpdf\t64\n"
            // Found once, the location is kept: without the file the key lookup fails, and the
            // argument checks still come first.
            "remove\t" +
            Ini().string() +
            "\n"
            "query\t2\tpdf\t64\n"
            "query\t2\t<null>\t64\n"
            "query\t9\tpdf\t64\n");
    const std::vector<std::string> expected = {
        kE_FAIL,       kE_FAIL,       kE_FAIL,
        kE_FAIL,       kE_FAIL,       "0x00000000 needed=16 buffer=application/pdf",
        kE_INVALIDARG, kE_INVALIDARG, kE_INVALIDARG,
        kE_UNEXPECTED, kE_UNEXPECTED, kE_FAIL,
        kE_INVALIDARG, kE_UNEXPECTED,
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(MimeInfoProcess, SizesAndTheTooSmallCode) {
    const std::string longValue(300, 'v');
    WriteFile(Ini(),
              "[MIMEToExtension]\r\n"
              "text/plain = .txt\r\n"
              "ten/chars=abcdefghij\r\n"
              "empty=\r\n"
              "long=" +
                  longValue +
                  "\r\n"
                  "[ExtensionToMIME]\r\n"
                  "text/plain=not an extension lookup\r\n");
    const std::vector<std::string> lines =
        Run("query\t1\ttext/plain\t64\n"
            "query\t2\ttext/plain\t64\n"
            "query\t1\tTEN/CHARS\t10\n"
            "query\t1\tten/chars\t11\n"
            "query\t1\tten/chars\t0\n"
            "query\t1\tempty\t64\n"
            "query\t1\tmissing\t64\n"
            "query\t2\tten/chars\t64\n"
            "query\t1\tlong\t259\n"
            "query\t1\tlong\t400\n");
    const std::vector<std::string> expected = {
        "0x00000000 needed=5 buffer=.txt",
        "0x00000000 needed=24 buffer=not an extension lookup",
        "0x80041094 needed=11 buffer=-",
        "0x00000000 needed=11 buffer=abcdefghij",
        "0x80041094 needed=11 buffer=-",
        kE_FAIL,
        kE_FAIL,
        kE_FAIL,
        "0x80041094 needed=260 buffer=-",
        "0x00000000 needed=260 buffer=" + longValue.substr(0, 259),
    };
    EXPECT_EQ(lines, expected);
}

// The file is kept in memory between calls and read again when its size or modification time
// changes: every answer is that of the file as it is at the time of the call.
TEST_F(MimeInfoProcess, AChangedFileIsReadAgain) {
    WriteFile(m_root / "first.ini", "[ExtensionToMIME]\npdf=application/pdf\n");
    WriteFile(m_root / "longer.ini", "[ExtensionToMIME]\npdf=application/x-pdf\ntxt=text/plain\n");
    // As long as the longer one, with other values.
    WriteFile(m_root / "same_size.ini",
              "[ExtensionToMIME]\npdf=application/y-pdf\ntxt=text/plane\n");
    const std::string copy = "copy\t" + (m_root / "%s").string() + "\t" + Ini().string() + "\n";
    const auto copyOf = [&](const char* name) {
        std::string line = copy;
        line.replace(line.find("%s"), 2, name);
        return line;
    };
    const std::vector<std::string> lines =
        Run(copyOf("first.ini") + "query\t2\tpdf\t64\nquery\t2\ttxt\t64\n" + copyOf("longer.ini") +
            "query\t2\tpdf\t64\nquery\t2\ttxt\t64\n" + copyOf("same_size.ini") + "age\t" +
            Ini().string() + "\t100\n" + "query\t2\tpdf\t64\nquery\t2\ttxt\t64\n" + "remove\t" +
            Ini().string() + "\nquery\t2\tpdf\t64\n" + copyOf("first.ini") + "query\t2\tpdf\t64\n");
    const std::vector<std::string> expected = {
        "0x00000000 needed=16 buffer=application/pdf",
        kE_FAIL,
        "0x00000000 needed=18 buffer=application/x-pdf",
        "0x00000000 needed=11 buffer=text/plain",
        "0x00000000 needed=18 buffer=application/y-pdf",
        "0x00000000 needed=11 buffer=text/plane",
        kE_FAIL,
        "0x00000000 needed=16 buffer=application/pdf",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(MimeInfoProcess, ModulePathsLongerThan259BytesCountAsNoFile) {
    // Directories nested so that the library's path is exactly 259 bytes, then one byte more.
    const std::string file = std::string("/") + ZU_LIBRARY_SONAME;
    for (std::size_t extra : {0u, 1u}) {
        fs::path dir = m_root / ("n" + std::to_string(extra));
        std::size_t missing = kMaxModulePath + extra - file.size() - dir.string().size();
        while (missing > 0) {
            ASSERT_GT(missing, 1u) << "no component fits the path length left";
            std::size_t part = std::min<std::size_t>(missing - 1, 100);
            if (missing - (part + 1) == 1) {
                --part;  // leave room for a last component of at least one byte
            }
            dir /= std::string(part, 'd');
            missing -= part + 1;
        }
        ASSERT_EQ((dir / ZU_LIBRARY_SONAME).string().size(), kMaxModulePath + extra);
        UseDirectory(dir);
        WriteFile(Ini(), "[ExtensionToMIME]\npdf=application/pdf\n");
        const std::vector<std::string> expected = {
            extra == 0 ? "0x00000000 needed=16 buffer=application/pdf" : kE_FAIL};
        EXPECT_EQ(Run("query\t2\tpdf\t64\n"), expected) << "path length " << 259 + extra;
    }
}

}  // namespace
