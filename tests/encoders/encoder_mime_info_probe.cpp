// Runs QueryMIMEInfo calls from a script in a process of its own, so that each test sees the
// library as freshly loaded: its location of Mimes.ini is kept for the life of the module.
//
// Usage: mime_info_probe SCRIPT. Each line of SCRIPT is one command, fields split by TAB:
//   query KIND KEY CAPACITY   calls QueryMIMEInfo; KEY "<null>" passes a null key, CAPACITY
//                             "<null-buffer>" a null buffer (capacity 16), and a trailing
//                             field "<null-needed>" a null needed
//   copy FROM TO              copies a file
//   remove PATH               removes a file
//   age PATH SECONDS          moves the file's modification time that many seconds back
// For each query one line goes to standard output:
//   <result in hex> needed=<*needed, or "-" if unchanged> buffer=<"-" if unchanged, else the
//   text written> [overrun]
// "overrun" is added when a byte past the capacity was written.
#include <zuattach/encoder_mime.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kUnwritten = '#';
constexpr std::size_t kGuardBytes = 16;
constexpr ZuULong kNeededUnset = 0xDEADBEEFu;

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

void Query(CZuEncoderMIME& encoder, const std::vector<std::string>& fields) {
    const ZuULong kind = static_cast<ZuULong>(std::stoul(fields.at(1)));
    const bool nullKey = fields.at(2) == "<null>";
    const bool nullBuffer = fields.at(3) == "<null-buffer>";
    const bool nullNeeded = fields.size() > 4 && fields[4] == "<null-needed>";
    const ZuULong capacity = nullBuffer ? 16 : static_cast<ZuULong>(std::stoul(fields[3]));

    std::string buffer(capacity + kGuardBytes, kUnwritten);
    ZuULong needed = kNeededUnset;
    const ZuLong result = encoder.QueryMIMEInfo(
        kind, nullKey ? nullptr : reinterpret_cast<const unsigned char*>(fields[2].c_str()),
        nullBuffer ? nullptr : reinterpret_cast<unsigned char*>(&buffer[0]), capacity,
        nullNeeded ? nullptr : &needed);

    char code[16];
    std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(result));
    std::cout << code << " needed=";
    if (needed == kNeededUnset) {
        std::cout << "-";
    } else {
        std::cout << needed;
    }
    std::cout << " buffer=";
    if (buffer.find_first_not_of(kUnwritten) == std::string::npos) {
        std::cout << "-";
    } else {
        std::cout << buffer.c_str();
    }
    if (buffer.find_first_not_of(kUnwritten, capacity) != std::string::npos) {
        std::cout << " overrun";
    }
    std::cout << "\n";
}

void Copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mime_info_probe SCRIPT\n";
        return 2;
    }
    std::ifstream script(argv[1]);
    CZuEncoderMIME encoder;
    std::string line;
    while (std::getline(script, line)) {
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.empty()) {
            continue;
        }
        if (fields[0] == "query") {
            Query(encoder, fields);
        } else if (fields[0] == "copy") {
            Copy(fields.at(1), fields.at(2));
        } else if (fields[0] == "remove") {
            std::remove(fields.at(1).c_str());
        } else if (fields[0] == "age") {
            const std::filesystem::path path = fields.at(1);
            std::filesystem::last_write_time(path,
                                             std::filesystem::last_write_time(path) -
                                                 std::chrono::seconds(std::stol(fields.at(2))));
        } else {
            std::cerr << "unknown command: " << fields[0] << "\n";
            return 2;
        }
    }
    return 0;
}
