// RFC 5322 date-times, such as Content-Disposition's "modification-date" (RFC 2183).
#ifndef ZUATTACH_MIME_DATE_TIME_H
#define ZUATTACH_MIME_DATE_TIME_H

#include <cstdint>
#include <string_view>

namespace zuattach::mime {

// Reads "[day-of-week ,] day month year hour:minute[:second] zone" into seconds since
// 1970-01-01 00:00:00 UTC and answers true; false when the text is no such date-time, names a
// day the month does not have, or lies outside 0 .. 4294967295. The obsolete forms of RFC 5322
// 4.3 are read too: comments and white space between the parts, no day of week, no seconds,
// two-digit years (00-49 as 2000-2049, 50-99 as 1900-1999) and three-digit ones (+1900), and
// the zone names UT, GMT, EST, EDT, CST, CDT, MST, MDT, PST, PDT; a military one-letter zone
// counts as +0000, as RFC 5322 advises. Names of days, months and zones compare without regard
// to case. A second of 60 (a leap second) counts as the first second of the next minute. A
// missing or unknown zone makes the text unreadable, since the time it meant is unknown.
bool ReadDateTime(std::string_view text, std::uint32_t& seconds);

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_DATE_TIME_H
