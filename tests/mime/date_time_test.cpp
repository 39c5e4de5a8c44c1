// RFC 5322 date-times, the obsolete forms included, as seconds since 1970 UTC.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mime/date_time.h"

namespace {

using zuattach::mime::ReadDateTime;

// Runs ReadDateTime over two tables, one of texts it must accept with their exact second count and
// one of texts it must refuse. The result is an unsigned 32-bit count in UTC, so both ends of that
// range are tested from inside and outside. Each call starts with 7 in the output, which shows
// whether the function wrote to it.
TEST(DateTime, Readable) {
    // The zone offset is subtracted: 10:00 at +0100 is 09:00 UTC, 3600 less than the first row.
    // Years of two digits split into 00 as 2000, 49 as 2049 and 97 as 1997, while the three digits
    // 101 are added to 1900. Second 60 is counted on into the next minute, so 23:59:60 at -0800 on
    // 29 Feb 2000 is 08:00:00 UTC on 1 March.
    const struct {
        const char* text;
        std::uint32_t seconds;
    } cases[] = {
        {"Mon, 1 Jan 2001 10:00:00 +0000", 978343200},
        {"1 Jan 2001 10:00:00 +0100", 978339600},
        {"01 Jan 2001 10:00:00 -0030", 978345000},
        {"Thu, 29 Feb 2024 12:30:00 +0530", 1709190000},
        {"mon, 01 JAN 2001 10:00:00 GMT", 978343200},
        {"Mon 1 Jan 2001 10:00:00 UT", 978343200},
        {"1 Jan 2001 10:00 +0000", 978343200},
        {"Wed, 12 Feb 97 13:20 EST", 855771600},
        {"12 Feb 1997 13:20:00 PDT", 855778800},
        {"12 Feb 1997 06:20:00 MST", 855753600},
        {"12 Feb 1997 07:20:00 CDT", 855750000},
        {"1 Jan 00 00:00:00 +0000", 946684800},
        {"1 Jan 49 00:00:00 +0000", 2493072000u},
        {"1 Jan 101 00:00:00 +0000", 978307200},
        {"1 Jan 2001 00:00:00 Z", 978307200},
        {"1 Jan 2001 00:00:00 a", 978307200},
        {"Tue, 29 Feb 2000 23:59:60 -0800", 951897600},
        {"(sent) Mon, (day) 1 (of) Jan 2001 10 : 00 : 00 (local) +0000 (UTC)", 978343200},
        {"  Mon,\r\n 1 Jan 2001 10:00:00 +0000  ", 978343200},
        {"Thu, 1 Jan 1970 00:00:00 +0000", 0},
        {"31 Dec 1969 23:59:59 -0001", 59},
        {"Sun, 7 Feb 2106 06:28:15 +0000", 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t seconds = 7;
        EXPECT_EQ(ReadDateTime(c.text, seconds), true);
        EXPECT_EQ(seconds, c.seconds);
    }
}

TEST(DateTime, Unreadable) {
    // Several texts lie just beyond an accepted one: second 61 after 60, or 06:28:16 in 2106, one
    // past the largest 32-bit value. The last second of 1969 is -1 at +0000 and refused, yet 59 at
    // -0001 and accepted.
    for (const char* text : {
             "",
             "yesterday",
             "2001-01-01T10:00:00Z",
             "Mon, 1 Jan 2001",
             "Mon, 1 Jan 2001 10:00:00",      // no zone
             "Mon, 1 Jan 2001 10:00:00 CET",  // a zone we cannot place
             "Mon, 1 Jan 2001 10:00:00 +01",
             "Mon, 1 Jan 2001 10:00:00 +0160",
             "Mon, 1 Jan 2001 10:00:00 +0000 junk",
             "Mon, 1 Jan 2001 10:00:00 J",
             "Xyz, 1 Jan 2001 10:00:00 +0000",
             "Monday, 1 Jan 2001 10:00:00 +0000",
             "1 January 2001 10:00:00 +0000",
             "32 Jan 2001 10:00:00 +0000",
             "0 Jan 2001 10:00:00 +0000",
             "29 Feb 2001 10:00:00 +0000",
             "29 Feb 1900 10:00:00 +0000",
             "1 Jan 2001 24:00:00 +0000",
             "1 Jan 2001 10:60:00 +0000",
             "1 Jan 2001 10:00:61 +0000",
             "1 Jan 2001 100:00:00 +0000",
             "1 Jan 1 10:00:00 +0000",
             "1 Jan 20011 10:00:00 +0000",
             "31 Dec 1969 23:59:59 +0000",
             "Sun, 7 Feb 2106 06:28:16 +0000",
             "1 Jan 9999 00:00:00 +0000",
             "1 Jan 2001 10:00:00 (unclosed +0000",
         }) {
        SCOPED_TRACE(text);
        std::uint32_t seconds = 7;
        EXPECT_EQ(ReadDateTime(text, seconds), false);
        // A refused text must leave the caller's value as it was, even when the failure is found
        // late, as with trailing junk.
        EXPECT_EQ(seconds, 7u);
    }
}

}  // namespace
