// Helpers of the scanner's tests: a message scanned into plain values, and the checks every
// scanned list must pass.
#ifndef ZUATTACH_TESTS_SCAN_SCAN_TEST_SUPPORT_H
#define ZUATTACH_TESTS_SCAN_SCAN_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <zuattach/text.h>
#include <zuattach/zuattach.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan/scanned_value_rules.h"
#include "support/list_support.h"

namespace zuattach::test {

struct ScannedList {
    ZuLong result = E_FAIL;
    TagMap listTags;
    std::vector<TagMap> records;
};

inline ScannedList ToScanned(ZuLong result, CZuAttachmentInfoList& list) {
    ScannedList scanned;
    scanned.result = result;
    scanned.listTags = MapOf(TagsOf(list));
    scanned.records = RecordMapsOf(list);
    return scanned;
}

// The message in a buffer of its own length, with no byte after it (AddressSanitizer reports
// a read past its end).
inline std::unique_ptr<char[]> ExactCopy(std::string_view text) {
    std::unique_ptr<char[]> copy(new char[text.size() == 0 ? 1 : text.size()]);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

// One tag of every record, in list order ("" where a record has none).
inline std::vector<std::string> Column(const ScannedList& scanned, const std::string& name) {
    std::vector<std::string> column;
    for (const TagMap& record : scanned.records) {
        const auto found = record.find(name);
        column.push_back(found == record.end() ? "" : found->second);
    }
    return column;
}

// A line-end style applied to a message written with LF.
inline std::string WithCrLf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// `bytes` in base64 (RFC 4648, padded) in lines of 76 characters, each ending with LF.
inline std::string Base64Lines(std::string_view bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t onLine = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = left > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned c = left > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        out += kAlphabet[a >> 2];
        out += kAlphabet[((a & 3) << 4) | (b >> 4)];
        out += left > 1 ? kAlphabet[((b & 15) << 2) | (c >> 6)] : '=';
        out += left > 2 ? kAlphabet[c & 63] : '=';
        onLine += 4;
        if (onLine == 76) {
            out += '\n';
            onLine = 0;
        }
    }
    if (onLine > 0) {
        out += '\n';
    }
    return out;
}

// Whether the list fits the length-prefixed form: at most 999 records and tags, and no name or
// value longer than 999 bytes.
inline bool FitsLengthPrefixed(const ScannedList& scanned) {
    const auto fits = [](const TagMap& tags) {
        for (const auto& tag : tags) {
            if (tag.first.size() > 999 || tag.second.size() > 999) {
                return false;
            }
        }
        return tags.size() <= 999;
    };
    bool all = scanned.records.size() <= 999 && fits(scanned.listTags);
    for (const TagMap& record : scanned.records) {
        all = all && fits(record);
    }
    return all;
}

// What every scanned list does: its values keep the value rule and its local names the local
// name rules; it passes the MIME encoder's validation and comes back equal
// from the MIME list Encode and Decode (which add the message's own MIME-Version and
// Content-Type); the length-prefixed form takes it when it fits and refuses it otherwise; the
// tag string takes it when it has a Message-ID.
inline void ExpectListKeepsItsForms(CZuAttachmentInfoList& list) {
    const ScannedList before = ToScanned(S_OK, list);
    for (const auto& tag : before.listTags) {
        EXPECT_EQ(BrokenValueRule(tag.second), "") << tag.first;
    }
    for (const TagMap& record : before.records) {
        for (const auto& tag : record) {
            EXPECT_EQ(BrokenValueRule(tag.second), "") << tag.first;
        }
        EXPECT_EQ(BrokenLocalNameRule(record.at("X-ZU-Local-Name")), "");
    }
    CZuEncoderMIME mime;
    EXPECT_EQ(mime.ValidateAttachmentList(&list), S_OK);
    const TextResult encoded = Encode(mime, list);
    ASSERT_EQ(encoded.result, S_OK);
    CZuAttachmentInfoList decoded;
    ZuULong size = static_cast<ZuULong>(encoded.text.size());
    ASSERT_EQ(mime.Decode(&size, encoded.text.c_str(), &decoded), S_OK);
    ScannedList after = ToScanned(S_OK, decoded);
    after.listTags.erase("MIME-Version");
    after.listTags.erase("Content-Type");
    EXPECT_EQ(after.listTags, before.listTags);
    EXPECT_EQ(after.records, before.records);

    EncoderIAWithoutLookup ia;
    const TextResult block = Encode(ia, list);
    if (FitsLengthPrefixed(before)) {
        ASSERT_EQ(block.result, S_OK);
        CZuAttachmentInfoList read;
        size = static_cast<ZuULong>(block.text.size());
        ASSERT_EQ(ia.Decode(&size, block.text.c_str(), &read), S_OK);
        const ScannedList back = ToScanned(S_OK, read);
        EXPECT_EQ(back.listTags, before.listTags);
        EXPECT_EQ(back.records, before.records);
    } else {
        EXPECT_EQ(block.result, TYPE_E_UNSUPFORMAT);
    }

    const TextResult tags = CreateTagStringFromList(list);
    EXPECT_EQ(tags.result,
              before.listTags.count("Message-ID") != 0 ? S_OK : TYPE_E_ELEMENTNOTFOUND);
}

// The list of `text` scanned from a buffer of its own length, after the checks of
// ExpectListKeepsItsForms when the scan succeeds.
inline ScannedList Scan(std::string_view text, ZuULong options = 0) {
    const std::unique_ptr<char[]> copy = ExactCopy(text);
    CZuAttachmentInfoList list;
    CZuMessageScanner scanner;
    const ZuLong result = scanner.Scan(copy.get(), text.size(), options, &list);
    if (result == S_OK) {
        ExpectListKeepsItsForms(list);
    }
    return ToScanned(result, list);
}

// A multipart body at `boundary` with these parts ("Header: ...\n\nbody" each), LF line
// ends, closed.
inline std::string Multipart(const std::string& boundary, const std::vector<std::string>& parts) {
    std::string body;
    for (const std::string& part : parts) {
        body += "--" + boundary + "\n" + part + "\n";
    }
    return body + "--" + boundary + "--\n";
}

// A message: multipart/mixed at the boundary "b" with these parts.
inline std::string MixedMessage(const std::vector<std::string>& parts,
                                const std::string& header = "Message-ID: <m1@example.com>\n") {
    return header + "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b\"\n\n" +
           Multipart("b", parts);
}

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_SCAN_SCAN_TEST_SUPPORT_H
