// The side of the peer tests that runs our code: reads a text or a list description on
// standard input and writes what our encoders make of it. Names and values travel in hex, so
// that any byte passes.
//
//   mime_peer_tool decode-list     MIME text in; the decoded list out
//   mime_peer_tool encode-list     list description in; the list Encode's text out
//   mime_peer_tool encode-record   record description in; the record Encode's text out
//   mime_peer_tool tags-to-mime    text with a tag block in; TagsToMime's text out
//
// A list description or decoded list is lines of "L name value" (a list tag), "R" (a new
// record) and "F name value" (a tag of the last record). The encode modes print the result
// code on standard error and fail when it is a failure other than a validation's. Hex "-" is
// the empty text.
#include <zuattach/zuattach.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "-" stands for the empty text.
std::string ToHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    if (bytes.empty()) {
        return "-";
    }
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
    }
    return hex;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    if (hex == "-") {
        return bytes;
    }
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

template <typename Tagged>
void PrintTags(Tagged& tagged, const char* kind) {
    tagged.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (tagged.GetNextTag(&name, &value) == S_OK) {
        std::cout << kind << ' ' << ToHex(name) << ' ' << ToHex(value) << '\n';
    }
}

int DecodeList(const std::string& text) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfoList list;
    ZuULong size = 1;
    ZuLong result = encoder.Decode(&size, text.c_str(), &list);
    if (ZU_FAILED(result)) {
        std::fprintf(stderr, "Decode: 0x%08lX\n", static_cast<unsigned long>(result));
        return 1;
    }
    PrintTags(list, "L");
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (list.GetNextAttachment(&record) == S_OK) {
        std::cout << "R\n";
        PrintTags(*record, "F");
    }
    return 0;
}

void ReadDescription(const std::string& text, CZuAttachmentInfoList& list) {
    std::istringstream lines(text);
    std::string line;
    std::vector<CZuAttachmentInfo> records;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, name, value;
        words >> kind >> name >> value;
        if (kind == "L") {
            list.AddTag(FromHex(name).c_str(), FromHex(value).c_str());
        } else if (kind == "R") {
            records.emplace_back();
        } else if (kind == "F" && !records.empty()) {
            records.back().AddTag(FromHex(name).c_str(), FromHex(value).c_str());
        }
    }
    for (const CZuAttachmentInfo& record : records) {
        list.AddAttachment(record, nullptr);
    }
}

// Prints the text of a successful call, or of a failed validation, which writes it too.
int Report(const char* what, ZuLong result, const std::vector<char>& buffer) {
    std::fprintf(stderr, "%s: 0x%08lX\n", what, static_cast<unsigned long>(result));
    if (ZU_FAILED(result) && result != TYPE_E_UNSUPFORMAT && result != TYPE_E_DUPLICATEID &&
        result != TYPE_E_NAMECONFLICT) {
        return 1;
    }
    std::cout << buffer.data();
    return 0;
}

int EncodeList(const std::string& text) {
    CZuAttachmentInfoList list;
    ReadDescription(text, list);
    CZuEncoderMIME encoder;
    std::vector<char> buffer(text.size() * 2 + 4096);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    return Report("Encode", encoder.Encode(&list, &size, buffer.data()), buffer);
}

int EncodeRecord(const std::string& text) {
    CZuAttachmentInfoList list;
    ReadDescription(text, list);
    CZuAttachmentInfo* record = nullptr;
    if (list.GetAttachment(0, &record) != S_OK) {
        std::fprintf(stderr, "no record in the description\n");
        return 1;
    }
    CZuEncoderMIME encoder;
    std::vector<char> buffer(text.size() * 2 + 4096);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    return Report("Encode", encoder.Encode(record, &size, buffer.data()), buffer);
}

int TagsToMimeText(std::string text) {
    std::vector<char> buffer(text.size() * 4 + 4096);
    ZuLong result = TagsToMime(buffer.data(), static_cast<ZuULong>(buffer.size()), &text[0]);
    return Report("TagsToMime", result, buffer);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: mime_peer_tool decode-list|encode-list|encode-record|tags-to-mime\n");
        return 2;
    }
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const std::string mode = argv[1];
    if (mode == "decode-list") {
        return DecodeList(input);
    }
    if (mode == "encode-list") {
        return EncodeList(input);
    }
    if (mode == "encode-record") {
        return EncodeRecord(input);
    }
    if (mode == "tags-to-mime") {
        return TagsToMimeText(input);
    }
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}
