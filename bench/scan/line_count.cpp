// The floor under every message scanner: reads one file, or every file below a folder, and
// counts its line feeds with memchr. Each file is read with fread into one reused 1 MiB buffer;
// the stream is unbuffered, so every fread is one read(2) straight into that buffer. Prints one
// summary line:
//
//   files F lines L input I
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Totals {
    long files = 0;
    long long lines = 0;
    long long input = 0;
};

// Every regular file below the folder, in byte order of their paths.
std::vector<std::string> MessageFiles(const std::string& path) {
    std::error_code error;
    if (!fs::is_directory(path, error))
        return {path};
    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error))
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool CountFile(const std::string& path, std::vector<char>& buffer, Totals& totals) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "line_count: cannot open %s\n", path.c_str());
        return false;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        totals.input += static_cast<long long>(got);
        const char* at = buffer.data();
        const char* const end = at + got;
        while (const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
            ++totals.lines;
            at = static_cast<const char*>(found) + 1;
        }
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    ++totals.files;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: line_count FILE|FOLDER\n");
        return 2;
    }
    std::vector<char> buffer(1 << 20);
    Totals totals;
    bool ok = true;
    for (const std::string& path : MessageFiles(argv[1]))
        ok = CountFile(path, buffer, totals) && ok;
    std::printf("files %ld lines %lld input %lld\n", totals.files, totals.lines, totals.input);
    return ok ? 0 : 1;
}
