#include "page/station_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "export/number_text.h"
#include "page/content_policy.h"
#include "page/html_text.h"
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
.data thead th:nth-child(2),.data tbody th,.data tfoot th{text-align:left}
.data tbody tr:nth-child(even){background:var(--stripe)}
.data tfoot{border-top:2px solid var(--line);font-weight:600}
.data caption{text-align:left;color:var(--muted);padding-bottom:.4rem}
th button{font:inherit;color:inherit;background:none;border:0;padding:0;cursor:pointer}
th button:focus-visible{outline:2px solid var(--time);outline-offset:2px}
th[aria-sort=ascending] button::after{content:" \25B2";font-size:.7em}
th[aria-sort=descending] button::after{content:" \25BC";font-size:.7em}
footer{margin-top:2rem;font-size:.85rem;color:var(--muted)}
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
  var current = 0, ascending = true;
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
  heads[0].setAttribute("aria-sort", "ascending");
  if (table.caption) table.caption.appendChild(document.createTextNode(" Click a column heading to sort by it."));
})();
)";

constexpr const char* kColumnTitles[kCounterCount] = {
    "connects", "rejected forwards", "connect time, hours", "connect time, minutes",
    "messages entered, type TN", "messages entered, type PN", "messages entered, type B$",
    "forwarded", "killed, type PY", "killed, type TN"};

std::string Num(double v) { return ExactNumber(v); }
std::string Num(float v) { return ExactNumber(v); }

// A bar of `value` against `max` as a percentage of the cell's width, in a
// tiny SVG of its own, so that each row of a chart is a table row whose
// label and value a text browser shows.
void Bar(std::string& out, double value, double max, const char* cls = nullptr) {
    double width = (max > 0 && value > 0) ? 100.0 * value / max : 0.0;
    char w[32];
    std::snprintf(w, sizeof w, "%.1f", width);
    out += "<svg viewBox=\"0 0 100 1\" preserveAspectRatio=\"none\" aria-hidden=\"true\"><rect";
    if (cls) {
        out += " class=\"";
        out += cls;
        out += '"';
    }
    out += " width=\"";
    out += w;
    out += "\" height=\"1\"/></svg>";
}

struct Ranked {
    const Station* station;
    double value;
};

// The stations with a positive value, largest first, table order among equals.
std::vector<Ranked> Top(const StationTable& t, double (*value)(const Counters&)) {
    std::vector<Ranked> r;
    for (const Station& s : t.stations)
        if (double v = value(s.counters); v > 0) r.push_back({&s, v});
    std::stable_sort(r.begin(), r.end(), [](const Ranked& a, const Ranked& b) { return a.value > b.value; });
    if (r.size() > static_cast<std::size_t>(kTopStations)) r.resize(kTopStations);
    return r;
}

