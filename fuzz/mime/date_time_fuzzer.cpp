// Date-times in any text: a text that reads gives a time that, written back in the RFC 5322
// form, reads as the same time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "mime/date_time.h"

namespace {

// The time as "D Mon YYYY hh:mm:ss +0000" (days from 1970 to a civil date, after H. Hinnant).
void Write(std::uint32_t seconds, char (&text)[64]) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::int64_t days = seconds / 86400 + 719468;
    const std::int64_t era = days / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 2 : shiftedMonth - 10;
    const std::int64_t year = yearOfEra + era * 400 + (month < 2 ? 1 : 0);
    const std::uint32_t rest = seconds % 86400;
    std::snprintf(text, sizeof text, "%d %s %d %02u:%02u:%02u +0000", static_cast<int>(day),
                  kMonths[month], static_cast<int>(year), rest / 3600, rest / 60 % 60, rest % 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::uint32_t seconds = 0;
    if (!zuattach::mime::ReadDateTime(text, seconds)) {
        return 0;
    }
    char written[64];
    Write(seconds, written);
    std::uint32_t again = 0;
    if (!zuattach::mime::ReadDateTime(written, again) || again != seconds) {
        std::abort();
    }
    return 0;
}
