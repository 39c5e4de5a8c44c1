// Helpers for the tests of the length-prefixed encoder, on top of the shared ones.
#ifndef ZUATTACH_TESTS_ENCODERS_IA_TEST_SUPPORT_H
#define ZUATTACH_TESTS_ENCODERS_IA_TEST_SUPPORT_H

#include <zuattach/encoder_ia.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/list_support.h"

namespace zuattach::test {

inline CZuAttachmentInfo MakeRecord(const char* id, const char* description) {
    return MakeRecord(Tags{{"Content-ID", id}, {"Content-Description", description}});
}

inline void AddRecord(CZuAttachmentInfoList& list, const CZuAttachmentInfo& record) {
    list.AddAttachment(record, nullptr);
}

// A heap copy of `text` with no byte after its NUL, so that AddressSanitizer reports any read
// past the end.
inline std::unique_ptr<char[]> ExactCopy(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_ENCODERS_IA_TEST_SUPPORT_H
