// Where a part's text ends before the line break that belongs to the delimiter after it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "mime/multipart.h"

namespace zuattach::mime {
namespace {

TEST(Multipart, PartEndsBeforeTheLineBreakInFrontOfTheDelimiter) {
    struct Case {
        const char* what;
        std::string text;  // the part's text, then the delimiter line
        std::size_t partBegin;
        std::size_t lineBegin;
        std::size_t end;
    };
    const Case cases[] = {
        {"CR LF", "text\r\n--b", 0, 6, 4},
        {"LF alone", "text\n--b", 0, 5, 4},
        {"CR alone is text", "text\r--b", 0, 5, 5},
        {"no line break", "text--b", 0, 4, 4},
        {"one line break of two", "text\r\n\r\n--b", 0, 8, 6},
        {"an empty part", "\r\n--b", 0, 2, 0},
        {"never before the part", "\r\n--b", 1, 2, 1},
        {"the part begins at the line", "--b", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* text = c.text.data();
        EXPECT_EQ(EndBeforeLineBreak(text + c.lineBegin, text + c.partBegin) - text,
                  static_cast<std::ptrdiff_t>(c.end));
    }
}

}  // namespace
}  // namespace zuattach::mime
