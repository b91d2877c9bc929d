#include "ingest/log_format.h"

#include <array>
#include <cstdint>

namespace peld {

namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string_view Field(std::string_view line, LogField f) { return line.substr(f.column - 1, f.width); }

// Every line of a log is looked at (periods), so a stamp is read in place,
// its names compared as numbers and its digits without a branch each.

// A three-letter name as one number.
constexpr std::uint32_t NameKey(char a, char b, char c) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 | static_cast<unsigned char>(c);
}

template <std::size_t N>
constexpr std::array<std::uint32_t, N> NameKeys(const std::array<std::string_view, N>& names) {
    std::array<std::uint32_t, N> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = NameKey(names[i][0], names[i][1], names[i][2]);
    return keys;
}

constexpr std::array<std::uint32_t, 7> kWeekdayKeys = NameKeys(kWeekdays);
constexpr std::array<std::uint32_t, 12> kMonthKeys = NameKeys(kMonthNames);

// The index of the three-letter name in `field` among `keys`, or -1.
template <std::size_t N>
int NameIndex(std::string_view line, LogField field, const std::array<std::uint32_t, N>& keys) {
    const char* p = line.data() + field.column - 1;
    const std::uint32_t key = NameKey(p[0], p[1], p[2]);
    for (std::size_t i = 0; i < N; ++i)
        if (keys[i] == key) return static_cast<int>(i);
    return -1;
}

// A digit's value, or a number so far below zero that a field holding it
// comes out below zero whatever its other digits are.
constexpr int kNotADigit = -100000;
[[gnu::always_inline]] inline int Digit(char c) {
    const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
    return digit <= 9 ? static_cast<int>(digit) : kNotADigit;
}

// The number in a field of two or four digits, or below zero when it holds
// anything else; the day may begin with a blank (`blank_first`).
[[gnu::always_inline]] inline int Number(std::string_view line, LogField f, bool blank_first = false) {
    static_assert(kDayField.width == 2 && kHourField.width == 2 && kMinuteField.width == 2 && kSecondField.width == 2 &&
                      kYearField.width == 4,
                  "the stamp's fields as read here");
    const char* p = line.data() + f.column - 1;
    if (f.width == 4) return Digit(p[0]) * 1000 + Digit(p[1]) * 100 + Digit(p[2]) * 10 + Digit(p[3]);
    return (blank_first && p[0] == ' ' ? 0 : Digit(p[0]) * 10) + Digit(p[1]);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

}  // namespace

std::optional<LineTime> StampOf(std::string_view line) {
    if (line.size() < kTimeStampField.width) return std::nullopt;
    // The separators: "Www Mmm dd hh:mm:ss yyyy".
    if (line[3] != ' ' || line[7] != ' ' || line[10] != ' ' || line[13] != ':' || line[16] != ':' || line[19] != ' ')
        return std::nullopt;
    if (NameIndex(line, kWeekdayField, kWeekdayKeys) < 0) return std::nullopt;
    LineTime t;
    t.month = NameIndex(line, kMonthField, kMonthKeys) + 1;
    t.day = Number(line, kDayField, true);
    t.hour = Number(line, kHourField);
    t.minute = Number(line, kMinuteField);
    t.second = Number(line, kSecondField);
    t.year = Number(line, kYearField);
    if (t.month == 0 || t.day < 0 || t.hour < 0 || t.minute < 0 || t.second < 0 || t.year < 0) return std::nullopt;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int WeekdayOf(int year, int month, int day) {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = DaysFromCivil(year, month, day);
    return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

std::optional<std::string_view> UsedStamp(std::string_view record) {
    if (record.size() < kShortLine || !StampOf(record)) return std::nullopt;
    return Field(record, kTimeStampField);
}

std::int64_t SecondsOf(const LineTime& time) {
    return DaysFromCivil(time.year, time.month, time.day) * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

LineTime TimeOfSeconds(std::int64_t seconds) {
    // The inverse of DaysFromCivil, by the same eras of 400 years.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LineTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

}  // namespace peld
