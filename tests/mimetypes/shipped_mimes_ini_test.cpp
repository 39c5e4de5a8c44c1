// The shipped table compiled into the library: the bytes of data/Mimes.ini as the build found
// them, answering every entry of both sections as the settings-file reader answers the file.
#include <gtest/gtest.h>

#include <string>

#include "mimetypes/shipped_mimes_ini.h"
#include "platform/platform.h"
#include "support/ini_sections.h"
#include "support/temp_folder.h"

namespace {

using zuattach::mimetypes::ReadShippedMimesIni;
using zuattach::mimetypes::ShippedMimesIniText;

// A value of each table, read into buffers of the lookup's 260 bytes.
std::string FromShipped(const std::string& section, const std::string& key) {
    char value[260];
    const std::size_t length =
        ReadShippedMimesIni(section.c_str(), key.c_str(), value, sizeof value);
    return std::string(value, length);
}

std::string FromFile(zuattach::platform::CachedProfile& file, const std::string& section,
                     const std::string& key) {
    char value[260];
    bool fileRead = false;
    const std::size_t length = file.ReadString(ZU_SHIPPED_MIMES_INI, section.c_str(), key.c_str(),
                                               value, sizeof value, fileRead);
    EXPECT_TRUE(fileRead);
    return std::string(value, length);
}

TEST(CompiledInMimesIni, HoldsTheBytesOfTheShippedFile) {
    const std::string file = zuattach::test::ReadFile(ZU_SHIPPED_MIMES_INI);
    ASSERT_GT(file.size(), 100000u);
    EXPECT_EQ(std::string(ShippedMimesIniText()), file);
}

TEST(CompiledInMimesIni, AnswersEveryEntryAsTheFileDoes) {
    const zuattach::test::IniSections sections =
        zuattach::test::ReadIniSections(ZU_SHIPPED_MIMES_INI);
    ASSERT_EQ(sections.size(), 2u);
    zuattach::platform::CachedProfile file;
    std::size_t entries = 0;
    for (const auto& [section, lines] : sections) {
        for (const auto& line : lines) {
            SCOPED_TRACE(section + ": " + line.first);
            const std::string value = FromShipped(section, line.first);
            EXPECT_EQ(value, line.second);
            EXPECT_EQ(value, FromFile(file, section, line.first));
            ++entries;
        }
    }
    EXPECT_GT(entries, 4000u);

    // Names without regard to ASCII case, and nothing for what the table lacks.
    EXPECT_EQ(FromShipped("mimetoextension", "IMAGE/PNG"), ".png");
    EXPECT_EQ(FromShipped("ExtensionToMIME", ".PDF"), "application/pdf");
    EXPECT_EQ(FromShipped("MIMEToExtension", "application/x-zu-unknown"), "");
    EXPECT_EQ(FromShipped("NoSuchSection", "pdf"), "");
}

}  // namespace
