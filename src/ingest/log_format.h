// The layout of a log record, which the temp-log records keep: the fixed
// columns (counted from 1) that pass 1 and pass 2 read, the event words and
// message types they act on, and the limits of a log and a temp log.
//
//   Mon Dec 20 10:00:09 2026 BBS  Q1ABC ...
//   1        9  12 15        26   the callsign after the first blank in 27-40
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ingest/limits.h"

namespace peld {

// A field: `width` characters from `column`.
struct LogField {
    std::size_t column;
    std::size_t width;
};

// The whole time stamp, "Mon Dec 20 10:00:09 2026" (Www Mmm dd hh:mm:ss
// yyyy, the day with a leading blank or zero), and its fields.
inline constexpr LogField kTimeStampField{1, 24};
inline constexpr LogField kWeekdayField{1, 3};
inline constexpr LogField kMonthField{5, 3};
inline constexpr LogField kDayField{9, 2};
inline constexpr LogField kHourField{12, 2};
inline constexpr LogField kMinuteField{15, 2};
inline constexpr LogField kSecondField{18, 2};
inline constexpr LogField kYearField{21, 4};

// The month field's names, January first.
inline constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A line's time as its stamp gives it (the board's local time, as written).
struct LineTime {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend auto operator<=>(const LineTime&, const LineTime&) = default;
};

// The time of a line that begins with a whole, valid stamp: a weekday and a
// month by their English abbreviations, a day that the month has, 00:00:00 to
// 23:59:59, a four-digit year. None for anything else (a short line, line
// noise, a summary table's row).
std::optional<LineTime> StampOf(std::string_view line);

// The stamp's columns, as written, of a record that pass 1 uses (not a short
// line) and whose stamp StampOf reads: what a log's first and last time stamp
// are taken from. Nothing for any other record.
std::optional<std::string_view> UsedStamp(std::string_view record);

// The calendar of the stamps and of the periods given on the command line:
// the Gregorian one, leap years included. A month is 1 to 12.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// The day of the week of a date by the calendar, Monday 0 to Sunday 6 (a
// stamp's weekday name may be wrong).
int WeekdayOf(int year, int month, int day);

// Seconds from 1970-01-01 00:00:00 to the time, counted as if every day had
// 86400 seconds: for spans between stamps (24 hours), not for time zones.
std::int64_t SecondsOf(const LineTime& time);
// The time `seconds` after 1970-01-01 00:00:00, counted so: SecondsOf's inverse.
LineTime TimeOfSeconds(std::int64_t seconds);

// A connection lasts 24 hours at most: a lost BYE must not hold a station's
// records in one period for ever, and a longer one is worth a warning.
inline constexpr std::int64_t kLongestConnectionSeconds = 24 * 3600;

// The event word, columns 26 to 29.
inline constexpr LogField kEventWordField{26, 4};

// A record shorter than this is a short line, which pass 1 shows and skips.
inline constexpr std::size_t kShortLine = 40;

// The callsign starts after the first blank in columns 27 to 40 and is six
// characters wide (fewer where the record ends sooner).
inline constexpr std::size_t kCallsignSearchFirst = 27;
inline constexpr std::size_t kCallsignSearchLast = 40;
inline constexpr std::size_t kCallsignWidth = 6;

// A "MSGF" record with "REJ" in columns 33 to 35 is a rejected message, any
// other a forwarded one.
inline constexpr LogField kRejectField{33, 3};
inline constexpr std::string_view kRejectMark = "REJ";

// The message type of a message event: the two characters 8 columns after the
// first colon in columns 30 to 50.
inline constexpr std::size_t kColonSearchFirst = 30;
inline constexpr std::size_t kColonSearchLast = 50;
inline constexpr std::size_t kTypeAfterColon = 8;
inline constexpr std::size_t kTypeWidth = 2;

// The event words.
inline constexpr std::string_view kConnectEvent = "BBS ";      // a connection begins
inline constexpr std::string_view kDisconnectEvent = "BYE ";   // and ends
inline constexpr std::string_view kForwardEvent = "MSGF";      // a message forwarded or rejected
inline constexpr std::string_view kMessageInEvent = "MSGI";    // a message entered
inline constexpr std::string_view kMessageKillEvent = "MSGK";  // a message killed
inline constexpr std::string_view kRestartEvent = "Rest";      // dropped by pass 1
inline constexpr std::string_view kQuitEvent = "Quit";         // dropped by pass 1

// The message types.
inline constexpr std::string_view kTrafficType = "TN";
inline constexpr std::string_view kPersonalType = "PN";
inline constexpr std::string_view kBulletinType = "B$";
inline constexpr std::string_view kPersonalReadType = "PY";

// The limits of a pass 1 and a temp log (ingest/limits.h), each tested with
// the record just read counted: the record that passes the limit is not used.
constexpr bool PastLogRecordLimit(float records_counted) { return records_counted > kLogRecordLimit; }
constexpr bool PastTempLogLineLimit(float lines_counted) { return lines_counted > kTempLogLineLimit; }

// The record of a pass 1 that stops it: the first one past the limit.
inline constexpr long kLogRecordStop = 100001;
static_assert(PastLogRecordLimit(static_cast<float>(kLogRecordStop)) &&
              !PastLogRecordLimit(static_cast<float>(kLogRecordStop - 1)));

}  // namespace peld