void TopChart(std::string& out, const StationTable& t, const char* title, const char* note, const char* cls,
              double (*value)(const Counters&), std::string (*text)(double)) {
    std::vector<Ranked> top = Top(t, value);
    out += "<section>\n<h2>";
    out += title;
    out += "</h2>\n";
    if (note) {
        out += "<p>";
        out += note;
        out += "</p>\n";
    }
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
        out += text(r.value);
        out += "</td><td class=\"b\">";
        Bar(out, r.value, top.front().value);
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

std::string PlainNumber(double v) { return ExactNumber(v); }

void TotalsSection(std::string& out, const StationTable& t) {
    const Counters& c = t.totals;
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
    row("Connect time", DurationText(ConnectMinutes(c)) + " (" + Num(ConnectMinutes(c)) + " minutes)");
    row("Messages entered",
        Num(Messages(c)) + " (ST " + Num(c[kSt]) + ", SP " + Num(c[kSp]) + ", SB " + Num(c[kSb]) + ")");
    row("Forwarded", Num(c[kFwd]) + " (rejected: " + Num(c[kRejs]) + ")");
    row("Killed", "KILLED " + Num(c[kKilled]) + ", KT " + Num(c[kKt]));
    out += "</tbody>\n</table>\n</section>\n";
}

std::string FileLabel(const PageFile& f) { return HtmlEscape(ValidUtf8(f.period.empty() ? f.name : f.period)); }

void PeriodChart(std::string& out, const std::vector<PageFile>& files) {
    double max_conn = 0, max_time = 0, max_msgs = 0;
    for (const PageFile& f : files) {
        max_conn = std::max(max_conn, static_cast<double>(f.totals[kConn]));
        max_time = std::max(max_time, ConnectMinutes(f.totals));
        max_msgs = std::max(max_msgs, Messages(f.totals));
    }
    out += "<section>\n<h2>Totals per period</h2>\n<table class=\"bars periods\">\n";
    out += "<thead><tr><th scope=\"col\">Period</th><th scope=\"colgroup\" colspan=\"2\">Connects</th>"
           "<th scope=\"colgroup\" colspan=\"2\">Connect time</th><th scope=\"colgroup\" colspan=\"2\">Messages</th>"
           "</tr></thead>\n<tbody>\n";
    for (const PageFile& f : files) {
        out += "<tr><th scope=\"row\">";
        out += FileLabel(f);
        out += "</th><td class=\"v\">";
        out += Num(f.totals[kConn]);
        out += "</td><td class=\"b\">";
        Bar(out, f.totals[kConn], max_conn, "conn");
        out += "</td><td class=\"v\">";
        out += DurationText(ConnectMinutes(f.totals));
        out += "</td><td class=\"b\">";
        Bar(out, ConnectMinutes(f.totals), max_time, "time");
        out += "</td><td class=\"v\">";
        out += Num(Messages(f.totals));
        out += "</td><td class=\"b\">";
        Bar(out, Messages(f.totals), max_msgs, "msgs");
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

void CountersCells(std::string& out, const Counters& c) {
    for (float v : c) {
        out += "<td>";
        out += Num(v);
        out += "</td>";
    }
    out += "<td>";
    out += Num(ConnectMinutes(c));
    out += "</td>";
}

void StationTableSection(std::string& out, const StationTable& t) {
    out += "<section>\n<h2>All stations</h2>\n<table id=\"stations\" class=\"data\">\n"
           "<caption>Every station in the order of the report, with the connect time also in minutes "
           "(60 &#215; HRS + MNS).</caption>\n<thead><tr><th scope=\"col\" title=\"station number\">No.</th>"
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
    out += "<th scope=\"col\" title=\"connect time in minutes\">MINUTES</th></tr></thead>\n<tbody>\n";
    int number = 0;
    for (const Station& s : t.stations) {
        out += "<tr><td>";
        out += std::to_string(++number);
        out += "</td><th scope=\"row\">";
        out += HtmlCallsign(s.callsign);
        out += "</th>";
        CountersCells(out, s.counters);
        out += "</tr>\n";
    }
    out += "</tbody>\n<tfoot><tr><td></td><th scope=\"row\">TOTALS</th>";
    CountersCells(out, t.totals);
    out += "</tr></tfoot>\n</table>\n</section>\n";
}

void FilesList(std::string& out, const std::vector<PageFile>& files) {
    out += "<ol>\n";
    for (const PageFile& f : files) {
        out += "<li>";
        out += HtmlEscape(ValidUtf8(f.name));
        if (!f.period.empty()) {
            out += ": ";
            out += HtmlEscape(ValidUtf8(f.period));
        }
        out += " (";
        out += CountedWords(f.stations, "station", "stations");
        if (!f.history.empty()) {
            out += "; ";
            out += HtmlEscape(f.history);
        }
        out += ")</li>\n";
    }
    out += "</ol>\n";
}

}  // namespace

std::string DurationText(double minutes) {
    if (minutes < 0) return "-" + DurationText(-minutes);
    double hours = std::floor(minutes / 60.0);
    double rest = minutes - 60.0 * hours;
    std::string m = ExactNumber(rest);
    if (rest < 10) m.insert(0, "0");
    return ExactNumber(hours) + " h " + m + " min";
}

std::string StationPage(const PageContent& content) {
    std::string out;
    out.reserve(32768 + content.merged.stations.size() * 400);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"";
    out += ContentPolicy(kStyle, kScript);
    out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"color-scheme\" content=\"light dark\">\n<meta name=\"generator\" content=\"peld ";
    out += PELD_VERSION;
    out += "\">\n<title>Station statistics</title>\n<style>";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<header>\n<h1>Station statistics</h1>\n<p>";
    const std::size_t n = content.files.size();
    out += n == 1 ? "From one report file:" : "From " + std::to_string(n) + " report files, merged in this order:";
    out += "</p>\n";
    FilesList(out, content.files);
    for (const std::string& note : content.notes) {
        out += "<p class=\"note\">Note: ";
        out += HtmlEscape(ValidUtf8(note));
        out += "</p>\n";
    }
    out += "</header>\n<main>\n";
    TotalsSection(out, content.merged);
    out += "<div class=\"charts\">\n";
    TopChart(out, content.merged, "Top stations by connect time", "Hours and minutes connected.", "time", ConnectMinutes, DurationText);
    TopChart(out, content.merged, "Top stations by messages", "Messages entered: ST + SP + SB.", "msgs", Messages, PlainNumber);
    out += "</div>\n";
    if (n > 1) PeriodChart(out, content.files);
    StationTableSection(out, content.merged);
    out += "</main>\n<footer>\n<p>Made by peld ";
    out += PELD_VERSION;
    out += ". This page loads nothing: it is complete in itself.</p>\n</footer>\n<script>";
    out += kScript;
    out += "</script>\n</body>\n</html>\n";
    return out;
}

}  // namespace peld
