/*
 * Builds the complete HTML page of the merged reports as text, from figures that were worked out
 * before it is called. WriteStationPage makes the sections in page order, and they all append to
 * the one string held by PageOut. Sections that grow with the input hand that string on between
 * rows, and the rest goes out at the end. StationPage is the same run gathered into one string. A
 * station's number, its place in the merged table counted from 1, ties the tables to
 * StationPeriods, and a file's index ties the period names, labels and columns together, so
 * neither order may change on the way.
 */
#include "page/station_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "merge/held_numbers.h"
#include "merge/station_periods.h"
#include "page/bar_chart.h"
#include "page/board_activity.h"
#include "page/content_policy.h"
#include "page/hours_text.h"
#include "page/html_text.h"
#include "page/period_names.h"
#include "page/shown_number.h"
#include "page/trend.h"
#include "text/counted_words.h"

namespace peld {

namespace {

// The style sheet: light and dark colours from the reader's preference, the
// bars drawn in the theme's colours. Nothing in the page depends on it to be
// read in order.
constexpr const char* kStyle = R"(
:root{color-scheme:light dark;--fg:#1d1f21;--bg:#fbfbfa;--muted:#5b5f66;--line:#d3d6da;--stripe:#f0f2f4;--time:#2a66ad;--msgs:#a8501f;--conn:#3b7d3a}
@media (prefers-color-scheme:dark){:root{--fg:#e4e5e7;--bg:#15171a;--muted:#a3a8b0;--line:#3b4047;--stripe:#1e2125;--time:#74a9ec;--msgs:#ec9b6c;--conn:#86c585}}
body{margin:0 auto;max-width:64rem;padding:1rem 1.25rem 3rem;font:15px/1.45 system-ui,-apple-system,"Segoe UI",sans-serif;color:var(--fg);background:var(--bg)}
h1{font-size:1.55rem;margin:.3rem 0 .2rem}
h2{font-size:1.15rem;margin:1.8rem 0 .6rem;padding-bottom:.2rem;border-bottom:1px solid var(--line)}
p,li{color:var(--muted)}
.note{color:var(--fg);border-left:4px solid var(--msgs);padding:.3rem .7rem;background:var(--stripe)}
table{border-collapse:collapse}
th,td{padding:.18rem .55rem;text-align:left;vertical-align:middle}
td{font-variant-numeric:tabular-nums}
.totals th{font-weight:600;padding-left:0}
.charts{display:grid;grid-template-columns:repeat(auto-fit,minmax(22rem,1fr));gap:0 2rem}
.bars{width:100%}
.bars th{font-weight:500;white-space:nowrap;padding-left:0}
.bars td.v{text-align:right;white-space:nowrap}
.bars td.b{width:60%;padding-right:0}
.bars svg{display:block;width:100%;height:.95em}
.bars rect{fill:var(--time)}
.bars.msgs rect{fill:var(--msgs)}
.bars rect.conn{fill:var(--conn)}
.bars rect.time{fill:var(--time)}
.bars rect.msgs{fill:var(--msgs)}
.periods td.b{width:16%}
.periods thead th{font-weight:600;color:var(--muted)}
.data{width:100%}
.data td{text-align:right}
.data thead th{position:sticky;top:0;background:var(--bg);border-bottom:2px solid var(--line);text-align:right;white-space:nowrap}
.data thead th:nth-child(2),.data tbody th{text-align:left}
.data tbody tr:nth-child(even){background:var(--stripe)}
.data caption{text-align:left;color:var(--muted);padding-bottom:.4rem}
th button{font:inherit;color:inherit;background:none;border:0;padding:0;cursor:pointer}
th button:focus-visible{outline:2px solid var(--time);outline-offset:2px}
th[aria-sort=ascending] button::after{content:" \25B2";font-size:.7em}
th[aria-sort=descending] button::after{content:" \25BC";font-size:.7em}
footer{margin-top:2rem;font-size:.85rem;color:var(--muted)}
:root{--h1:rgba(42,102,173,.14);--h2:rgba(42,102,173,.32);--h3:rgba(42,102,173,.52);--h4:rgba(42,102,173,.74);--h5:rgba(42,102,173,.95)}
@media (prefers-color-scheme:dark){:root{--h1:rgba(116,169,236,.16);--h2:rgba(116,169,236,.32);--h3:rgba(116,169,236,.5);--h4:rgba(116,169,236,.7);--h5:rgba(116,169,236,.9)}}
.heat{border-collapse:separate;border-spacing:2px}
.heat th{font-weight:500;padding:.1rem .3rem}
.heat thead th{font-weight:600;color:var(--muted);text-align:center}
.heat td{text-align:center;min-width:2.3em;padding:.1rem .25rem;font-size:.85em;font-variant-numeric:tabular-nums}
.heat td.h0{color:var(--muted)}
.heat td.h1{background:var(--h1)}.heat td.h2{background:var(--h2)}.heat td.h3{background:var(--h3)}
.heat td.h4{background:var(--h4);color:#fff}.heat td.h5{background:var(--h5);color:#fff}
@media (prefers-color-scheme:dark){.heat td.h4,.heat td.h5{color:#10141a}}
.heat caption{text-align:left;color:var(--muted);padding:.6rem 0 .2rem}
.legend{padding-left:1.2rem}
.legend b{display:inline-block;min-width:4.5em;color:var(--fg)}
.tb{display:none}
.scale{font-size:.85rem;margin:.2rem 0 .8rem}
h3{font-size:1rem;margin:1rem 0 .4rem}
.act td.b{width:45%}
.cals{display:grid;grid-template-columns:repeat(auto-fill,minmax(13.5rem,1fr));gap:.6rem 1.2rem}
.cal{border-collapse:separate;border-spacing:2px;font-size:.8em}
.cal caption{text-align:left;font-weight:600;padding:.2rem 0}
.cal th{font-weight:500;color:var(--muted);text-align:center;padding:0}
.cal td{text-align:center;padding:.05rem .15rem;min-width:1.9em;font-variant-numeric:tabular-nums}
.cal td .d{display:block;font-size:.75em;color:var(--muted);line-height:1}
.cal td.c0{color:var(--muted)}
.cal td.c1{background:var(--h1)}.cal td.c2{background:var(--h2)}.cal td.c3{background:var(--h3)}
.cal td.c4{background:var(--h4);color:#fff}.cal td.c5{background:var(--h5);color:#fff}
.cal td.c4 .d,.cal td.c5 .d{color:inherit}
@media (prefers-color-scheme:dark){.cal td.c4,.cal td.c5{color:#10141a}}
.change{color:var(--muted);font-size:.85em;white-space:nowrap}
.counts td{text-align:right;padding:.18rem .8rem}
.counts thead th{font-weight:600;color:var(--muted);text-align:right}
.counts thead th:first-child{text-align:left}
.counts tbody th{font-weight:500;padding-left:0}
.half{max-width:31rem}
)";

// Sorting: a click on a column heading sorts the rows by that column (the
// callsign as text, the rest as numbers), a second click the other way; ties
// keep the station numbers' order. The rows are plain HTML without it.
constexpr const char* kScript = R"(
(function () {
  "use strict";
  var table = document.getElementById("stations");
  if (!table || !table.tHead || !table.tBodies.length) return;
  var body = table.tBodies[0];
  var heads = table.tHead.rows[0].cells;
  // The rows come sorted by the heading marked aria-sort (the connect time).
  var current = 0, ascending = true;
  for (var h = 0; h < heads.length; h++) {
    var order = heads[h].getAttribute("aria-sort");
    if (order) { current = h; ascending = order === "ascending"; }
  }
  function key(row, column) {
    var text = row.cells[column].textContent;
    return column === 1 ? text : parseFloat(text);
  }
  function sortBy(column) {
    ascending = column === current ? !ascending : column <= 1;
    current = column;
    var rows = Array.prototype.map.call(body.rows, function (row) {
      return { row: row, key: key(row, column), n: key(row, 0) };
    });
    rows.sort(function (a, b) {
      var d = a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
      return (ascending ? d : -d) || a.n - b.n;
    });
    rows.forEach(function (r) { body.appendChild(r.row); });
    for (var i = 0; i < heads.length; i++) {
      if (i === column) heads[i].setAttribute("aria-sort", ascending ? "ascending" : "descending");
      else heads[i].removeAttribute("aria-sort");
    }
  }
  Array.prototype.forEach.call(heads, function (th, column) {
    var button = document.createElement("button");
    button.type = "button";
    while (th.firstChild) button.appendChild(th.firstChild);
    button.addEventListener("click", function () { sortBy(column); });
    th.appendChild(button);
  });
  if (table.caption)
    table.caption.appendChild(document.createTextNode(
      " Click a column heading to sort by it, again for the other way; No. gives the report\u2019s order."));
})();
)";

// Indexed by counter, in the same order as kCounterNames and the cells of a row. The titles go
// into a title attribute without escaping, so they must hold no quote or markup character. A list
// shorter than kCounterCount would end in null pointers, which cannot be appended to a string.
constexpr const char* kColumnTitles[kCounterCount] = {"connects",
                                                      "rejected forwards",
                                                      "connect time, hours",
                                                      "connect time, minutes",
                                                      "messages entered, type TN",
                                                      "messages entered, type PN",
                                                      "messages entered, type B$",
                                                      "forwarded",
                                                      "killed, type PY",
                                                      "killed, type TN"};

// What each column counts, one line each, in the order of the columns.
constexpr const char* kColumnLegend[kCounterCount] = {"connects: the times the station connected to the board",
                                                      "rejected forwards: forwarded messages marked rejected (REJ)",
                                                      "connect time: the whole hours",
                                                      "connect time: the minutes beyond the whole hours",
                                                      "messages the station entered of type TN",
                                                      "messages the station entered of type PN",
                                                      "bulletins the station entered (messages of type B$)",
                                                      "messages forwarded and not rejected",
                                                      "messages killed of type PY",
                                                      "messages killed of type TN"};

std::string Num(float v) { return ExactNumber(v); }

// The bars' text in a text browser, in characters: the top charts', and
// the periods' (three bars share a row there).
constexpr int kTopBarWidth = 24;
constexpr int kPeriodBarWidth = 5;

// One station of a ranking. It points into the table it was made from, so that table must outlive
// it and its station list must not change meanwhile.
struct Ranked {
    const Station* station;
    int number;  // the station's number in the merged table
    double value;
};

// The stations with a positive value, largest first, table order among
// equals; at most `limit` of them.
std::vector<Ranked> Top(const StationTable& t, double (*value)(const Counters&), std::size_t limit) {
    // The number counts all stations, also those passed over, since StationPeriods is asked by the
    // place in the whole table. With values 0, 7 and 9 the result is number 3, then number 2.
    std::vector<Ranked> r;
    int number = 0;
    for (const Station& s : t.stations) {
        ++number;
        // The comparison is also false for a value that is not a number, so none reaches the sort,
        // which needs values that can be ordered.
        if (double v = value(s.counters); v > 0) r.push_back({&s, number, v});
    }
    std::stable_sort(r.begin(), r.end(), [](const Ranked& a, const Ranked& b) { return a.value > b.value; });
    // Cut only after sorting. Where equal values straddle the limit, the stations earlier in the
    // table stay.
    if (r.size() > limit) r.resize(limit);
    return r;
}

// The two functions must describe the same measure: `value` ranks the stations and sizes the bars,
// `text` is what the reader sees beside them. Title, note, class and unit are appended as they
// stand and so must be valid HTML already. A null note leaves its paragraph out, and the unit
// appears only in the scale line under the chart.
void TopChart(std::string& out, const StationTable& t, const char* title, const char* note, const char* cls,
              double (*value)(const Counters&), std::string (*text)(const Counters&), const char* unit = "") {
    std::vector<Ranked> top = Top(t, value, kTopStations);
    out += "<section>\n<h2>";
    out += title;
    out += "</h2>\n";
    if (note) {
        out += "<p>";
        out += note;
        out += "</p>\n";
    }
    // Past this return there is a first station, and its value is above 0, since Top keeps no
    // other. The bars and the scale line below rely on both.
    if (top.empty()) {
        out += "<p>None recorded.</p>\n</section>\n";
        return;
    }
    out += "<table class=\"bars ";
    out += cls;
    out += "\">\n<tbody>\n";
    for (const Ranked& r : top) {
        out += "<tr><th scope=\"row\">";
        out += HtmlCallsign(r.station->callsign);
        out += "</th><td class=\"v\">";
        out += text(r.station->counters);
        out += "</td><td class=\"b\">";
        // The first row holds the largest value, so it sets the scale for all the rows: with 300
        // at the top, a station with 150 is measured as half of it.
        AppendBar(out, r.value, top.front().value, kTopBarWidth);
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    out += ScaleNote(text(top.front().station->counters) + unit);
    out += "</section>\n";
}

void TotalsSection(std::string& out, const StationTable& t, const MergedActivity& activity) {
    const Counters& c = t.totals;
    // Neither label nor value is escaped here, so what is passed in must be fit for the page
    // already.
    auto row = [&](const char* label, const std::string& value) {
        out += "<tr><th scope=\"row\">";
        out += label;
        out += "</th><td>";
        out += value;
        out += "</td></tr>\n";
    };
    out += "<section>\n<h2>Totals</h2>\n<table class=\"totals\">\n<tbody>\n";
    row("Stations", std::to_string(t.stations.size()));
    row("Connects", Num(c[kConn]));
    row("Connect time", DurationText(c) + " (" + ConnectMinutesText(c) + " minutes)");
    // Without connects there is no average, and the row is left out rather than dividing by zero.
    // For example, 12 hours and 30 minutes are 750 minutes; over 10 connects that is 75 minutes,
    // shown as "1 h 15 min".
    if (c[kConn] > 0) row("Average session", HoursAndMinutes(ConnectMinutes(c) / c[kConn]));
    for (const auto& [label, value] : DoubtfulRows(activity)) row(label.c_str(), value);
    row("Messages entered",
        MessagesText(c) + " (ST " + Num(c[kSt]) + ", SP " + Num(c[kSp]) + ", SB " + Num(c[kSb]) + ")");
    row("Forwarded", Num(c[kFwd]) + " (rejected: " + Num(c[kRejs]) + ")");
    row("Killed", "KILLED " + Num(c[kKilled]) + ", KT " + Num(c[kKt]));
    out += "</tbody>\n</table>\n";
    if (activity.Any())
        out +=
            "<p>Across a restart: connections with a restart of the board (a Rest record) between their BBS and "
            "BYE records; over 24 hours: connections that lasted longer. Both are counted all the same, and their "
            "connect time is doubtful.</p>\n";
    out += "</section>\n";
}

// The page as it is made: what grows with the files and the stations (the
// files, the periods, the heat map, the station table) goes on to `write` a
// piece at a time, so that no more than a piece of it is held.
struct PageOut {
    // A threshold and not a limit: the length is looked at only where Spill is called, so a piece
    // is at least this long and can be longer by whatever was appended since the last call.
    static constexpr std::size_t kPiece = 64 * 1024;
    // A reference to the caller's writer, which must stay alive as long as this object does.
    const PageWriter& write;
    std::string text;
    // The writer must use or copy the text before it returns, because the string is emptied right
    // after. The string object itself stays the same, so the references to it that the sections
    // hold remain good.
    void Spill() {
        if (text.size() < kPiece) return;
        write(text);
        text.clear();
    }
};

// A period by name in full; the file's name where its history gives no days.
std::string FileLabel(const PageFile& f, const PeriodNames& names, std::size_t file) {
    // The result is HTML, ready to be put in a cell. The dates are escaped before the line break
    // tag is joined to them, as the tag would otherwise show as text: "Oct 12–31 2026 (partial)"
    // becomes the dates, a break and "(partial)".
    std::optional<std::string> full = names.Full(file);
    // Without days the dates of the history's logs serve, and without those the file's name. Both
    // can hold bytes from a file, so they are made valid UTF-8 first, which HtmlEscape requires.
    if (!full) return HtmlEscape(ValidUtf8(f.period.empty() ? f.name : f.period));
    // "(partial)" under the dates, so that the column stays narrow.
    if (const std::size_t at = full->find(" (partial)"); at != std::string::npos)
        return HtmlEscape(full->substr(0, at)) + "<br>(partial)";
    return HtmlEscape(*full);
}

// What the totals per period show of each period, a value and a bar each.
struct PeriodMeasure {
    // The number behind a cell: it sizes the bar and gives the change, while append_text writes
    // what is read beside it. The two must speak of the same measure.
    double (*value)(const Counters&);
    void (*append_text)(std::string& out, const Counters&);
    const char* cls;  // the bar's colour
};
double Connects(const Counters& c) { return c[kConn]; }
void AppendConnects(std::string& out, const Counters& c) { AppendShownNumber(out, c[kConn]); }
// Hours and minutes are passed on as the two counters they are, so the text shows both exactly,
// not a sum of them.
void AppendTime(std::string& out, const Counters& c) { AppendDuration(out, c[kHrs], c[kMns]); }
void AppendMessages(std::string& out, const Counters& c) { out += MessagesText(c); }
// The order is fixed in two other places: the column heads of PeriodChart, and its closing line,
// which picks the longest bars by index 0, 1 and 2. A measure added or moved here must be matched
// there.
constexpr PeriodMeasure kPeriodMeasures[] = {
    {Connects, AppendConnects, "conn"}, {ConnectMinutes, AppendTime, "time"}, {Messages, AppendMessages, "msgs"}};

// Each period's totals with their change against the period before, each
// with a bar against the largest.
void PeriodChart(PageOut& page, const std::vector<PageFile>& files, const std::vector<std::string>& labels) {
    std::string& out = page.text;
    // Of each measure, the file with the most: its bar is the whole width.
    const PageFile* longest[std::size(kPeriodMeasures)] = {};
    // Among equal files the first is kept. With no files at all the pointers would stay null and
    // the closing line would dereference them, so the list must not be empty; the caller makes
    // this chart only for two files or more. When all values are 0 the first file is still chosen,
    // and the bars get 0 as their largest value.
    for (std::size_t m = 0; m < std::size(kPeriodMeasures); ++m)
        for (const PageFile& f : files)
            if (!longest[m] || kPeriodMeasures[m].value(f.totals) > kPeriodMeasures[m].value(longest[m]->totals))
                longest[m] = &f;
    // Each measure spans three columns, its value, its change and its bar, so a row has the
    // period's name and nine cells.
    out +=
        "<section>\n<h2>Totals per period</h2>\n<p>Each with its change against the period before.</p>\n"
        "<table class=\"bars periods\">\n"
        "<thead><tr><th scope=\"col\">Period</th><th scope=\"colgroup\" colspan=\"3\">Connects</th>"
        "<th scope=\"colgroup\" colspan=\"3\">Connect time</th><th scope=\"colgroup\" colspan=\"3\">Messages</th>"
        "</tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out += "<tr><th scope=\"row\">";
        out += labels[i];
        out += "</th>";
        for (std::size_t m = 0; m < std::size(kPeriodMeasures); ++m) {
            const PeriodMeasure& measure = kPeriodMeasures[m];
            const double value = measure.value(files[i].totals);
            out += "<td class=\"v\">";
            measure.append_text(out, files[i].totals);
            out += "</td><td class=\"change\">";
            // The first period has nothing to be compared with, but its cell is still written so
            // that the columns line up. The period before is the file before in the given order;
            // nothing here sorts by date.
            if (i > 0) out += ChangeText(value, measure.value(files[i - 1].totals));
            out += "</td><td class=\"b\">";
            AppendBar(out, value, measure.value(longest[m]->totals), kPeriodBarWidth, measure.cls);
            out += "</td>";
        }
        out += "</tr>\n";
        // Called between whole rows, where nothing still needs the text already appended.
        page.Spill();
    }
    out += "</tbody>\n</table>\n<p class=\"scale\">Longest bars: ";
    // The three values can come from three different files, as each measure has its own largest.
    out += Num(longest[0]->totals[kConn]) + " connects, " + DurationText(longest[1]->totals) + ", " +
           MessagesText(longest[2]->totals) + " messages.</p>\n</section>\n";
}

// The stations of each period: how many, how many new (in no period before
// it), how many seen before; and how long a session lasted on average.
void StationsPerPeriod(PageOut& page, const std::vector<PageFile>& files, const std::vector<std::string>& labels,
                       const StationPeriods& periods, std::size_t stations) {
    std::string& out = page.text;
    // One entry for each period, in the order of the files; `stations` is the number of stations
    // in the merged table.
    const std::vector<PeriodStations> counts = NewAndReturning(periods, stations);
    out +=
        "<section>\n<h2>Stations per period</h2>\n<p>New: seen in no period before it among these files; "
        "returning: seen in one before it too. The average session: its connect time by its connects.";
    // The doubtful connections of each period, as beside the totals, where
    // some file's history says them.
    const bool doubtful = std::any_of(files.begin(), files.end(), [](const PageFile& f) { return f.doubtful; });
    // Decided once over all the files, so that the explanation, the two extra heads and the two
    // extra cells in each row appear together or not at all.
    if (doubtful)
        out +=
            " Across a restart and over 24 hours: the period's doubtful connections and their connect time, "
            "as beside the totals (nothing said where its history holds no activity).";
    out +=
        "</p>\n"
        "<table class=\"counts\">\n<thead><tr><th scope=\"col\">Period</th><th scope=\"col\">Stations</th>"
        "<th scope=\"col\">New</th><th scope=\"col\">Returning</th><th scope=\"col\">Average session</th>";
    if (doubtful) out += "<th scope=\"col\">Across a restart</th><th scope=\"col\">Over 24 hours</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A file beyond the end of the counts is shown with zero stations instead of reading past
        // the vector.
        const PeriodStations p = i < counts.size() ? counts[i] : PeriodStations{};
        out += "<tr><th scope=\"row\">";
        out += labels[i];
        out += "</th><td class=\"v\">";
        out += std::to_string(p.seen);
        out += "</td><td class=\"v\">";
        out += std::to_string(p.fresh);
        out += "</td><td class=\"v\">";
        out += std::to_string(p.returning);
        out += "</td><td class=\"v\">";
        // The cell stays empty for a period without connects, where the division would have no
        // meaning.
        if (files[i].totals[kConn] > 0)
            out += HoursAndMinutes(ConnectMinutes(files[i].totals) / files[i].totals[kConn]);
        out += "</td>";
        if (doubtful) {
            const std::optional<DoubtfulConnections>& d = files[i].doubtful;
            if (d) {
                AppendDoubtfulCell(out, d->across_restart, ConnectMinutes(files[i].totals));
                AppendDoubtfulCell(out, d->over_a_day, ConnectMinutes(files[i].totals));
            } else {
                // Two empty cells keep the row as wide as its head. They say that nothing is known
                // for this period, which is not the same as a count of 0.
                out += "<td></td><td></td>";
            }
        }
        out += "</tr>\n";
        page.Spill();
    }
    out += "</tbody>\n</table>\n</section>\n";
}

// A station's connect time in one period, in minutes (ConnectMinutes).
double MinutesOf(const PeriodTime& p) {
    // The two values go through an otherwise zero Counters, so that the formula stays in
    // ConnectMinutes alone: 4 hours and 50.8 minutes give 290.8.
    Counters c{};
    c[kHrs] = p.hours;
    c[kMns] = p.minutes;
    return ConnectMinutes(c);
}

// Connect time by station and period: the stations with the most connect
// time, a row each, a column per report file. Each cell says its value in
// text (hours), and exactly in its label, so that a screen reader and a text
// browser read what the colours show.
void HeatMap(PageOut& page, const StationTable& t, const StationPeriods& periods, std::size_t files,
             const PeriodNames& names) {
    std::string& out = page.text;
    // Must be the same ranking as in HeatStations, with the same measure and limit. The page
    // command keeps the times of those stations only, so a station chosen just here could show
    // dashes for periods in which it was connected.
    std::vector<Ranked> top = Top(t, ConnectMinutes, kHeatStations);
    if (top.empty()) return;
    // The largest single cell of the whole map, not of a row or of one table. A colour therefore
    // means the same share in every table when the periods are split over several.
    double max = 0;
    for (const Ranked& r : top)
        for (const PeriodTime& p : periods.Times(r.number)) max = std::max(max, MinutesOf(p));
    // Each row's head, made once for all its tables; a cell's exact time is
    // made once for its title and its label.
    std::vector<std::string> heads;
    for (const Ranked& r : top) heads.push_back("<tr><th scope=\"row\">" + HtmlCallsign(r.station->callsign) + "</th>");
    std::string exact;
    out += "<section>\n<h2>Connect time by period</h2>\n<p>The ";
    out += std::to_string(top.size());
    out += top.size() == 1 ? " station" : " stations";
    out +=
        " with the most connect time: the whole hours in each period (&lt;1&#160;h: less than half an "
        "hour), the exact time in each cell's label; a dash where the station was not seen.</p>\n";
    // Twelve periods a table, so that a table stays within 80 columns of a
    // text browser however many files there are; eight where a cell reaches
    // a hundred hours, whose text is wider.
    const std::size_t per_table = max >= 99.5 * 60 ? kHeatPeriodsPerTable * 2 / 3 : kHeatPeriodsPerTable;
    // With 20 files and twelve a table, the first table takes indexes 0 to 11 and the second 12 to
    // 19, captioned by the names of its two ends or as "Periods 13 to 20". The narrower split
    // begins at 99.5 hours, 5970 minutes, because that is where the rounded text becomes "100 h".
    for (std::size_t first = 0; first < files; first += per_table) {
        const std::size_t last = std::min(files, first + per_table);
        out += "<table class=\"heat\">\n";
        if (files > per_table) {
            // By name where both ends have one, else by number.
            const std::optional<std::string> from = names.Full(first), to = names.Full(last - 1);
            out += "<caption>";
            out += from && to ? HtmlEscape(*from) + " to " + HtmlEscape(*to)
                              : "Periods " + std::to_string(first + 1) + " to " + std::to_string(last);
            out += "</caption>\n";
        }
        out += "<thead><tr><th scope=\"col\">";
        out += kCallsignName;
        out += "</th>";
        for (std::size_t f = first; f < last; ++f) {
            out += "<th scope=\"col\"";
            // The head itself is short, a month or a number, so the full name goes into its title
            // where the file has one.
            if (std::optional<std::string> full = names.Full(f)) {
                out += " title=\"";
                out += HtmlEscape(*full);
                out += '"';
            }
            out += ">";
            out += names.HeadTop(f);
            if (std::string bottom = names.HeadBottom(f); !bottom.empty()) {
                out += "<br>";
                out += bottom;
            }
            out += "</th>";
        }
        out += "</tr></thead>\n<tbody>\n";
        for (std::size_t k = 0; k < top.size(); ++k) {
            out += heads[k];
            const std::vector<PeriodTime>& times = periods.Times(top[k].number);
            // Finds the station's first time that belongs to this table. The search and the walk
            // below need the times in ascending order of file. With times for files 0, 2 and 13
            // and a table that starts at 12, it begins at the entry for 13.
            auto at = std::lower_bound(times.begin(), times.end(), first,
                                       [](const PeriodTime& p, std::size_t f) { return p.file < f; });
            for (std::size_t f = first; f < last; ++f) {
                // The entry waits until its own column comes: in that example column 12 gets a
                // dash and column 13 takes the entry. Every column writes exactly one cell either
                // way.
                if (at == times.end() || at->file != f) {
                    out += "<td class=\"h0\" aria-label=\"not seen\">-</td>";
                    continue;
                }
                // Takes the entry and moves on to the next, which the following column is compared
                // with.
                const PeriodTime& p = *at++;
                const double minutes = MinutesOf(p);
                // Five steps of the largest cell, rounded up, so that a little time still gets a
                // colour: with a largest of 1000 minutes, 290 give 1.45 and so level 2. A station
                // that was seen but has 0 minutes gets level 0, the look of a dash, though its
                // cell has text. The clamp keeps the result within the classes h1 to h5 of the
                // style sheet.
                const int level =
                    max > 0 && minutes > 0 ? std::clamp(static_cast<int>(std::ceil(5.0 * minutes / max)), 1, 5) : 0;
                exact.clear();
                AppendDuration(exact, p.hours, p.minutes);
                out += "<td class=\"h";
                // One digit is enough, as the level lies between 0 and 5.
                out += static_cast<char>('0' + level);
                out += "\" title=\"";
                out += exact;
                out += "\" aria-label=\"";
                out += exact;
                out += "\">";
                // The visible text is rounded while title and label are exact: 290.8 minutes are
                // 4.85 hours, so the cell reads "5 h" and its label "4 h 50.8 min".
                AppendRoundHours(out, minutes);
                out += "</td>";
            }
            out += "</tr>\n";
            // A spill after each station's row, so a wide table of many stations is not gathered
            // whole.
            page.Spill();
        }
        out += "</tbody>\n</table>\n";
    }
    // The heads that are numbers, named.
    std::string keys;
    // Gathered over all files after the last table, so that one list serves them all. Months and
    // files without days give an empty key and are passed over; if nothing remains, the heading
    // sentence is left out with the list.
    for (std::size_t f = 0; f < files; ++f)
        if (std::string key = names.Key(f); !key.empty()) keys += "<li>" + HtmlEscape(ValidUtf8(key)) + "</li>\n";
    if (!keys.empty())
        out += "<p>The periods numbered above (as the list of report files at the top):</p>\n<ul>\n" + keys + "</ul>\n";
    out += "</section>\n";
}

// The flag must agree with the station table, which has a SEEN column under the same condition;
// otherwise the legend explains a column that is not there, or leaves one out.
void Legend(std::string& out, bool with_periods) {
    out += "<section>\n<h2>What the columns count</h2>\n<ul class=\"legend\">\n";
    for (int k = 0; k < kCounterCount; ++k) {
        out += "<li><b>";
        out += HtmlEscape(kCounterNames[static_cast<std::size_t>(k)]);
        out += "</b> ";
        out += HtmlEscape(kColumnLegend[k]);
        out += "</li>\n";
    }
    out += "<li><b>MINUTES</b> connect time in minutes: 60 &#215; HRS + MNS</li>\n";
    if (with_periods)
        out +=
            "<li><b>SEEN</b> the first and last period it was seen in (Feb&#8211;Dec: from February to December; "
            "a number is the report file's place in the list at the top)</li>\n";
    out += "</ul>\n</section>\n";
}

// One cell per counter in array order, then the minutes, which is the order of the column heads.
// The script finds a value by its cell's position and reads it with parseFloat, so each cell must
// begin with its number.
void CountersCells(std::string& out, const Counters& c) {
    for (float v : c) {
        out += "<td>";
        out += Num(v);
        out += "</td>";
    }
    out += "<td>";
    out += ConnectMinutesText(c);
    out += "</td>";
}

// Every station, the most connect time first (the report's order among
// equals); the script sorts by any other column, No. back to the report's.
void StationTableSection(PageOut& page, const StationTable& t, const StationPeriods* periods,
                         const PeriodNames& names) {
    std::string& out = page.text;
    out +=
        "<section>\n<h2>All stations</h2>\n<table id=\"stations\" class=\"data\">\n"
        "<caption>Every station, the most connect time first, with the connect time also in minutes "
        "(60 &#215; HRS + MNS)";
    if (periods) out += " and the first and last period it was seen in";
    out +=
        ". No. is its place in the report.</caption>\n<thead><tr><th scope=\"col\" title=\"station number\">No.</th>"
        "<th scope=\"col\" title=\"callsign\">";
    out += kCallsignName;
    out += "</th>";
    for (int k = 0; k < kCounterCount; ++k) {
        out += "<th scope=\"col\" title=\"";
        out += kColumnTitles[k];
        out += "\">";
        out += HtmlEscape(kCounterNames[static_cast<std::size_t>(k)]);
        out += "</th>";
    }
    // The mark tells the script how the rows stand when the page opens, so it must agree with the
    // sort below. Because of it, the first click on this heading turns the order to ascending.
    out += "<th scope=\"col\" title=\"connect time in minutes\" aria-sort=\"descending\">MINUTES</th>";
    if (periods) out += "<th scope=\"col\" title=\"the first and last period it was seen in\">SEEN</th>";
    out += "</tr></thead>\n<tbody>\n";
    // The indexes are sorted, not the stations: the table is const, and a station's index plus 1
    // is both its No. and the number StationPeriods knows it by.
    std::vector<int> order(t.stations.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Stable, so that stations with equal time keep the report's order. The script breaks ties by
    // No. and so arrives at the same order when it sorts this column again.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ConnectMinutes(t.stations[static_cast<std::size_t>(a)].counters) >
               ConnectMinutes(t.stations[static_cast<std::size_t>(b)].counters);
    });
    for (int i : order) {
        const Station& s = t.stations[static_cast<std::size_t>(i)];
        out += "<tr><td>";
        out += std::to_string(i + 1);
        out += "</td><th scope=\"row\">";
        out += HtmlCallsign(s.callsign);
        out += "</th>";
        CountersCells(out, s.counters);
        // The cell is written even when no span is found, so that every row has as many cells as
        // the head and the script's column index always meets one.
        if (periods) {
            out += "<td>";
            // Asked by station number, from 1, whereas `i` counts from 0. The span that comes back
            // holds file indexes, which PeriodNames counts from 0 itself.
            if (const std::optional<StationPeriods::Span> seen = periods->Seen(i + 1)) {
                out += HtmlEscape(names.Seen(seen->first, seen->last));
            }
            out += "</td>";
        }
        out += "</tr>\n";
        page.Spill();
    }
    // No totals row: the totals are the section at the top, and their wider
    // numbers would widen every column past 80 in a text browser.
    out += "</tbody>\n</table>\n</section>\n";
}

// The ordered list numbers its items from 1 in the order of the files. The heat map's heads and
// the SEEN column use those same numbers for a period that is no whole month, so the list may not
// be sorted or shortened.
void FilesList(PageOut& page, const std::vector<PageFile>& files) {
    std::string& out = page.text;
    out += "<ol>\n";
    for (const PageFile& f : files) {
        out += "<li>";
        out += HtmlEscape(ValidUtf8(f.name));
        if (f.days) {
            // By name, and where a partial period was counted from.
            PeriodDays whole = *f.days;
            // Clearing the stamp in a copy makes PeriodName leave out its own "(partial)", as the
            // longer note with the stamp follows below.
            whole.partial_from.clear();
            out += ": ";
            out += HtmlEscape(PeriodName(whole));
            if (!f.days->partial_from.empty()) {
                out += " (partial, from ";
                out += HtmlEscape(ValidUtf8(f.days->partial_from));
                out += ")";
            }
        } else if (!f.period.empty()) {
            out += ": ";
            out += HtmlEscape(ValidUtf8(f.period));
        }
        // Ends as "(12 stations; history: 3 logs)", or as "(12 stations)" when there are no words
        // about the history.
        out += " (";
        out += CountedWords(f.stations, "station", "stations");
        if (!f.history.empty()) {
            out += "; ";
            out += HtmlEscape(f.history);
        }
        out += ")</li>\n";
        page.Spill();
    }
    out += "</ol>\n";
}

}  // namespace

// Gives the numbers of the stations the heat map will show, most connect time first, before the
// page is made. The table passed in must have its minutes folded and its numbers held as in a
// report file, as the page command does first; otherwise small differences could rank stations
// differently from the finished merged table.
std::vector<int> HeatStations(const StationTable& merged) {
    std::vector<int> numbers;
    for (const Ranked& r : Top(merged, ConnectMinutes, kHeatStations)) numbers.push_back(r.number);
    return numbers;
}

// AppendDuration in the form TopChart needs, a function from the counters to their text.
std::string DurationText(const Counters& c) {
    std::string text;
    AppendDuration(text, c[kHrs], c[kMns]);
    return text;
}

// The writer is called with consecutive pieces and returns nothing, so a failed write is for the
// writer to remember: WritePage keeps the first error and ignores the pieces after it, while the
// page is still made to its end.
void WriteStationPage(const PageContent& content, const PageWriter& write) {
    const std::string title = HtmlEscape(ValidUtf8(content.title));
    const std::size_t n = content.files.size();
    // One file has no periods to compare, whatever was passed in. This pointer decides on the
    // stations per period, the heat map and the SEEN column, while the chart of totals per period
    // depends on the number of files alone.
    const StationPeriods* periods = n > 1 ? content.periods : nullptr;
    PageOut page{write, {}};
    std::string& out = page.text;
    // Twice the threshold, so that the row that carries the text past it usually fits without the
    // string growing.
    out.reserve(2 * PageOut::kPiece);
    out +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"";
    // The policy is made from the same two constants that are written between the style and script
    // tags below. Text added inside those tags at only one of the places would no longer agree
    // with it.
    out += ContentPolicy(kStyle, kScript);
    out +=
        "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"color-scheme\" content=\"light dark\">\n<meta name=\"generator\" content=\"peld ";
    out += PELD_VERSION;
    out += "\">\n<title>";
    out += title;
    out += "</title>\n<style>";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<header>\n<h1>";
    out += title;
    out += "</h1>\n<p>";
    out += n == 1 ? "From one report file:" : "From " + std::to_string(n) + " report files, merged in this order:";
    out += "</p>\n";
    FilesList(page, content.files);
    for (const std::string& note : content.notes) {
        out += "<p class=\"note\">Note: ";
        out += HtmlEscape(ValidUtf8(note));
        out += "</p>\n";
    }
    out += "</header>\n<main>\n";
    // The totals and the two top charts are limited in length, so they take the string alone, and
    // one spill after them is enough.
    TotalsSection(out, content.merged, content.activity);
    out += "<div class=\"charts\">\n";
    TopChart(out, content.merged, "Top stations by connect time", "Hours and minutes connected.", "time",
             ConnectMinutes, DurationText);
    TopChart(out, content.merged, "Top stations by messages", "Messages entered: ST + SP + SB.", "msgs", Messages,
             MessagesText, " messages");
    out += "</div>\n";
    page.Spill();
    // The busy sections get the string and a callback in place of PageOut, so they can pass on
    // what they have made without knowing the writer.
    AppendBusySections(out, content.activity, [&] { page.Spill(); });
    std::vector<std::optional<PeriodDays>> days;
    // Files without days are added too, as empty entries. Left out, they would shift the index of
    // every file after them.
    for (const PageFile& f : content.files) days.push_back(f.days);
    const PeriodNames names(std::move(days));
    // Each period's label, made once for the two tables that show it.
    std::vector<std::string> labels;
    if (n > 1) {
        labels.reserve(n);
        for (std::size_t i = 0; i < n; ++i) labels.push_back(FileLabel(content.files[i], names, i));
        PeriodChart(page, content.files, labels);
    }
    // Uses the labels filled just above: a non-null `periods` means more than one file, so there
    // is one label for each.
    if (periods) StationsPerPeriod(page, content.files, labels, *periods, content.merged.stations.size());
    // The labels have served both tables, and their strings are dropped before the larger sections
    // are made.
    labels = {};
    if (periods) HeatMap(page, content.merged, *periods, n, names);
    Legend(out, periods != nullptr);
    StationTableSection(page, content.merged, periods, names);
    out += "</main>\n<footer>\n<p>Made";
    if (!content.made.empty()) {
        out += " on ";
        out += HtmlEscape(ValidUtf8(content.made));
    }
    out += " by peld ";
    out += PELD_VERSION;
    out += ". This page loads nothing: it is complete in itself.</p>\n</footer>\n<script>";
    out += kScript;
    out += "</script>\n</body>\n</html>\n";
    // Passes on whatever is left, however short. Without it the end of the page would be lost, and
    // a small page altogether.
    write(out);
}

// Holds the whole page in memory, unlike the piecewise form. The page command uses it where the
// output is a device or a pipe, which gets the page in one go.
std::string StationPage(const PageContent& content) {
    std::string page;
    WriteStationPage(content, [&](std::string_view piece) { page += piece; });
    return page;
}

}  // namespace peld
