// The message scanner over whole message files, beside its peers (scripts/bench-scan.sh):
// reads one file, or every file below a folder, and scans each message, with content hashes
// when --hash is given. Prints one summary line, as the peers do:
//
//   messages M attachments A decoded D input I
//
// The peers walk into enclosed messages and count the attachments inside them, not the part
// that encloses them; so the scan walks into enclosed messages too, and the summary leaves the
// records of message/rfc822 and message/global parts out (the list has them). Each file is
// read whole with one fread into a buffer that is reused and grows to the largest file.
#include <zuattach/zuattach.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Totals {
    long messages = 0;
    long attachments = 0;
    long long decoded = 0;
    long long input = 0;
};

// Every regular file below the folder, in byte order of their paths.
std::vector<std::string> MessageFiles(const std::string& path) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        return {path};
    }
    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) {
            found.push_back(it->path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool ReadFile(const std::string& path, std::vector<char>& buffer, std::size_t& size) {
    std::error_code error;
    const std::uintmax_t length = fs::file_size(path, error);
    std::FILE* file = error ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "zu_scan_files: cannot open %s\n", path.c_str());
        return false;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (buffer.size() < length) {
        buffer.resize(static_cast<std::size_t>(length));
    }
    size = std::fread(buffer.data(), 1, static_cast<std::size_t>(length), file);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

void Count(CZuAttachmentInfoList& list, Totals& totals) {
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        const char* type = nullptr;
        ZuLong size = 0;
        list.GetAttachment(i, &record);
        record->GetType(&type);
        if (std::strcmp(type, "message/rfc822") == 0 || std::strcmp(type, "message/global") == 0) {
            continue;
        }
        record->GetSize(&size);
        ++totals.attachments;
        totals.decoded += size;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool hashes = argc == 3 && std::strcmp(argv[1], "--hash") == 0;
    if (argc != 2 && !hashes) {
        std::fprintf(stderr, "usage: zu_scan_files [--hash] FILE|FOLDER\n");
        return 2;
    }
    const ZuULong options = CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES |
                            (hashes ? ZuULong{CZuMessageScanner::ZUMS_CONTENT_HASHES} : ZuULong{0});
    const CZuMessageScanner scanner;
    std::vector<char> buffer;
    Totals totals;
    bool ok = true;
    for (const std::string& path : MessageFiles(argv[argc - 1])) {
        std::size_t size = 0;
        if (!ReadFile(path, buffer, size)) {
            ok = false;
            continue;
        }
        CZuAttachmentInfoList list;
        const ZuLong result = scanner.Scan(buffer.data(), size, options, &list);
        if (ZU_FAILED(result)) {
            std::fprintf(stderr, "zu_scan_files: %s: scan failed (0x%08lx)\n", path.c_str(),
                         static_cast<unsigned long>(result));
            ok = false;
        }
        ++totals.messages;
        totals.input += static_cast<long long>(size);
        Count(list, totals);
    }
    std::printf("messages %ld attachments %ld decoded %lld input %lld\n", totals.messages,
                totals.attachments, totals.decoded, totals.input);
    return ok ? 0 : 1;
}
