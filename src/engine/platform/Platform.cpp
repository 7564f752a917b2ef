/*
 * Converts between epoch seconds and calendar dates, reads and writes ISO 8601 times, filters web
 * addresses and finds the local offset from UTC. Parsing runs small readers over one shared
 * cursor, checks the field ranges, and only then turns the date into seconds. The two date
 * conversions mirror each other: both count years from March, so a leap day falls at the end of a
 * year. The only state kept between calls is the time zone cache in EnvironmentUtcOffsetAt.
 */
#include "engine/platform/Platform.h"

#include "engine/Log.h"

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include <cctype>

namespace eng {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm, valid for any year).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Months outside 1..12 roll into the neighbouring years.
    const int64_t m0 = m - 1;
    // Subtracting 11 makes the division round down for negative months: month 0 gives years = -1
    // and m = 12, December of the year before.
    const int64_t years = (m0 >= 0 ? m0 : m0 - 11) / 12;
    y += years;
    m = m0 - years * 12 + 1;
    // January and February count as the last months of the previous March-based year.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day within the March-based year, from 0. The 153/5 slope yields the month lengths: April (1)
    // starts at 155 / 5 = 31, May (2) at 308 / 5 = 61.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, 146097 days. For 2000-03-01, era is 5 and doe is 0, so the result is
    // 730485 - 719468 = 11017.
    return era * 146097 + doe - 719468;
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1..12, as it indexes the table unchecked.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` decimal digits.
bool Digits(std::string_view text, size_t& at, int count, int& out) {
    if (at + static_cast<size_t>(count) > text.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The cursor and `out` change only once all digits have been read, so a failed read leaves
    // both alone.
    at += static_cast<size_t>(count);
    out = value;
    return true;
}

bool Take(std::string_view text, size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// `prefix` must be lower case, since only `s` is folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

DateTime Platform::LocalNow() const {
    // The clock is read once, so the offset belongs to the same instant as the time it is added
    // to.
    const int64_t utc = NowUtc();
    return ToDateTime(utc + UtcOffsetAt(utc));
}

DateTime Platform::UtcNow() const {
    return ToDateTime(NowUtc());
}

DateTime ToDateTime(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1 with
    // 86399 left, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999, which gives year 399 and not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    // Month 0 is March here, so 10 and 11 are January and February, which belong to the next
    // calendar year; the year below gains one for them.
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    DateTime dt;
    dt.year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    dt.month = static_cast<int>(month);
    dt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    dt.hour = static_cast<int>(rest / 3600);
    dt.minute = static_cast<int>(rest / 60 % 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

// Fields are not range-checked; excess carries over, so hour 24 is midnight of the next day.
int64_t ToSeconds(const DateTime& dt) {
    return DaysFromCivil(dt.year, dt.month, dt.day) * kSecondsPerDay + int64_t{dt.hour} * 3600 +
           int64_t{dt.minute} * 60 + dt.second;
}

// YYYY-MM-DD[(T|space)hh:mm[:ss[.fraction]]][Z|(+|-)hh[[:]mm]]
bool ParseIso8601(std::string_view text, int64_t& utcSeconds) {
    text = Trim(text);
    size_t at = 0;
    DateTime dt;
    if (!Digits(text, at, 4, dt.year) || !Take(text, at, '-') || !Digits(text, at, 2, dt.month) ||
        !Take(text, at, '-') || !Digits(text, at, 2, dt.day))
        return false;
    // The month is tested first because DaysInMonth relies on it. 2026-02-29 is refused here.
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > DaysInMonth(dt.year, dt.month)) return false;

    int64_t offset = 0;
    // A date alone skips this block and means midnight UTC. Once anything follows the date, hours
    // and minutes are required.
    if (at < text.size()) {
        if (!(Take(text, at, 'T') || Take(text, at, 't') || Take(text, at, ' '))) return false;
        if (!Digits(text, at, 2, dt.hour) || !Take(text, at, ':') || !Digits(text, at, 2, dt.minute))
            return false;
        if (Take(text, at, ':')) {
            if (!Digits(text, at, 2, dt.second)) return false;
            // Fractions of a second are allowed and dropped.
            if (Take(text, at, '.') || Take(text, at, ',')) {
                const size_t start = at;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
                if (at == start) return false;
            }
        }
        // A leap second written as :60 is refused too.
        if (dt.hour > 23 || dt.minute > 59 || dt.second > 59) return false;

        if (Take(text, at, 'Z') || Take(text, at, 'z')) {
            // UTC
        } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            const int64_t sign = text[at] == '-' ? -1 : 1;
            ++at;
            int hours = 0, minutes = 0;
            if (!Digits(text, at, 2, hours)) return false;
            if (at < text.size()) {
                // The colon is optional, so the result is ignored: +05:30 and +0530 both give
                // 19800. A colon with no minutes after it fails on the next line.
                Take(text, at, ':');
                if (!Digits(text, at, 2, minutes)) return false;
            }
            if (hours > 23 || minutes > 59) return false;
            offset = sign * (int64_t{hours} * 3600 + int64_t{minutes} * 60);
        }
        // Trailing text makes the whole input invalid.
        if (at != text.size()) return false;
    }
    // Local time = UTC + offset.
    utcSeconds = ToSeconds(dt) - offset;
    return true;
}

// For years 0 to 9999, ParseIso8601 reads the result back to the same second.
std::string FormatIso8601(int64_t utcSeconds) {
    const DateTime dt = ToDateTime(utcSeconds);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", dt.year, dt.month, dt.day, dt.hour, dt.minute,
                       dt.second);
}

bool IsWebUrl(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    if (url.size() > 4096) return false;
    const std::string_view rest = url.substr(schemeLength);
    const size_t hostEnd = rest.find_first_of("/?#");
    if (rest.empty() || hostEnd == 0) return false;
    for (const char ch : rest) {
        const auto c = static_cast<unsigned char>(ch);
        // Anything that needs quoting (or could be read as a second argument) must come percent-encoded.
        if (c <= 0x20 || c >= 0x7f) return false;
        switch (c) {
            case '"':
            case '\'':
            case '`':
            case '<':
            case '>':
            case '\\':
                return false;
            default:
                break;
        }
    }
    return true;
}

