#include "mime/date_time.h"

#include <cstddef>

#include "mime/mime_text.h"

namespace zuattach::mime {
namespace {

// The parts of a date-time, one at a time, with white space and comments passed over.
class DateReader {
  public:
    explicit DateReader(std::string_view text) : m_text(text) {}

    bool AtEnd() {
        SkipSpace();
        return m_pos == m_text.size();
    }
    // The next byte if it is `c`.
    bool Take(char c) {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // The next run of letters (empty when none).
    std::string_view Word() {
        SkipSpace();
        const std::size_t begin = m_pos;
        while (m_pos < m_text.size() && IsLetter(m_text[m_pos])) {
            ++m_pos;
        }
        return m_text.substr(begin, m_pos - begin);
    }
    // The next run of digits as a number, with its digit count; false when no digit follows or
    // there are more than `maxDigits`.
    bool Number(std::size_t maxDigits, int& value, std::size_t& digits) {
        SkipSpace();
        value = 0;
        digits = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            if (++digits > maxDigits) {
                return false;
            }
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        return digits > 0;
    }
    // Remembers and restores a place, to try a part that may be missing.
    std::size_t Place() const { return m_pos; }
    void Restore(std::size_t place) { m_pos = place; }

  private:
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    void SkipSpace() {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++m_pos;
            } else if (c == '(') {
                SkipComment();
            } else {
                break;
            }
        }
    }
    // A comment may nest and may escape a byte with '\'; an unclosed one runs to the end.
    void SkipComment() {
        std::size_t depth = 0;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '\\') {
                ++m_pos;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return;
            }
        }
        m_pos = m_text.size();
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The position of `word` in `names` (three-letter names), or -1.
int IndexOf(std::string_view word, const char* const* names, int count) {
    for (int i = 0; i < count; ++i) {
        if (EqualsNoCase(word.data(), word.size(), names[i])) {
            return i;
        }
    }
    return -1;
}

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 1 && IsLeapYear(year) ? 29 : kDays[month];
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar); `month` counts from 0.
std::int64_t DaysSinceEpoch(std::int64_t year, int month, int day) {
    // Years counted from March, so that the leap day ends a year (H. Hinnant's days_from_civil).
    const std::int64_t y = month < 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t shiftedMonth = month < 2 ? month + 10 : month - 2;
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The zone's offset east of UTC in minutes; false for no zone or an unknown one.
bool ReadZone(DateReader& reader, int& offsetMinutes) {
    const bool east = reader.Take('+');
    if (east || reader.Take('-')) {
        int value = 0;
        std::size_t digits = 0;
        if (!reader.Number(4, value, digits) || digits != 4 || value % 100 > 59) {
            return false;
        }
        offsetMinutes = (value / 100 * 60 + value % 100) * (east ? 1 : -1);
        return true;
    }
    const std::string_view name = reader.Word();
    struct Zone {
        const char* lower;
        int hours;
    };
    static const Zone kZones[] = {{"ut", 0},   {"gmt", 0},  {"est", -5}, {"edt", -4}, {"cst", -6},
                                  {"cdt", -5}, {"mst", -7}, {"mdt", -6}, {"pst", -8}, {"pdt", -7}};
    for (const Zone& zone : kZones) {
        if (EqualsNoCase(name.data(), name.size(), zone.lower)) {
            offsetMinutes = zone.hours * 60;
            return true;
        }
    }
    const char letter = name.size() == 1 ? LowerAscii(name[0]) : '\0';
    if (letter >= 'a' && letter <= 'z' && letter != 'j') {
        offsetMinutes = 0;
        return true;
    }
    return false;
}

}  // namespace

bool ReadDateTime(std::string_view text, std::uint32_t& seconds) {
    static const char* const kDays[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    DateReader reader(text);
    const std::size_t start = reader.Place();
    const std::string_view dayName = reader.Word();
    if (dayName.empty()) {
        reader.Restore(start);
    } else if (IndexOf(dayName, kDays, 7) < 0) {
        return false;
    } else {
        reader.Take(',');
    }
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::size_t digits = 0;
    std::size_t yearDigits = 0;
    if (!reader.Number(2, day, digits)) {
        return false;
    }
    const int month = IndexOf(reader.Word(), kMonths, 12);
    if (month < 0 || !reader.Number(4, year, yearDigits) || yearDigits < 2) {
        return false;
    }
    if (yearDigits == 2) {
        year += year < 50 ? 2000 : 1900;
    } else if (yearDigits == 3) {
        year += 1900;
    }
    if (!reader.Number(2, hour, digits) || !reader.Take(':') || !reader.Number(2, minute, digits)) {
        return false;
    }
    if (reader.Take(':') && !reader.Number(2, second, digits)) {
        return false;
    }
    int offsetMinutes = 0;
    if (!ReadZone(reader, offsetMinutes) || !reader.AtEnd()) {
        return false;
    }
    if (day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 60) {
        return false;
    }
    const std::int64_t total = DaysSinceEpoch(year, month, day) * 86400 + hour * 3600 +
                               minute * 60 + second - offsetMinutes * 60;
    if (total < 0 || total > 0xFFFFFFFFLL) {
        return false;
    }
    seconds = static_cast<std::uint32_t>(total);
    return true;
}

}  // namespace zuattach::mime
