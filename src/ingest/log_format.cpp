#include "ingest/log_format.h"

#include <array>

namespace peld {

namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string_view Field(std::string_view line, LogField f) { return line.substr(f.column - 1, f.width); }

// The index of a three-letter name, or -1. Every line of a log is looked at
// (periods), so the letters are compared directly.
template <std::size_t N>
int NameIndex(std::string_view field, const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (field[0] == names[i][0] && field[1] == names[i][1] && field[2] == names[i][2]) return static_cast<int>(i);
    return -1;
}

// Digits only; a leading blank is allowed where `blank_first` (the day).
std::optional<int> Number(std::string_view text, bool blank_first = false) {
    int value = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        char c = text[k];
        if (c == ' ' && blank_first && k == 0 && text.size() > 1) continue;
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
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
    if (NameIndex(Field(line, kWeekdayField), kWeekdays) < 0) return std::nullopt;
    LineTime t;
    t.month = NameIndex(Field(line, kMonthField), kMonthNames) + 1;
    auto day = Number(Field(line, kDayField), true);
    auto hour = Number(Field(line, kHourField));
    auto minute = Number(Field(line, kMinuteField));
    auto second = Number(Field(line, kSecondField));
    auto year = Number(Field(line, kYearField));
    if (t.month == 0 || !day || !hour || !minute || !second || !year) return std::nullopt;
    t.year = *year;
    t.day = *day;
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::optional<std::string_view> UsedStamp(std::string_view record) {
    if (record.size() < kShortLine || !StampOf(record)) return std::nullopt;
    return Field(record, kTimeStampField);
}

std::int64_t SecondsOf(const LineTime& time) {
    return DaysFromCivil(time.year, time.month, time.day) * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

}  // namespace peld
