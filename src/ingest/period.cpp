#include "ingest/period.h"

#include <algorithm>
#include <cstdio>

#include "ingest/callsign_word.h"
#include "ingest/pass1.h"
#include "ingest/station_table.h"

namespace peld {

namespace {

std::optional<int> Digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "YYYY-MM": the year and month, checked.
std::optional<Date> ParseYearMonth(std::string_view text) {
    if (text.size() != 7 || text[4] != '-') return std::nullopt;
    auto year = Digits(text.substr(0, 4));
    auto month = Digits(text.substr(5, 2));
    if (!year || !month || *month < 1 || *month > 12) return std::nullopt;
    return Date{*year, *month, 1};
}

std::string_view EventWord(std::string_view record) {
    return record.substr(kEventWordField.column - 1, kEventWordField.width);
}

// The open connections are looked through at almost every record, by word.
static_assert(kCallsignWidth <= kWordCallsign, "a normalised callsign is held whole in its word");

}  // namespace

std::optional<Period> ParseMonth(std::string_view text) {
    std::optional<Date> first = ParseYearMonth(text);
    if (!first) return std::nullopt;
    Date last = *first;
    last.day = DaysInMonth(last.year, last.month);
    return Period{first, last};
}

std::optional<Date> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[7] != '-') return std::nullopt;
    std::optional<Date> date = ParseYearMonth(text.substr(0, 7));
    auto day = Digits(text.substr(8, 2));
    if (!date || !day || *day < 1 || *day > DaysInMonth(date->year, date->month)) return std::nullopt;
    date->day = *day;
    return date;
}

std::string MonthText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", date.year % 10000, date.month % 100);
    return text;
}

std::string DayText(const Date& date) {
    return MonthText(date) + (date.day < 10 ? "-0" : "-") + std::to_string(date.day);
}

const std::vector<PeriodRule::Counted>& PeriodRule::Give(std::string_view record, const std::optional<LineTime>& own,
                                                         std::int64_t seconds) {
    times_.clear();
    const std::uint64_t number = ++records_;
    if (waiting_.empty()) {
        Judge(record, own, seconds, number);
        return times_;
    }
    waiting_.push_back(Waiting{std::string(record), own, seconds, number});
    // So many unstamped records after a jump keep it: a step, and the rule
    // holds no more than these in memory.
    if (!own && waiting_.size() <= kMostWaiting) return times_;
    // The stamp that tells what the jump was: back to within 24 hours of the
    // stamp before it, an outlier; else a step.
    std::vector<Waiting> told;
    told.swap(waiting_);
    const bool outlier = own && !ClockJumps(last_seconds_, seconds);
    const Waiting& jump = told.front();
    Take(jump.record, outlier ? std::nullopt : jump.own, jump.seconds, !outlier, jump.number, outlier);
    // The records after it are unstamped but this last one, which may jump
    // again from a new clock.
    for (std::size_t i = 1; i < told.size(); ++i) Judge(told[i].record, told[i].own, told[i].seconds, told[i].number);
    return times_;
}

const std::vector<PeriodRule::Counted>& PeriodRule::Finish() {
    times_.clear();
    if (waiting_.empty()) return times_;
    std::vector<Waiting> told;
    told.swap(waiting_);
    // No line came after: counted at its own stamp, as a step would be, but
    // the connections open stay open (their BYE may still come) and their
    // 24 hours go on by the stamps before it.
    last_ = told.front().own;
    last_seconds_ = told.front().seconds;
    times_.push_back(Counted{last_, false, true});
    for (std::size_t i = 1; i < told.size(); ++i)
        Take(told[i].record, told[i].own, told[i].seconds, false, told[i].number);
    return times_;
}

void PeriodRule::Judge(std::string_view record, const std::optional<LineTime>& own, std::int64_t seconds,
                       std::uint64_t number) {
    if (own && last_ && ClockJumps(last_seconds_, seconds)) {
        waiting_.push_back(Waiting{std::string(record), own, seconds, number});
        return;
    }
    Take(record, own, seconds, false, number);
}

void PeriodRule::Take(std::string_view record, const std::optional<LineTime>& stamp, std::int64_t seconds, bool step,
                      std::uint64_t number, bool outlier) {
    if (stamp) {
        last_ = stamp;
        last_seconds_ = seconds;
        if (step) {
            open_.clear();  // their 24 hours cannot be told across the step
            open_in_asked_ = 0;
        }
        if (step || !latest_ || latest_seconds_ < seconds) {
            const bool another_day = !latest_ || DateOf(*latest_) != DateOf(*stamp);
            latest_ = stamp;
            latest_seconds_ = seconds;
            // The connections the new day has ended (lost BYEs) go.
            if (another_day && std::erase_if(open_, [&](const Open& o) { return Ended(o); }) > 0) CountOpenInAsked();
        }
    }
    if (!last_) {
        times_.push_back(Counted{std::nullopt, outlier});
        return;
    }
    const LineTime now = *last_;
    times_.push_back(Counted{now, outlier});

    // Only a station's records (those pass 1 puts in a temp log) take part in
    // its connections, and only its BBS and BYE records change them: with no
    // connection open, only a BBS can matter.
    const std::string_view event = record.size() < kShortLine ? std::string_view() : EventWord(record);
    const bool connect = event == kConnectEvent, disconnect = event == kDisconnectEvent;
    if (open_.empty() && !connect) return;
    // Asked about one period: in it or not, whichever connection holds it.
    if (asked_ && !connect && !disconnect && open_in_asked_ == (Contains(*asked_, now) ? open_.size() : 0)) return;
    const Pass1Record use = ClassifyRecord(record);
    if (use.use != RecordUse::Station) return;
    callsign_.assign(use.callsign_field);
    NormaliseCallsign(callsign_);
    const std::uint64_t key = CallsignWord(callsign_);

    auto open = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.key == key; });
    const auto close = [&](std::vector<Open>::iterator o) {
        if (o->in_asked) --open_in_asked_;
        open_.erase(o);
    };
    if (open != open_.end() && Ended(*open)) {
        close(open);  // its BYE was lost: the connection ends here
        open = open_.end();
    }
    if (open != open_.end()) {
        // Inside the connection, a BBS again included, up to its BYE.
        times_.back().time = open->start;
        if (disconnect) close(open);
        return;
    }
    if (connect) {
        const bool in_asked = asked_ && Contains(*asked_, now);
        open_.push_back(Open{key, now, last_seconds_, number, in_asked});
        if (in_asked) ++open_in_asked_;
    }
}

std::string PeriodRule::Open::Station() const {
    std::string station(static_cast<std::size_t>(key >> 56), ' ');
    for (std::size_t i = 0; i < station.size(); ++i) station[i] = static_cast<char>((key >> (8 * i)) & 0xFF);
    return station;
}

void PeriodRule::CountOpenInAsked() {
    open_in_asked_ =
        static_cast<std::size_t>(std::count_if(open_.begin(), open_.end(), [](const Open& o) { return o.in_asked; }));
}

}  // namespace peld