bool CheckWebUrl(std::string_view url) {
    if (IsWebUrl(url)) return true;
    // The address may hold anything; keep the log line one printable line.
    std::string shown;
    for (const char ch : url.substr(0, 200)) {
        const auto c = static_cast<unsigned char>(ch);
        shown += c < 0x20 || c == 0x7f ? '?' : ch;
    }
    if (url.size() > 200) shown += "...";
    LogWarn("OpenUrl: refused '{}': only http and https pages open", shown);
    return false;
}

int64_t EnvironmentUtcOffsetAt(int64_t utc) {
    // A changed TZ is honoured at once. Reading the zone again looks at the zone file on disk, which
    // costs a file system call: with TZ unchanged that is done at most once a second, since this is
    // asked every frame (on the main thread only).
    static std::string lastTz = "\x01";  // not a value TZ can have: the first call reads
    static std::chrono::steady_clock::time_point lastRead{};
    const char* tz = std::getenv("TZ");
    // An unset TZ gets a marker of its own, so setting or removing the variable counts as a
    // change.
    const std::string_view now = tz ? std::string_view(tz) : std::string_view("\x02");
    // A steady clock keeps the one-second limit right when the wall clock is moved.
    const auto clock = std::chrono::steady_clock::now();
    if (now != lastTz || clock - lastRead >= std::chrono::seconds(1)) {
        ::tzset();
        // Keeps a copy, because the text behind getenv's pointer can change with the environment.
        lastTz.assign(now);
        lastRead = clock;
    }
    const auto t = static_cast<time_t>(utc);
    struct tm local {};
    // When the time cannot be converted, local time falls back to UTC.
    if (!::localtime_r(&t, &local)) return 0;
    // Taken for the instant `utc`, so daylight saving at that moment counts.
    return local.tm_gmtoff;
}

}  // namespace eng
