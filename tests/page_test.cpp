// The page: its labels and text, what it may hold, and the export and page
// commands' command lines and refusals.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "export/export_command.h"
#include "history/history.h"
#include "merge/held_numbers.h"
#include "merge/station_periods.h"
#include "page/bar_chart.h"
#include "page/board_activity.h"
#include "page/content_policy.h"
#include "page/hours_text.h"
#include "page/html_text.h"
#include "page/page_command.h"
#include "page/period_names.h"
#include "page/shown_number.h"
#include "page/station_page.h"
#include "page/trend.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

// Covers the ways text reaches the page: HtmlEscape for general text, HtmlCallsign for callsigns
// held as single bytes, and ValidUtf8, which repairs bytes that are not UTF-8.
TEST(PageText, EscapedAndValid) {
    EXPECT_EQ(HtmlEscape("<b>&\"'x"), "&lt;b&gt;&amp;&quot;&#39;x");
    // The length 5 is given because a plain literal would stop at the NUL. Control characters are
    // shown, not dropped: each becomes the picture character at U+2400 plus its code, so CR (0x0D)
    // becomes U+240D.
    EXPECT_EQ(HtmlEscape(std::string("A\r\nB\0", 5)), "A\u240D\u240AB\u2400");
    // A callsign byte is read as a code page 437 character, so 0x7F is the house sign U+2302 here,
    // while HtmlEscape below turns the same byte into the picture for DEL, U+2421. The two
    // functions cannot be swapped.
    EXPECT_EQ(HtmlCallsign("Q\x81<\x7F"), "Q\u00FC&lt;\u2302");
    EXPECT_EQ(HtmlEscape("\x7F"), "\u2421");
    struct Case {
        std::string in, out;
    };
    // Every byte that is not part of a valid sequence gets a U+FFFD of its own: the cut-off two
    // bytes E2 82 give two, and F4 90 80 80, which is above U+10FFFF, gives four. The literal with
    // \xFF is split in two because a hex escape takes in as many hex digits as follow, and "b" is
    // one.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"\xC3\xBC", "\xC3\xBC"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"\xF0\x9F\x93\xBB", "\xF0\x9F\x93\xBB"},
        {"a\xFF"
         "b",
         "a\uFFFDb"},
        {"\xC3", "\uFFFD"},
        {"\xC0\xAF", "\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xE2\x82", "\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.in), c.out) << c.in;
}

// The inputs of one, two and three bytes cover the three endings: two padding signs, one, and
// none.
TEST(PageText, Base64AndTheInlineHash) {
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
    // Bytes above 0x7F must be taken as unsigned before they are shifted, or the sign bits would
    // spill into the neighbouring groups. The result also shows the standard alphabet, with "/"
    // for 63.
    EXPECT_EQ(Base64("\xFF\xFE"), "//4=");
    // The value browsers compute for <script>alert('Hello, world.');</script>.
    EXPECT_EQ(InlineHashSource("alert('Hello, world.');"), "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

TEST(PageText, DurationsShowHoursAndMinutesAsHeld) {
    auto time = [](float hours, float minutes) {
        Counters c{};
        c[kHrs] = hours;
        c[kMns] = minutes;
        return DurationText(c);
    };
    EXPECT_EQ(time(0, 0), "0 h 00 min");
    EXPECT_EQ(time(12, 5), "12 h 05 min");
    EXPECT_EQ(time(1, 30.5f), "1 h 30.5 min");
    EXPECT_EQ(time(4, 50.8f), "4 h 50.8 min");  // not 50.79999923706055
    EXPECT_EQ(time(4, 0.3f), "4 h 00.3 min");
    EXPECT_EQ(time(3.266649E+07f, 0), "32666490 h 00 min");
    EXPECT_EQ(time(-0.0f, -0.0f), "0 h 00 min");
    EXPECT_EQ(time(2, -3), "2 h -3 min");
}

// The whole numbers made in place read as ExactNumber reads them, up to
// where floats stop being every whole number, and past it.
TEST(PageText, ShownNumbersAreExactNumbers) {
    for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 59.0f, 16777215.0f, -16777215.0f, 16777216.0f, 16777218.0f, 123456792.0f,
                    3.266649E+07f, 1e20f, 0.5f, -2.25f, 50.8f, 1e-7f}) {
        std::string out = "x";
        AppendShownNumber(out, v);
        EXPECT_EQ(out, "x" + ExactNumber(v)) << v;
    }
}

// Makes a page with `stations` plain stations and two more whose names hold markup and control
// characters, so the table has stations + 2 rows. Station Qi has i % 60 minutes and no hours: up
// to 60 stations the connect times all differ and the order by time is fixed. The second file has
// no label, and `periods` is not set.
PageContent Content(int stations) {
    PageContent c;
    for (int i = 0; i < stations; ++i) {
        Counters k{};
        k[kConn] = static_cast<float>(i + 1);
        k[kMns] = static_cast<float>(i % 60);
        k[kSp] = static_cast<float>(i % 7);
        c.merged.stations.push_back({"Q" + std::to_string(i), k});
    }
    c.merged.stations.push_back({"<script>x</script>&\"", {}});
    c.merged.stations.push_back({std::string("CR\r\nLF", 6), {}});
    c.files.push_back({"A.RPT", "Dec 01 2026 \u2013 Dec 31 2026", "history: 1 log", {}, stations});
    c.files.push_back({"B<.RPT", "", "no history", {}, 2});
    c.notes.push_back("DEC.LOG is counted twice: given as input, and in <Y>.RPT (its history)");
    return c;
}

TEST(PageText, HoursChangesAndBars) {
    struct Hours {
        double minutes;
        const char* full;
        const char* rounded;
    };
    const std::vector<Hours> hours = {
        {0, "0 h 00 min", "&lt;1&#160;h"},    {0.4, "0 h 00 min", "&lt;1&#160;h"}, {29.9, "0 h 30 min", "&lt;1&#160;h"},
        {30, "0 h 30 min", "1&#160;h"},       {330, "5 h 30 min", "6&#160;h"},     {65.5, "1 h 06 min", "1&#160;h"},
        {6000, "100 h 00 min", "100&#160;h"}, {-3, "0 h 00 min", "&lt;1&#160;h"},
    };
    for (const Hours& h : hours) {
        EXPECT_EQ(HoursAndMinutes(h.minutes), h.full) << h.minutes;
        EXPECT_EQ(RoundHours(h.minutes), h.rounded) << h.minutes;
    }
    struct Change {
        double now, before;
        const char* text;
    };
    const std::vector<Change> changes = {
        {112, 100, "+12%"}, {97, 100, "\u22123%"}, {100.4, 100, "\u00B10%"}, {0, 100, "\u2212100%"}, {5, 0, "new"},
        {0, 0, ""},         {300, 100, "+200%"},
    };
    for (const Change& c : changes) EXPECT_EQ(ChangeText(c.now, c.before), c.text) << c.now << " " << c.before;
    // Text bars: eighths of a character, the longest bar the full width, a
    // small value still one eighth.
    EXPECT_EQ(TextBar(10, 10, 3), "\u2588\u2588\u2588");
    EXPECT_EQ(TextBar(5, 10, 3), "\u2588\u258C");
    EXPECT_EQ(TextBar(0.001, 10, 3), "\u258F");
    EXPECT_EQ(TextBar(0, 10, 3), "");
    EXPECT_EQ(TextBar(20, 10, 2), "\u2588\u2588");  // never past the width
    std::string cell;
    AppendBar(cell, 1, 4, 2, "conn");
    EXPECT_EQ(cell,
              "<svg viewBox=\"0 0 100 1\" preserveAspectRatio=\"none\" aria-hidden=\"true\"><rect class=\"conn\" "
              "width=\"25.0\" height=\"1\"/></svg><span class=\"tb\" aria-hidden=\"true\">\u258C</span>");
}

TEST(PagePeriods, NamedInFullAndShort) {
    const PeriodNames year({PeriodDays{{2026, 1, 1}, {2026, 1, 31}, ""},
                            PeriodDays{{2026, 2, 12}, {2026, 2, 28}, "Thu Feb 12 10:00:00 2026"}, std::nullopt,
                            PeriodDays{{2026, 12, 1}, {2026, 12, 31}, ""}});
    EXPECT_EQ(year.Full(0), "Jan 2026");
    EXPECT_EQ(year.Full(1), "Feb 12\u201328 2026 (partial)");
    EXPECT_EQ(year.Full(2), std::nullopt);
    struct Head {
        std::size_t file;
        const char* top;
        const char* bottom;
        const char* key;
    };
    for (const Head& h : std::vector<Head>{{0, "Jan", "2026", ""},
                                           {1, "2", "", "2: Feb 12\u201328 2026 (partial)"},
                                           {2, "3", "", ""},
                                           {3, "Dec", "2026", ""}}) {
        EXPECT_EQ(year.HeadTop(h.file), h.top);
        EXPECT_EQ(year.HeadBottom(h.file), h.bottom);
        EXPECT_EQ(year.Key(h.file), h.key);
    }
    EXPECT_EQ(year.Seen(0, 3), "Jan\u2013Dec");
    EXPECT_EQ(year.Seen(3, 3), "Dec");
    EXPECT_EQ(year.Seen(1, 3), "2\u2013Dec");
    // Across years, each month says its year.
    const PeriodNames two({PeriodDays{{2026, 12, 1}, {2026, 12, 31}, ""}, PeriodDays{{2027, 1, 1}, {2027, 1, 31}, ""}});
    EXPECT_EQ(two.Seen(0, 1), "Dec \u201926\u2013Jan \u201927");
}

// Three periods: station 1 in all, 2 in the first and third, 3 new in the
// second, 4 new in the third.
TEST(PageTrend, NewAndReturningStations) {
    StationPeriods periods;
    const Counters some{1, 0, 0, 5, 0, 0, 0, 0, 0, 0};
    const std::vector<std::vector<int>> files = {{1, 2}, {1, 3}, {2, 1, 4}};
    for (std::size_t f = 0; f < files.size(); ++f) {
        periods.StartFile(f);
        for (int station : files[f]) periods.RecordTaken(station, some);
    }
    periods.Finish();
    const std::vector<PeriodStations> want = {{2, 2, 0}, {2, 1, 1}, {3, 1, 2}};
    EXPECT_EQ(NewAndReturning(periods, 4), want);
}

// A history whose one log source has the activity given.
History WithActivity(const char* name, const std::optional<Activity>& activity) {
    Source s;
    s.name = name;
    s.activity = activity;
    return History{name, "", {s}};
}

// Connects at 23:59 on a Sunday and at noon on a Monday, one across a
// restart; the second file's history has none and is named as left out.
TEST(Page, WhenTheBoardIsBusy) {
    Activity a;
    a.by_hour[23] = {3, 200};
    a.by_hour[12] = {1, 40};
    a.by_weekday[6] = {3, 200};  // Sunday
    a.by_weekday[0] = {1, 40};
    a.by_day["2026-10-11"] = {3, 200};
    a.by_day["2026-10-12"] = {1, 40};
    a.sessions = {1, 0, 2, 1, 0};
    a.unended = 1;
    a.unplaced = {2, 25};
    a.unplaced_hour = {1, 5};
    a.doubtful.across_restart = {1, 120};
    PageContent c = Content(3);
    AddFileActivity(c.activity, "OCT.RPT", nullptr);
    const History oct = WithActivity("OCT.RPT", a);
    AddFileActivity(c.activity, "OCT.RPT", &oct);
    const History old = WithActivity("OLD.RPT", std::nullopt);
    AddFileActivity(c.activity, "OLD<.RPT", &old);
    ASSERT_TRUE(c.activity.Any());
    EXPECT_EQ(c.activity.activity.by_hour[23].connects, 3u);
    EXPECT_EQ(c.activity.without, (std::vector<std::string>{"OCT.RPT", "OLD<.RPT"}));
    c.merged.totals[kConn] = 4;
    c.merged.totals[kHrs] = 4;  // 240 minutes: the restart's 120 are half
    const std::string page = StationPage(c);

    const std::size_t busy = page.find("<h2>When the board is busy</h2>");
    ASSERT_NE(busy, std::string::npos);
    EXPECT_LT(page.find("<h2>Totals</h2>"), busy);
    EXPECT_NE(page.find("Left out of these views, as their histories hold no activity: OCT.RPT and OLD&lt;.RPT.", busy),
              std::string::npos);
    // Every hour a row, the busiest the whole bar, with the chart's scale.
    const std::size_t hours = page.find("id=\"hours\"");
    const std::string chart = page.substr(hours, page.find("</section>", hours) - hours);
    std::size_t rows = 0;
    for (std::size_t at = chart.find("<tr><th scope=\"row\""); at != std::string::npos;
         at = chart.find("<tr><th scope=\"row\"", at + 1))
        ++rows;
    EXPECT_EQ(rows, 24u);
    EXPECT_NE(chart.find("<th scope=\"row\" title=\"23:00 to 23:59\">23:00</th><td class=\"v\">3</td>"
                         "<td class=\"v\">3 h 20 min</td>"),
              std::string::npos)
        << chart;
    EXPECT_NE(chart.find("width=\"100.0\""), std::string::npos);
    EXPECT_NE(chart.find("<p class=\"scale\">Longest bar: 3 connects.</p>"), std::string::npos);
    EXPECT_NE(page.find("<th scope=\"row\">Sunday</th><td class=\"v\">3</td>"), std::string::npos);
    // The calendar: October 2026, the 11th a Sunday (the last column), the
    // busiest day the darkest, its count in its text and title.
    EXPECT_NE(page.find("<caption>Oct 2026</caption>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"c5\" title=\"Sunday Oct 11 2026: 3 connects, 3 h 20 min\"><span class=\"d\">11"
                        "</span> 3</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<td class=\"c2\" title=\"Monday Oct 12 2026: 1 connect, 0 h 40 min\">"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"c0\" title=\"Thursday Oct 1 2026: 0 connects\"><span class=\"d\">1</span> "
                        "&#183;</td>"),
              std::string::npos);
    EXPECT_EQ(WeekdayOfDay("2026-10-11"), 6);
    EXPECT_EQ(WeekdayOfDay("2026-02-30"), -1);
    // Sessions by length, and the one that never ended.
    EXPECT_NE(page.find("<th scope=\"row\">15 to 60 min</th><td class=\"v\">2</td><td class=\"v\">50%</td>"),
              std::string::npos);
    EXPECT_NE(page.find("1 connection never ended in the log"), std::string::npos);
    EXPECT_NE(page.find("2 connects with 0 h 25 min of connect time had no valid time stamp: in no weekday and no day. "
                        "1 connect with 0 h 05 min of connect time had no hour of the day: in no hour."),
              std::string::npos);
    // Beside the totals: the average session and the doubtful connections,
    // their share of the connect time of the files with an activity (245
    // minutes), as the table has it, whatever the files left out hold.
    EXPECT_NE(page.find("<th scope=\"row\">Average session</th><td>1 h 00 min</td>"), std::string::npos);
    EXPECT_NE(page.find("<th scope=\"row\">Across a restart</th><td>1 connection, 2 h 00 min: 49.0% of the connect "
                        "time</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<th scope=\"row\">Over 24 hours</th><td>0 connections, 0 h 00 min: 0.0% of the connect "
                        "time</td>"),
              std::string::npos);

    // No file with activity: said, and no chart.
    PageContent none = Content(3);
    AddFileActivity(none.activity, "A.RPT", &old);
    const std::string bare = StationPage(none);
    EXPECT_NE(bare.find("Not shown: no report file's history holds the activity these views are drawn from (A.RPT)."),
              std::string::npos);
    EXPECT_EQ(bare.find("id=\"hours\""), std::string::npos);
    EXPECT_EQ(bare.find("Across a restart"), std::string::npos);
}

// A page of many stations and periods goes out as it is made: in pieces that
// stay small however large the page grows, which put together are the page.
TEST(Page, IsWrittenInPiecesAsItIsMade) {
    PageContent c = Content(3000);
    StationPeriods periods;
    for (std::size_t f = 0; f < 400; ++f) {
        periods.StartFile(f);
        for (int s = 1; s <= 40; ++s) periods.RecordTaken(s, c.merged.stations[static_cast<std::size_t>(s)].counters);
        c.files.push_back({"F" + std::to_string(f) + ".RPT", "", "no history", {}, 40});
    }
    periods.Finish();
    c.periods = &periods;
    std::string joined;
    std::size_t pieces = 0, largest = 0;
    WriteStationPage(c, [&](std::string_view piece) {
        joined += piece;
        ++pieces;
        largest = std::max(largest, piece.size());
    });
    EXPECT_EQ(joined, StationPage(c));
    EXPECT_GT(joined.size(), 20 * largest) << "the page went out in " << pieces << " pieces";
}

TEST(Page, HoldsEveryStationAndNothingThatLoads) {
    const std::string page = StationPage(Content(40));
    std::smatch m;
    // Every station is a row of the table, its callsign escaped.
    std::size_t rows = 0;
    // Rows of the station table start with a number cell, and those of the charts with a heading
    // cell, so this text counts only the table: 40 plain stations and the two added ones make 42.
    for (std::size_t at = page.find("<tr><td>"); at != std::string::npos; at = page.find("<tr><td>", at + 1)) ++rows;
    EXPECT_EQ(rows, 42u);  // no totals row: the totals are their own section
    EXPECT_NE(page.find("<th scope=\"row\">Q39</th>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;x&lt;/script&gt;&amp;&quot;"), std::string::npos);
    EXPECT_EQ(page.find("<script>x"), std::string::npos);
    EXPECT_NE(page.find("CR\u240D\u240ALF"), std::string::npos);
    EXPECT_NE(page.find("B&lt;.RPT"), std::string::npos);
    EXPECT_NE(page.find("in &lt;Y&gt;.RPT (its history)"), std::string::npos);
    // One script and one style sheet, both inline; nothing with an address.
    for (const char* never : {"<link", " src=", "href=", "url(", "http:", "https:", "@import", "<img", "<iframe"})
        EXPECT_EQ(page.find(never), std::string::npos) << never;
    // The policy quotes its own keywords with single quotes, so everything up to the next double
    // quote is the whole policy. The match points into `page`, which must outlive `m`.
    ASSERT_TRUE(
        std::regex_search(page, m, std::regex("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\"")));
    // rfind with position 0 can match only at the start, so this asks for a prefix: everything is
    // denied first, and the style sheet is then allowed by its hash.
    EXPECT_EQ(m[1].str().rfind("default-src 'none'; style-src 'sha256-", 0), 0u) << m[1];
    // Inline code must be let in by hash. A keyword such as 'unsafe-inline' would admit any inline
    // script.
    EXPECT_EQ(m[1].str().find("unsafe"), std::string::npos);
    // The periods chart, with the file name where there are no dates.
    EXPECT_NE(page.find("Totals per period"), std::string::npos);
    // This file has no dates, so its name heads the row, and it is escaped there as well.
    EXPECT_NE(page.find("<tr><th scope=\"row\">B&lt;.RPT</th>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th scope=\"row\">Dec 01 2026 \u2013 Dec 31 2026</th>"), std::string::npos);
    EXPECT_NE(page.find("@media (prefers-color-scheme:dark)"), std::string::npos);
}

// The stations have 0 to 39 minutes, so the fifteen largest are Q39 down to Q25 (39 - 15 + 1 =
// 25), and Q24 is the first one left out.
TEST(Page, TopChartsHoldTheLargestFifteenWithAValue) {
    PageContent c = Content(40);
    const std::string page = StationPage(c);
    std::size_t start = page.find("Top stations by connect time");
    std::size_t end = page.find("</table>", start);
    // Cuts out this one chart, from its heading to the end of its table. The same callsigns stand
    // elsewhere on the page and would upset the searches below.
    const std::string chart = page.substr(start, end - start);
    std::size_t rows = 0;
    for (std::size_t at = chart.find("<tr>"); at != std::string::npos; at = chart.find("<tr>", at + 1)) ++rows;
    EXPECT_EQ(rows, static_cast<std::size_t>(kTopStations)) << chart;
    EXPECT_NE(chart.find(">Q25<"), std::string::npos);
    EXPECT_EQ(chart.find(">Q24<"), std::string::npos);
    EXPECT_LT(chart.find(">Q39<"), chart.find(">Q38<"));  // 39 min before 38 min
    EXPECT_EQ(chart.find(">Q0<"), std::string::npos);     // no connect time: not in the chart
    // Bars are scaled to the largest value in the chart, so the first one fills the width.
    EXPECT_NE(chart.find("width=\"100.0\""), std::string::npos);

    // One file and no stations: the periods chart is left out, and where there is nothing to list
    // the page says so in words.
    PageContent one;
    one.files.push_back({"A.RPT", "", "no history", {}, 0});
    const std::string empty = StationPage(one);
    EXPECT_EQ(empty.find("Totals per period"), std::string::npos);
    EXPECT_NE(empty.find("<p>None recorded.</p>"), std::string::npos);
}

// Two periods: station 1 in both, 2 only in the second, 3 in the first with
// no connect time, and the merged table as the report cycle holds it.
struct TwoPeriods {
    StationPeriods periods;
    PageContent content;
    TwoPeriods() {
        Counters a{}, b{};
        periods.StartFile(0);
        a[kHrs] = 1;
        a[kMns] = 50.8f;
        periods.RecordTaken(1, a);
        periods.RecordTaken(3, Counters{});
        periods.StartFile(1);
        b[kMns] = 70.5f;  // folded: 1 h 10.5 min
        periods.RecordTaken(1, b);
        b[kMns] = 0.3f;
        periods.RecordTaken(2, b);
        periods.Finish();
        content.title = "The <b>club</b>'s year\x1b[2J";
        content.made = "2026-12-21 03:50 UTC";
        content.files.push_back({"A.RPT", "", "no history", {}, 2, PeriodDays{{2026, 11, 1}, {2026, 11, 30}, ""}});
        content.files.push_back({"B.RPT", "", "no history", {}, 2, PeriodDays{{2026, 12, 1}, {2026, 12, 31}, ""}});
        content.merged.stations.push_back({"Q1ABC", {2, 0, 3, 1.3f, 0, 0, 0, 0, 0, 0}});
        content.merged.stations.push_back({"Q2XY", {1, 0, 0, 0.3f, 0, 0, 0, 0, 0, 0}});
        content.merged.stations.push_back({"Q3Z", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
        content.merged.stations.push_back({"Q4NEW", {1, 0, 4, 50.8f, 0, 0, 0, 0, 0, 0}});  // not in `periods`
        content.periods = &periods;
    }
};

TEST(Page, TheClubsPage) {
    TwoPeriods two;
    const std::string page = StationPage(two.content);
    // The title as text, in the title and the heading.
    const std::string title = "The &lt;b&gt;club&lt;/b&gt;&#39;s year\u241B[2J";
    EXPECT_NE(page.find("<title>" + title + "</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>" + title + "</h1>"), std::string::npos);
    EXPECT_EQ(page.find("<b>club"), std::string::npos);
    EXPECT_NE(page.find("Made on 2026-12-21 03:50 UTC by peld " PELD_VERSION "."), std::string::npos);
    // One line of the legend for each column.
    for (std::string_view name : kCounterNames)
        EXPECT_NE(page.find("<li><b>" + HtmlEscape(name) + "</b> "), std::string::npos) << name;
    // Values as held: no binary tails.
    EXPECT_NE(page.find("<td>50.8</td><td>0</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>290.8</td>"), std::string::npos);  // MINUTES of 4 h 50.8 min
    EXPECT_EQ(page.find("50.799"), std::string::npos);

    // The heat map: the stations with connect time, most first; a cell per
    // period with its exact value as its label, a dash where not seen.
    const std::size_t heat = page.find("<h2>Connect time by period</h2>");
    ASSERT_NE(heat, std::string::npos);
    const std::string map = page.substr(heat, page.find("</table>", heat) - heat);
    EXPECT_LT(map.find(">Q4NEW<"), map.find(">Q1ABC<"));
    EXPECT_LT(map.find(">Q1ABC<"), map.find(">Q2XY<"));
    EXPECT_EQ(map.find(">Q3Z<"), std::string::npos);  // no connect time
    EXPECT_NE(map.find("<th scope=\"col\" title=\"Nov 2026\">Nov<br>2026</th>"), std::string::npos) << map;
    EXPECT_NE(map.find(">Q1ABC</th><td class=\"h5\" title=\"1 h 50.8 min\" aria-label=\"1 h 50.8 min\">2&#160;h</td>"
                       "<td class=\"h4\" title=\"1 h 10.5 min\" aria-label=\"1 h 10.5 min\">1&#160;h</td></tr>"),
              std::string::npos)
        << map;
    EXPECT_NE(
        map.find(">Q2XY</th><td class=\"h0\" aria-label=\"not seen\">-</td><td class=\"h1\" title=\"0 h 00.3 min\""),
        std::string::npos)
        << map;

    // The table: most connect time first, each with its number in the report
    // and the periods it was seen in.
    const std::size_t table = page.find("<table id=\"stations\"");
    const std::string rows = page.substr(table);
    EXPECT_LT(rows.find("<tr><td>4</td><th scope=\"row\">Q4NEW"), rows.find("<tr><td>1</td><th scope=\"row\">Q1ABC"));
    EXPECT_LT(rows.find(">Q1ABC<"), rows.find(">Q2XY<"));
    EXPECT_LT(rows.find(">Q2XY<"), rows.find(">Q3Z<"));
    EXPECT_NE(rows.find("<td>Nov\u2013Dec</td></tr>"), std::string::npos);  // Q1ABC
    EXPECT_NE(rows.find("<td>Dec</td></tr>"), std::string::npos);           // Q2XY
    EXPECT_NE(rows.find("aria-sort=\"descending\">MINUTES</th>"), std::string::npos);

    // The periods by name: in the list of files, the totals per period, the
    // stations per period; a period counted partially says so, and from where,
    // and its head in the heat map is its number, named below the map.
    EXPECT_NE(page.find("<li>A.RPT: Nov 2026 (2 stations; no history)</li>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th scope=\"row\">Nov 2026</th><td class=\"v\">0</td><td class=\"change\"></td>"),
              std::string::npos);
    // Each period's change against the one before, and the bars' scale.
    two.content.files[0].totals[kConn] = 4;
    two.content.files[1].totals[kConn] = 5;
    two.content.files[1].totals[kHrs] = 2;
    const std::string changes = StationPage(two.content);
    EXPECT_NE(changes.find("<td class=\"v\">5</td><td class=\"change\">+25%</td>"), std::string::npos);
    EXPECT_NE(changes.find("<td class=\"v\">2 h 00 min</td><td class=\"change\">new</td>"), std::string::npos);
    EXPECT_NE(changes.find("Longest bars: 5 connects, 2 h 00 min, 0 messages."), std::string::npos);
    two.content.files[1].days->from.day = 12;
    two.content.files[1].days->partial_from = "Sat Dec 12 10:00:00 2026";
    const std::string partial = StationPage(two.content);
    EXPECT_NE(partial.find("<li>B.RPT: Dec 12\u201331 2026 (partial, from Sat Dec 12 10:00:00 2026) (2 stations"),
              std::string::npos);
    EXPECT_NE(partial.find("<tr><th scope=\"row\">Dec 12\u201331 2026<br>(partial)</th>"), std::string::npos);
    EXPECT_NE(partial.find("<th scope=\"col\" title=\"Dec 12\u201331 2026 (partial)\">2</th>"), std::string::npos);
    EXPECT_NE(partial.find("<li>2: Dec 12\u201331 2026 (partial)</li>"), std::string::npos);
    EXPECT_NE(partial.find("<td>Nov\u20132</td></tr>"), std::string::npos);  // Q1ABC's SEEN

    // One file: no periods, no heat map, no SEEN column.
    two.content.files.pop_back();
    const std::string one = StationPage(two.content);
    EXPECT_EQ(one.find("Connect time by period"), std::string::npos);
    EXPECT_EQ(one.find("SEEN"), std::string::npos);
}

// Each period's row of stations says its doubtful connections where some
// file's history holds activity; a file without it has empty cells, and
// without any the columns are not there.
TEST(Page, EachPeriodSaysItsDoubtfulConnections) {
    TwoPeriods two;
    const auto stations = [](const std::string& page) {
        const std::size_t at = page.find("<h2>Stations per period</h2>");
        return page.substr(at, page.find("</section>", at) - at);
    };
    EXPECT_EQ(stations(StationPage(two.content)).find("Across a restart"), std::string::npos);

    two.content.files[1].doubtful = DoubtfulConnections{{2, 90}, {0, 0}};
    two.content.files[1].totals[kConn] = 4;
    two.content.files[1].totals[kHrs] = 10;  // 600 minutes: the 90 are 15%
    const std::string table = stations(StationPage(two.content));
    EXPECT_NE(table.find("<th scope=\"col\">Across a restart</th><th scope=\"col\">Over 24 hours</th></tr>"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("<tr><th scope=\"row\">Nov 2026</th><td class=\"v\">2</td><td class=\"v\">2</td>"
                         "<td class=\"v\">0</td><td class=\"v\"></td><td></td><td></td></tr>"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("<td class=\"v\">2 h 30 min</td><td class=\"v\" title=\"15.0% of the period's connect "
                         "time\">2, 1 h 30 min</td><td class=\"v\">0</td></tr>"),
              std::string::npos)
        << table;
}

// A cell of a hundred hours or more is wider: eight periods a table then, so
// that a row stays within 80 columns of a text browser.
TEST(Page, TheHeatMapTakesFewerPeriodsATableWhenItsCellsAreWider) {
    for (const float hours : {99.0f, 100.0f}) {
        PageContent c;
        StationPeriods periods;
        for (std::size_t f = 0; f < 10; ++f) {
            periods.StartFile(f);
            periods.RecordTaken(1, Counters{1, 0, f == 0 ? hours : 1, 0, 0, 0, 0, 0, 0, 0});
            c.files.push_back({"F" + std::to_string(f) + ".RPT", "", "no history", {}, 1});
        }
        periods.Finish();
        c.merged.stations.push_back({"Q1ABC", {10, 0, hours + 9, 0, 0, 0, 0, 0, 0, 0}});
        c.periods = &periods;
        const std::string page = StationPage(c);
        if (hours < 99.5f) {
            EXPECT_EQ(page.find("<caption>Periods"), std::string::npos);
            EXPECT_NE(page.find(">99&#160;h</td>"), std::string::npos);
        } else {
            EXPECT_NE(page.find("<caption>Periods 1 to 8</caption>"), std::string::npos);
            EXPECT_NE(page.find("<caption>Periods 9 to 10</caption>"), std::string::npos);
        }
    }
}

TEST(Commands, WrongCommandLinesNameTheArgument) {
    struct Case {
        bool page;
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {false, {}, "peld: no report file given\n"},
        {false, {"--csv", "--json", "A.RPT"}, "peld: give only one of --csv and --json\n"},
        {false, {"--xml", "A.RPT"}, "peld: unknown argument '--xml'\n"},
        {false, {"-c", "A.RPT"}, "peld: unknown argument '-c'\n"},
        {true, {"A.RPT"}, "peld: -o PAGE.html is missing\n"},
        {true, {"-o"}, "peld: option '-o' needs a value\n"},
        {true, {"-o", "P.html"}, "peld: no report file given\n"},
        {true, {"-o", "P.html", "-o", "Q.html", "A.RPT"}, "peld: option '-o' given twice\n"},
        {true, {"--output=", "A.RPT"}, "peld: option '--output' needs a value\n"},
        {true, {"--colour", "-o", "P.html", "A.RPT"}, "peld: unknown argument '--colour'\n"},
    };
    for (const Case& c : cases) {
        CommandResult r = c.page ? RunPageCommand(c.args) : RunExportCommand(c.args);
        EXPECT_EQ(r.status, kStatusUsage) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.page ? "usage: peld page -o PAGE.html [--title TEXT]" : "usage: peld export"),
                  std::string::npos);
    }
    for (const char* help : {"--help", "-h"}) {
        EXPECT_EQ(RunExportCommand({help, "--bogus"}).out, kExportUsage);
        EXPECT_EQ(RunPageCommand({help}).status, kStatusDone);
        EXPECT_EQ(RunPageCommand({help}).out, kPageUsage);
    }
}

// SOURCE_DATE_EPOCH for one test (the time a page says it was made), put
// back afterwards.
class FixedClock {
public:
    // The old value is copied into a string before setenv, which may change or free the text that
    // getenv returned. had_ tells an unset variable from an empty one, since old_ is "" for both.
    // The environment belongs to the whole process, so two clocks may only be nested, not
    // interleaved.
    explicit FixedClock(const char* epoch) {
        const char* v = std::getenv("SOURCE_DATE_EPOCH");
        had_ = v != nullptr;
        old_ = v ? v : "";
        setenv("SOURCE_DATE_EPOCH", epoch, 1);
    }
    ~FixedClock() {
        // A variable that was not set has to be removed again. Setting it to "" would leave it
        // present for later tests.
        if (had_)
            setenv("SOURCE_DATE_EPOCH", old_.c_str(), 1);
        else
            unsetenv("SOURCE_DATE_EPOCH");
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST(Commands, TheTitleAndTheTimeOfThePage) {
    test::ScratchDir dir;
    FixedClock clock("1798761600");
    // A row is the callsign and its ten counters, with hours and minutes third and fourth: here 4
    // and 50.8. The END row has the totals in the same order.
    test::WriteFile("A.RPT", "\"START\"\r\n\"Q1ABC\",3,0,4,50.8,2,0,4,12,1,0\r\n\"END\",3,0,4,50.8,2,0,4,12,1,0\r\n");
    // The title ends in CR LF, which must show up as two visible signs, not as a line break in the
    // heading.
    CommandResult r = RunPageCommand({"-o", "T.html", "--title", "Q-Club <2026> & \"friends\"\r\n", "A.RPT"});
    ASSERT_EQ(r.status, kStatusDone) << r.err;
    const std::string page = test::ReadFile("T.html");
    EXPECT_NE(page.find("<h1>Q-Club &lt;2026&gt; &amp; &quot;friends&quot;\u240D\u240A</h1>"), std::string::npos);
    EXPECT_NE(page.find("Made on 2027-01-01 00:00 UTC by peld"), std::string::npos);
    // 4 × 60 + 50.8 = 290.8.
    EXPECT_NE(page.find("4 h 50.8 min (290.8 minutes)"), std::string::npos);  // the totals, as held
    // An empty title is a usage error; it does not fall back to the default title.
    EXPECT_EQ(RunPageCommand({"-o", "T.html", "--title=", "A.RPT"}).status, kStatusUsage);

    // Without a title, the default one.
    ASSERT_EQ(RunPageCommand({"-o", "D.html", "A.RPT"}).status, kStatusDone);
    EXPECT_NE(test::ReadFile("D.html").find("<h1>Station statistics</h1>"), std::string::npos);
}

TEST(Commands, ThePageIsWrittenWholeOrNotAtAll) {
    test::ScratchDir dir;
    FixedClock clock("1798761600");  // the pages compared below say the same time
    test::WriteFile("A.RPT", "\"START\"\r\n\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n\"END\",3,0,1,25,2,0,4,12,1,0\r\n");
    test::WriteFile("NOT.RPT", "hello\r\n");
    test::WriteFile("OLD.html", "old page");

    // Option forms, and "--" before a file name that starts with a dash.
    test::WriteFile("-A.RPT", test::ReadFile("A.RPT"));
    // The three ways to give the page's name: joined to -o, as the next argument, and after "=".
    // P3.html comes from a report of another name and is not compared with the others.
    for (std::vector<std::string> args : {std::vector<std::string>{"-oP1.html", "A.RPT"},
                                          {"--output", "P2.html", "A.RPT"},
                                          {"--output=P3.html", "--", "-A.RPT"}}) {
        CommandResult r = RunPageCommand(args);
        EXPECT_EQ(r.status, kStatusDone) << r.err;
        EXPECT_EQ(r.err, "");
    }
    EXPECT_NE(test::ReadFile("P1.html").find(">Q1ABC<"), std::string::npos);
    EXPECT_EQ(test::ReadFile("P1.html"), test::ReadFile("P2.html"));

    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    // In the first case a good report comes before the bad one, and still no page is made. In the
    // fourth the page and the input are spelled differently but are one file, and this is reported
    // although NOT.RPT, named first, is no report: the page's path is checked before the reports
    // are judged.
    const std::vector<Case> cases = {
        {{"-o", "OLD.html", "A.RPT", "NOT.RPT"},
         "peld: NOT.RPT is not a report file (no \"START\" ... \"END\" block in it)\n"},
        {{"-o", "OLD.html", "MISSING.RPT"}, "peld: MISSING.RPT cannot be read: No such file or directory\n"},
        {{"-o", "A.RPT", "A.RPT"}, "peld: the page A.RPT is the input A.RPT: it would be replaced while it is read\n"},
        {{"-o", "./A.RPT", "NOT.RPT", "A.RPT"},
         "peld: the page ./A.RPT is the input A.RPT: it would be replaced while it is read\n"},
        {{"-o", "no/such/folder/P.html", "A.RPT"},
         "peld: the folder of the page no/such/folder/P.html does not exist\n"},
        {{"-o", ".", "A.RPT"}, "peld: the page . is a folder\n"},
    };
    // Counted after the pages above were written, so each refusal must leave the number of entries
    // as it is. A temporary file left behind would raise it. A directory_iterator made by {} is
    // the end.
    const auto before = std::distance(std::filesystem::directory_iterator("."), {});
    for (const Case& c : cases) {
        CommandResult r = RunPageCommand(c.args);
        EXPECT_EQ(r.status, kStatusRefused) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(test::ReadFile("OLD.html"), "old page");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), before) << "a file was left";
    }
    // The first report is good, but its rows must not come out before the second has been checked.
    CommandResult refused = RunExportCommand({"A.RPT", "NOT.RPT"});
    EXPECT_EQ(refused.status, kStatusRefused);
    EXPECT_EQ(refused.out, "");
}

// The heat map of files read once: the 30 stations with the most connect
// time over all the files, each cell the time as its file alone holds it
// (70 minutes in a file are 1 h 10 min there); the stations beyond them show
// nowhere in it. A station's time in one file that cannot be folded into
// hours stops the page only when the heat map would show it.
TEST(Commands, TheHeatMapOfFilesReadOnce) {
    test::ScratchDir dir;
    std::string a = "\"START\"\r\n", b = a;
    for (int s = 1; s <= 32; ++s) {
        const std::string call = "\"Q" + std::to_string(s) + "X\",1,0,";
        a += call + std::to_string(s) + ",10,0,0,0,0,0,0\r\n";
        b += call + "0," + std::to_string(s == 32 ? 70 : 1) + ",0,0,0,0,0,0\r\n";
    }
    a += "\"END\",32,0,0,0,0,0,0,0,0,0\r\n";
    b += "\"END\",32,0,0,0,0,0,0,0,0,0\r\n";
    test::WriteFile("A.RPT", a);
    test::WriteFile("B.RPT", b);
    ASSERT_EQ(RunPageCommand({"-o", "P.html", "A.RPT", "B.RPT"}).err, "");
    const std::string page = test::ReadFile("P.html");
    const std::string heat = page.substr(page.find("<h2>Connect time by period"));
    const std::string map = heat.substr(0, heat.find("</section>"));
    EXPECT_NE(map.find("<th scope=\"row\">Q32X</th><td class=\"h5\" title=\"32 h 10 min\""), std::string::npos);
    EXPECT_NE(map.find("title=\"1 h 10 min\" aria-label=\"1 h 10 min\">1&#160;h</td></tr>"), std::string::npos);
    EXPECT_NE(map.find(">Q3X<"), std::string::npos);
    EXPECT_EQ(map.find(">Q2X<"), std::string::npos);
    EXPECT_EQ(map.find(">Q1X<"), std::string::npos);

    // 1E+11 minutes and nearly as many below zero: no whole hours in the
    // merge, too many in the one file.
    struct Case {
        const char* less;  // Q1A's minutes in the second file
        const char* err;
    };
    for (const Case& c :
         std::vector<Case>{{"-99999997952", ""},  // none in all: not in the heat map
                           {"-99999932416",       // 65536 minutes in all: in it
                            "peld: the connect time of a file cannot be folded into hours (error 6 OVERFLOW)\n"}}) {
        test::WriteFile("C.RPT", "\"START\"\r\n\"Q1A\",1,0,0,1E+11,0,0,0,0,0,0\r\n\"END\",1,0,0,5,0,0,0,0,0,0\r\n");
        test::WriteFile("D.RPT", std::string("\"START\"\r\n\"Q1A\",1,0,0,") + c.less +
                                     ",0,0,0,0,0,0\r\n\"END\",1,0,0,5,0,0,0,0,0,0\r\n");
        const CommandResult r = RunPageCommand({"-o", "F.html", "C.RPT", "D.RPT"});
        EXPECT_EQ(r.err, c.err) << c.less;
        EXPECT_EQ(r.status, *c.err ? kStatusRefused : kStatusDone) << c.less;
    }
}

// A report file named by a link has its history beside the file the link
// leads to: the page, whose check of its output looked the names up before
// the merge, finds it as export (which checks no output) does.
TEST(Commands, AReportByALinkHasTheHistoryBesideItsFile) {
    test::ScratchDir dir;
    std::filesystem::create_directory("months");
    test::WriteFile("months/A.RPT", "\"START\"\r\n\"Q1A\",1,0,0,5,0,0,0,0,0,0\r\n\"END\",1,0,0,5,0,0,0,0,0,0\r\n");
    test::WriteFile("months/A.RPT.history", "not a history");
    test::WriteFile("B.RPT", "\"START\"\r\n\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
    std::filesystem::create_symlink("months/A.RPT", "LINK.RPT");
    const CommandResult exported = RunExportCommand({"B.RPT", "LINK.RPT"});
    EXPECT_EQ(exported.status, kStatusRefused);
    EXPECT_NE(exported.err.find("months/A.RPT.history"), std::string::npos) << exported.err;
    const CommandResult page = RunPageCommand({"-o", "P.html", "B.RPT", "LINK.RPT"});
    EXPECT_EQ(page.status, kStatusRefused);
    EXPECT_EQ(page.err, exported.err);
    EXPECT_FALSE(std::filesystem::exists("P.html"));
}

TEST(Commands, APageReplacedKeepsItsModeAndItsLink) {
    test::ScratchDir dir;
    // A report without stations is a valid one, and a page is made from it.
    test::WriteFile("A.RPT", "\"START\"\r\n\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
    std::filesystem::create_directory("pages");
    test::WriteFile("pages/real.html", "old");
    // 0640 is set explicitly so that a new file with default permissions would be noticed.
    std::filesystem::permissions("pages/real.html", std::filesystem::perms(0640));
    std::filesystem::create_symlink("pages/real.html", "link.html");
    CommandResult r = RunPageCommand({"-o", "link.html", "A.RPT"});
    ASSERT_EQ(r.status, kStatusDone) << r.err;
    // Renaming the new page over the name as given would turn the link into a plain file; the link
    // has to be followed to its target first.
    EXPECT_TRUE(std::filesystem::is_symlink("link.html"));
    EXPECT_NE(test::ReadFile("pages/real.html").find("<!DOCTYPE html>"), std::string::npos);
    EXPECT_EQ(std::filesystem::status("pages/real.html").permissions(), std::filesystem::perms(0640));
    // Only real.html may be in the folder: the new page's temporary file must not stay beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("pages"), {}), 1);
}

}  // namespace
}  // namespace peld
