// The scanner's side of its peer test (scan_peer_test.py): scans the message on standard input
// with the options given as a number and prints the list, names and values in hex:
//
//   list NAME VALUE        one line per list tag
//   record                 before the tags of each record
//   tag NAME VALUE         one line per tag of the record
//
// Exit status 0 when the scan succeeded, 1 otherwise.
#include <zuattach/zuattach.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

namespace {

std::string Hex(const char* text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex.empty() ? "-" : hex;
}

template <typename Tagged>
void PrintTags(Tagged& tagged, const char* label) {
    tagged.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (tagged.GetNextTag(&name, &value) == S_OK) {
        std::cout << label << ' ' << Hex(name) << ' ' << Hex(value) << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: scan_peer_tool OPTIONS < MESSAGE\n";
        return 2;
    }
    std::freopen(nullptr, "rb", stdin);
    const std::string message((std::istreambuf_iterator<char>(std::cin)),
                              std::istreambuf_iterator<char>());
    CZuAttachmentInfoList list;
    const ZuLong result =
        CZuMessageScanner().Scan(message.data(), message.size(),
                                 static_cast<ZuULong>(std::strtoul(argv[1], nullptr, 10)), &list);
    if (result != S_OK) {
        std::cerr << "scan failed: " << result << '\n';
        return 1;
    }
    PrintTags(list, "list");
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        std::cout << "record\n";
        PrintTags(*record, "tag");
    }
    return 0;
}
