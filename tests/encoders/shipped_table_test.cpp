// The Mimes.ini that ships beside the library: found from the build tree, both sections
// answer, and its generator's promises hold for every entry.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <zuattach/encoder_mime.h>

#include "support/ini_sections.h"

namespace {

// The kind argument of QueryMIMEInfo, named by the direction of the lookup: 1 takes a type and
// answers an extension, 2 the reverse.
constexpr ZuULong kExtensionOfType = 1;
constexpr ZuULong kTypeOfExtension = 2;

// Returns the code together with the text, so that one comparison checks both. After a failure the
// text is empty, whatever the buffer holds.
std::pair<ZuLong, std::string> Query(ZuULong kind, const std::string& key) {
    CZuEncoderMIME encoder;
    unsigned char buffer[300] = {};
    ZuULong needed = 0;
    ZuLong result = encoder.QueryMIMEInfo(kind, reinterpret_cast<const unsigned char*>(key.c_str()),
                                          buffer, sizeof buffer, &needed);
    std::string value = result == S_OK ? reinterpret_cast<char*>(buffer) : "";
    if (result == S_OK) {
        // The reported size counts the closing NUL: "application/pdf" has 15 characters and needs
        // 16.
        EXPECT_EQ(needed, value.size() + 1) << key;
    }
    return {result, value};
}

TEST(ShippedMimesIni, AnswersCommonLookups) {
    struct Case {
        ZuULong kind;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {kTypeOfExtension, "pdf", "application/pdf"},
        {kTypeOfExtension, ".pdf", "application/pdf"},
        {kTypeOfExtension, "PDF", "application/pdf"},
        {kTypeOfExtension, "jpg", "image/jpeg"},
        {kTypeOfExtension, ".txt", "text/plain"},
        {kTypeOfExtension, "eml", "message/rfc822"},
        // Listed for two types: the earlier line of the registry wins.
        {kTypeOfExtension, "sh", "application/x-sh"},
        {kExtensionOfType, "application/pdf", ".pdf"},
        {kExtensionOfType, "Image/JPEG", ".jpeg"},
        {kExtensionOfType, "text/plain", ".txt"},
        {kExtensionOfType, "text/html", ".html"},
    };
    // Keys match without regard to case, and an extension matches with or without its dot; answers
    // that are extensions carry the dot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Query(c.kind, c.key), std::make_pair(S_OK, std::string(c.expected)));
    }
    EXPECT_EQ(Query(kTypeOfExtension, "no-such-extension").first, E_FAIL);
    EXPECT_EQ(Query(kExtensionOfType, "application/x-no-such-type").first, E_FAIL);
}

TEST(ShippedMimesIni, EveryEntryAnswersWithAndWithoutTheDotAndRoundTrips) {
    auto sections = zuattach::test::ReadIniSections(ZU_SHIPPED_MIMES_INI);
    const auto& extensions = sections["ExtensionToMIME"];
    const auto& types = sections["MIMEToExtension"];
    // These floors stop an empty or unread section from passing, since the loops below would then
    // check nothing.
    ASSERT_GT(extensions.size(), 1000u);
    ASSERT_GT(types.size(), 500u);

    for (const auto& [extension, type] : extensions) {
        SCOPED_TRACE(extension);
        // The dot is cut off first, so both spellings are asked whichever one the file has.
        const std::string bare = extension.front() == '.' ? extension.substr(1) : extension;
        EXPECT_EQ(Query(kTypeOfExtension, bare), std::make_pair(S_OK, type));
        EXPECT_EQ(Query(kTypeOfExtension, "." + bare), std::make_pair(S_OK, type));
    }
    // The round trip starts from the type. From an extension it need not close: "jpg" leads to
    // image/jpeg, which answers ".jpeg".
    for (const auto& [type, extension] : types) {
        SCOPED_TRACE(type);
        ASSERT_EQ(extension.front(), '.');
        EXPECT_EQ(Query(kExtensionOfType, type), std::make_pair(S_OK, extension));
        EXPECT_EQ(Query(kTypeOfExtension, extension), std::make_pair(S_OK, type));
    }
}

}  // namespace
