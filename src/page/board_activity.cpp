/*
 * Turns merged activity into HTML, appended piece by piece to the caller's string.
 * AppendBusySections sets the order: the note on files left out, the charts by hour and weekday
 * through CellChart, then Calendar and Sessions; without activity it closes its section after the
 * note. Each chart is scaled to its own largest count, so bar lengths do not compare from one
 * chart to another. DoubtfulRows and AppendDoubtfulCell stand apart from that path and give the
 * doubtful connections for tables built elsewhere.
 */
#include "page/board_activity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "history/history.h"
#include "ingest/log_format.h"
#include "ingest/period.h"
#include "page/bar_chart.h"
#include "page/hours_text.h"
#include "page/html_text.h"
#include "text/counted_words.h"
#include "text/number_form.h"

namespace peld {

namespace {

// Both weekday lists are indexed by what WeekdayOf returns, Monday 0 to Sunday 6, so their order
// must not change.
constexpr const char* kWeekdayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr const char* kWeekdayHeads[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
// Paired with a.sessions by index in Sessions. A length added to kSessionLengths without a name
// here would leave a null pointer, which Sessions would then append as text.
constexpr const char* kSessionNames[kSessionLengths] = {"under 5 min", "5 to 15 min", "15 to 60 min", "1 to 3 h",
                                                        "3 h and longer"};
// The text bars of these charts, in characters.
constexpr int kBarWidth = 20;

std::string Count(std::uint64_t n) { return std::to_string(n); }

// One line of a CellChart. The label and title go into the page without escaping, so they must
// already be fit for HTML. The cell is borrowed: the activity it points into must outlive the row.
struct Row {
    std::string label;
    std::string title;  // the label's title, or empty
    const ActivityCell* cell;
};

// A chart of connects with their connect time beside, one row a cell.
void CellChart(std::string& out, const char* heading, const char* id, const std::vector<Row>& rows) {
    // The busiest row sets the scale, so the maximum has to be known before the first row is
    // written. With no connects at all it stays 0, and AppendBar then draws a bar of width 0
    // instead of dividing by it.
    std::uint64_t max = 0;
    for (const Row& r : rows) max = std::max(max, r.cell->connects);
    out += "<section>\n<h3 id=\"";
    out += id;
    out += "\">";
    out += heading;
    out +=
        "</h3>\n<table class=\"bars act\">\n<thead><tr><th scope=\"col\"></th><th scope=\"col\">Connects</th>"
        "<th scope=\"col\">Connect time</th><td></td></tr></thead>\n"
        "<tbody>\n";
    for (const Row& r : rows) {
        out += "<tr><th scope=\"row\"";
        if (!r.title.empty()) {
            out += " title=\"";
            out += r.title;
            out += '"';
        }
        out += ">";
        out += r.label;
        out += "</th><td class=\"v\">";
        out += Count(r.cell->connects);
        out += "</td><td class=\"v\">";
        out += HoursAndMinutes(static_cast<double>(r.cell->minutes));
        out += "</td><td class=\"b\">";
        // The bar follows the connects alone; the connect time is shown as text only.
        AppendBar(out, static_cast<double>(r.cell->connects), static_cast<double>(max), kBarWidth, "conn");
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    out += ScaleNote(CountedWords(static_cast<long>(max), "connect", "connects"));
    out += "</section>\n";
}

// A table a month: weeks as rows, Monday first; each day its date and its
// connects, shaded by them against the busiest day.
void Calendar(std::string& out, const Activity& a, const std::function<void()>& spill) {
    // One pass finds the range of months and the busiest day. The first and last entries visited
    // are taken as the ends of the range, so this relies on by_day running in date order.
    std::uint64_t max = 0;
    std::optional<Date> first, last;
    for (const auto& [day, cell] : a.by_day) {
        if (!first) first = day;
        last = day;
        max = std::max(max, cell.connects);
    }
    // Without a single placed day there is no range to draw, and the whole section is left out,
    // heading included.
    if (!first) return;
    out +=
        "<section>\n<h3 id=\"days\">The days</h3>\n<p>Each day its date and its connects, the busier the stronger its "
        "colour"
        " (the busiest: ";
    out += CountedWords(static_cast<long>(max), "connect", "connects");
    out += ").</p>\n<div class=\"cals\">\n";
    // Steps month by month through the range, both ends included, and draws months without any
    // connects too: November 2025 to February 2026 gives four tables. After month 12 the step goes
    // to month 1 and raises the year.
    for (int y = first->year, m = first->month; y < last->year || (y == last->year && m <= last->month);
         m == 12 ? (m = 1, ++y) : ++m) {
        const std::string month_name(kMonthNames[static_cast<std::size_t>(m - 1)]);
        out += "<table class=\"cal\">\n<caption>";
        out += month_name + " " + std::to_string(y);
        out += "</caption>\n<thead><tr>";
        for (const char* head : kWeekdayHeads) {
            out += "<th scope=\"col\">";
            out += head;
            out += "</th>";
        }
        out += "</tr></thead>\n<tbody>\n<tr>";
        // The empty cells before the 1st: a month that starts on a Thursday gets 3, so that the
        // 1st falls under its own weekday head.
        const int lead = WeekdayOf(y, m, 1);
        for (int i = 0; i < lead; ++i) out += "<td></td>";
        const int days = DaysInMonth(y, m);
        for (int d = 1; d <= days; ++d) {
            const int wd = (lead + d - 1) % 7;  // the weekday of the first, and one a day
            // A new row starts at each Monday except the 1st, whose row is already open; without
            // that test a month starting on a Monday would begin with an empty row. With 3 leading
            // cells the first break comes at d = 5, as (3 + 5 - 1) % 7 is 0.
            if (wd == 0 && d > 1) out += "</tr>\n<tr>";
            // A day without an entry differs from an entry with 0 connects: the first shows a
            // middle dot and no connect time, the second shows 0 with its time. Both get level 0.
            const ActivityCell* const cell = a.by_day.Find(Date{y, m, d});
            const std::uint64_t n = cell == nullptr ? 0 : cell->connects;
            // The shade in fifths of the busiest day, rounded up so that a single connect is still
            // coloured: against a maximum of 40, 1 to 8 connects give level 1, 9 give level 2 and
            // 40 give level 5. The result must stay one digit, as it is added to '0' to make the
            // class name.
            const int level =
                max > 0 && n > 0 ? std::clamp(static_cast<int>(std::ceil(5.0 * double(n) / double(max))), 1, 5) : 0;
            // Made in place: there are thousands of months' days.
            out += "<td class=\"c";
            out += static_cast<char>('0' + level);
            out += "\" title=\"";
            out += kWeekdayNames[wd];
            out += ' ';
            out += month_name;
            out += ' ';
            AppendInteger(out, d);
            out += ' ';
            AppendInteger(out, y);
            out += ": ";
            out += CountedWords(static_cast<long>(n), "connect", "connects");
            if (cell != nullptr) {
                out += ", ";
                AppendHoursAndMinutes(out, static_cast<double>(cell->minutes));
            }
            out += "\"><span class=\"d\">";
            AppendInteger(out, d);
            out += "</span> ";
            if (cell == nullptr)
                out += "&#183;";
            else
                AppendUnsigned(out, n);
            out += "</td>";
        }
        // Fills the last week up to Sunday: a month that ends on a Wednesday (2) gets 4 empty
        // cells, one that ends on a Sunday none.
        const int trail = 6 - WeekdayOf(y, m, days);
        for (int i = 0; i < trail; ++i) out += "<td></td>";
        out += "</tr>\n</tbody>\n</table>\n";
        // Called only once the month's table is closed. The test is needed because calling an
        // empty std::function throws.
        if (spill) spill();
    }
    out += "</div>\n</section>\n";
}

void Sessions(std::string& out, const Activity& a) {
    // Two figures from the same counts: the largest scales the bars, the sum is what the
    // percentages are taken of.
    std::uint64_t max = 0, all = 0;
    for (std::uint64_t n : a.sessions) {
        max = std::max(max, n);
        all += n;
    }
    out +=
        "<section class=\"half\">\n<h3 id=\"sessions\">How long sessions last</h3>\n<table class=\"bars "
        "act\">\n<tbody>\n";
    for (std::size_t i = 0; i < kSessionLengths; ++i) {
        out += "<tr><th scope=\"row\">";
        out += kSessionNames[i];
        out += "</th><td class=\"v\">";
        out += Count(a.sessions[i]);
        out += "</td><td class=\"v\">";
        // With no sessions the share cell stays empty, which also avoids dividing by zero. Shares
        // are rounded one by one and need not add up to 100: three equal counts show 33% each.
        if (all > 0) {
            char share[16];
            std::snprintf(share, sizeof share, "%.0f%%", 100.0 * double(a.sessions[i]) / double(all));
            out += share;
        }
        out += "</td><td class=\"b\">";
        AppendBar(out, static_cast<double>(a.sessions[i]), static_cast<double>(max), kBarWidth, "time");
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    out += ScaleNote(CountedWords(static_cast<long>(max), "session", "sessions"));
    // These connections are not added to the sum above, so the percentages leave them out.
    if (a.unended > 0)
        out += "<p>" + CountedWords(static_cast<long>(a.unended), "connection", "connections") +
               " never ended in the log (no session length).</p>\n";
    out += "</section>\n";
}

// Joins names as a sentence does: three become "a, b and c", two "a and b", and an empty list
// gives empty text. Each name is first made valid UTF-8 and then escaped, so the result goes into
// the page as it is.
std::string NamesText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += HtmlEscape(ValidUtf8(names[i]));
    }
    return text;
}

}  // namespace

int WeekdayOfDay(const std::string& day) {
    const std::optional<Date> d = ParseDay(day);
    return d ? WeekdayOf(d->year, d->month, d->day) : -1;
}

void AppendBusySections(std::string& out, const MergedActivity& activity, const std::function<void()>& spill) {
    out += "<section class=\"busy\">\n<h2>When the board is busy</h2>\n";
    if (!activity.without.empty()) {
        out += "<p class=\"note\">";
        // A file without a history, or with one written before activity
        // was kept, or made by hand: nothing says when its connections were.
        const bool one = activity.without.size() == 1;
        // The wording opened here fixes how the note must end: the form for no activity at all
        // opens a parenthesis, which the ")." after the names closes.
        out += activity.Any() ? (one ? "Left out of these views, as its history holds no activity: "
                                     : "Left out of these views, as their histories hold no activity: ")
                              : "Not shown: no report file's history holds the activity these views are drawn "
                                "from (";
        out += NamesText(activity.without);
        out += activity.Any() ? "." : ").";
        out += "</p>\n";
    }
    if (!activity.Any()) {
        out += "</section>\n";
        return;
    }
    const Activity& a = activity.activity;
    out +=
        "<p>The connects by the time of their BBS record, with the connect time they got.</p>\n"
        "<div class=\"charts\">\n";
    std::vector<Row> hours;
    // Made once, on the first call, and kept for later pages; each row copies its label from here.
    static const std::array<std::string, 24> kHourLabels = [] {
        std::array<std::string, 24> labels;
        char buf[16];
        for (int h = 0; h < 24; ++h) {
            std::snprintf(buf, sizeof buf, "%02d:00", h);
            labels[static_cast<std::size_t>(h)] = buf;
        }
        return labels;
    }();
    for (std::size_t h = 0; h < 24; ++h) {
        char title[32];
        std::snprintf(title, sizeof title, "%02zu:00 to %02zu:59", h, h);
        hours.push_back({kHourLabels[h], title, &a.by_hour[h]});
    }
    CellChart(out, "By hour of the day", "hours", hours);
    std::vector<Row> weekdays;
    // Relies on by_weekday starting with Monday, as the names do.
    for (std::size_t d = 0; d < 7; ++d) weekdays.push_back({kWeekdayNames[d], "", &a.by_weekday[d]});
    CellChart(out, "By weekday", "weekdays", weekdays);
    out += "</div>\n";
    // Named with their connect time, so that each view with them adds up to
    // the totals.
    const auto unplaced = [](const ActivityCell& c) {
        return CountedWords(static_cast<long>(c.connects), "connect", "connects") + " with " +
               HoursAndMinutes(static_cast<double>(c.minutes)) + " of connect time";
    };
    // The two groups are tested apart, since either can be empty while the other is not; the space
    // is added only between two sentences.
    if (a.unplaced.connects > 0 || a.unplaced_hour.connects > 0) {
        out += "<p>";
        if (a.unplaced.connects > 0)
            out += unplaced(a.unplaced) + " had no valid time stamp: in no weekday and no day.";
        if (a.unplaced.connects > 0 && a.unplaced_hour.connects > 0) out += " ";
        if (a.unplaced_hour.connects > 0) out += unplaced(a.unplaced_hour) + " had no hour of the day: in no hour.";
        out += "</p>\n";
    }
    Calendar(out, a, spill);
    Sessions(out, a);
    out += "</section>\n";
}

std::vector<std::pair<std::string, std::string>> DoubtfulRows(const MergedActivity& activity) {
    std::vector<std::pair<std::string, std::string>> rows;
    // Without activity there are no rows; with it both rows are given, even for a count of zero.
    if (!activity.Any()) return rows;
    const auto row = [&](const char* label, const ActivityCell& c) {
        std::string value = CountedWords(static_cast<long>(c.connects), "connection", "connections") + ", " +
                            HoursAndMinutes(static_cast<double>(c.minutes));
        // The share is optional: when ShareOfConnectTime gives none, the value ends after the
        // minutes. With a share of 2.5, 300 minutes read "5 h 00 min: 2.5% of the connect time".
        if (const std::optional<double> part = ShareOfConnectTime(activity, c.minutes)) {
            char share[32];
            std::snprintf(share, sizeof share, "%.1f%%", *part);
            value += ": " + std::string(share) + " of the connect time";
        }
        rows.emplace_back(label, value);
    };
    row("Across a restart", activity.activity.doubtful.across_restart);
    row("Over 24 hours", activity.activity.doubtful.over_a_day);
    return rows;
}

void AppendDoubtfulCell(std::string& out, const ActivityCell& cell, double connect_minutes) {
    out += "<td class=\"v\"";
    // The title needs a connection to speak of and a total above zero to divide by: 1230 minutes
    // of 12300 give 10.0%.
    if (cell.connects > 0 && connect_minutes > 0) {
        char share[64];
        std::snprintf(share, sizeof share, " title=\"%.1f%% of the period's connect time\"",
                      100.0 * double(cell.minutes) / connect_minutes);
        out += share;
    }
    out += ">";
    out += Count(cell.connects);
    if (cell.connects > 0) out += ", " + HoursAndMinutes(static_cast<double>(cell.minutes));
    out += "</td>";
}

}  // namespace peld
