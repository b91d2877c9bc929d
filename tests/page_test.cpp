// The page: its labels and text, what it may hold, and the export and page
// commands' command lines and refusals.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "export/export_command.h"
#include "merge/station_periods.h"
#include "page/content_policy.h"
#include "page/html_text.h"
#include "page/page_command.h"
#include "page/period_label.h"
#include "page/station_page.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

Source LogSpan(const char* first, const char* last) {
    Source s;
    s.kind = SourceKind::Log;
    s.first = first;
    s.last = last;
    return s;
}

TEST(PeriodLabel, TheDatesOfTheHistorysLogs) {
    Source report;
    report.kind = SourceKind::Report;
    report.first = "Sun Dec 20 10:15:02 2026";  // a report source has no stamps that count
    struct Case {
        const char* what;
        std::vector<Source> sources;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"one month",
         {LogSpan("Tue Dec  1 00:00:10 2026", "Thu Dec 31 23:59:01 2026")},
         "Dec 01 2026 \u2013 Dec 31 2026"},
        {"one day", {LogSpan("Sun Dec 20 10:15:02 2026", "Sun Dec 20 22:00:00 2026")}, "Dec 20 2026"},
        {"logs out of order: the earliest first and latest last",
         {LogSpan("Tue Dec  1 00:00:10 2026", "Thu Dec 31 23:59:01 2026"),
          LogSpan("Sat Nov 01 00:00:00 2025", "Sun Nov 30 23:00:00 2025"), report},
         "Nov 01 2025 \u2013 Dec 31 2026"},
        {"only a last stamp that reads", {LogSpan("garbage", "Thu Dec 31 23:59:01 2026")}, "Dec 31 2026"},
        {"a stamp with more after it is none",
         {LogSpan("Tue Dec  1 00:00:10 2026 ", "Thu Dec 31 23:59:01 2026")},
         "Dec 31 2026"},
        {"no log", {report}, ""},
        {"a month taken from a log: its days, though a connection runs into the next",
         {[] {
             Source s = LogSpan("Sun Nov 01 00:01:00 2026", "Tue Dec 01 00:20:00 2026");
             s.period = ParseMonth("2026-11");
             return s;
         }()},
         "Nov 01 2026 \u2013 Nov 30 2026"},
        {"a month counted from a line inside it (--partial) says so",
         {[] {
             Source s = LogSpan("Mon Nov 16 10:00:00 2026", "Mon Nov 30 23:20:00 2026");
             s.period = ParseMonth("2026-11");
             s.partial_from = "Mon Nov 16 10:00:00 2026";
             return s;
         }()},
         "Nov 16 2026 \u2013 Nov 30 2026 (partial, from Mon Nov 16 10:00:00 2026)"},
        {"a log without usable records", {LogSpan("", "")}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PeriodLabel(History{"R", "", c.sources}), c.label) << c.what;
}

TEST(PageText, EscapedAndValid) {
    EXPECT_EQ(HtmlEscape("<b>&\"'x"), "&lt;b&gt;&amp;&quot;&#39;x");
    EXPECT_EQ(HtmlEscape(std::string("A\r\nB\0", 5)), "A\u240D\u240AB\u2400");
    EXPECT_EQ(HtmlCallsign("Q\x81<\x7F"), "Q\u00FC&lt;\u2302");
    EXPECT_EQ(HtmlEscape("\x7F"), "\u2421");
    struct Case {
        std::string in, out;
    };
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

TEST(PageText, Base64AndTheInlineHash) {
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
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
}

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
    ASSERT_TRUE(
        std::regex_search(page, m, std::regex("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\"")));
    EXPECT_EQ(m[1].str().rfind("default-src 'none'; style-src 'sha256-", 0), 0u) << m[1];
    EXPECT_EQ(m[1].str().find("unsafe"), std::string::npos);
    // The periods chart, with the file name where there are no dates.
    EXPECT_NE(page.find("Totals per period"), std::string::npos);
    EXPECT_NE(page.find("<tr><th scope=\"row\">B&lt;.RPT</th>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th scope=\"row\">Dec 01 2026 \u2013 Dec 31 2026</th>"), std::string::npos);
    EXPECT_NE(page.find("@media (prefers-color-scheme:dark)"), std::string::npos);
}

TEST(Page, TopChartsHoldTheLargestFifteenWithAValue) {
    PageContent c = Content(40);
    const std::string page = StationPage(c);
    std::size_t start = page.find("Top stations by connect time");
    std::size_t end = page.find("</table>", start);
    const std::string chart = page.substr(start, end - start);
    std::size_t rows = 0;
    for (std::size_t at = chart.find("<tr>"); at != std::string::npos; at = chart.find("<tr>", at + 1)) ++rows;
    EXPECT_EQ(rows, static_cast<std::size_t>(kTopStations)) << chart;
    EXPECT_NE(chart.find(">Q25<"), std::string::npos);
    EXPECT_EQ(chart.find(">Q24<"), std::string::npos);
    EXPECT_LT(chart.find(">Q39<"), chart.find(">Q38<"));  // 39 min before 38 min
    EXPECT_EQ(chart.find(">Q0<"), std::string::npos);     // no connect time: not in the chart
    EXPECT_NE(chart.find("width=\"100.0\""), std::string::npos);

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
        content.files.push_back({"A.RPT", "", "no history", {}, 2});
        content.files.push_back({"B.RPT", "", "no history", {}, 2});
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
    EXPECT_NE(map.find(">Q1ABC</th><td class=\"h5\" title=\"1 h 50.8 min\" aria-label=\"1 h 50.8 min\">1.8</td>"
                       "<td class=\"h4\" title=\"1 h 10.5 min\" aria-label=\"1 h 10.5 min\">1.2</td></tr>"),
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
    EXPECT_NE(rows.find("<td>1&#8211;2</td></tr>"), std::string::npos);  // Q1ABC
    EXPECT_NE(rows.find("<td>2&#8211;2</td></tr>"), std::string::npos);  // Q2XY
    EXPECT_NE(rows.find("aria-sort=\"descending\">MINUTES</th>"), std::string::npos);

    // One file: no periods, no heat map, no SEEN column.
    two.content.files.pop_back();
    const std::string one = StationPage(two.content);
    EXPECT_EQ(one.find("Connect time by period"), std::string::npos);
    EXPECT_EQ(one.find("SEEN"), std::string::npos);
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
        EXPECT_NE(r.err.find(c.page ? "usage: peld page -o PAGE.html [--title TEXT] REPORT..." : "usage: peld export"),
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
    explicit FixedClock(const char* epoch) {
        const char* v = std::getenv("SOURCE_DATE_EPOCH");
        had_ = v != nullptr;
        old_ = v ? v : "";
        setenv("SOURCE_DATE_EPOCH", epoch, 1);
    }
    ~FixedClock() {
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
    test::WriteFile("A.RPT", "\"START\"\r\n\"Q1ABC\",3,0,4,50.8,2,0,4,12,1,0\r\n\"END\",3,0,4,50.8,2,0,4,12,1,0\r\n");
    CommandResult r = RunPageCommand({"-o", "T.html", "--title", "Q-Club <2026> & \"friends\"\r\n", "A.RPT"});
    ASSERT_EQ(r.status, kStatusDone) << r.err;
    const std::string page = test::ReadFile("T.html");
    EXPECT_NE(page.find("<h1>Q-Club &lt;2026&gt; &amp; &quot;friends&quot;\u240D\u240A</h1>"), std::string::npos);
    EXPECT_NE(page.find("Made on 2027-01-01 00:00 UTC by peld"), std::string::npos);
    EXPECT_NE(page.find("4 h 50.8 min (290.8 minutes)"), std::string::npos);  // the totals, as held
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
    const auto before = std::distance(std::filesystem::directory_iterator("."), {});
    for (const Case& c : cases) {
        CommandResult r = RunPageCommand(c.args);
        EXPECT_EQ(r.status, kStatusRefused) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(test::ReadFile("OLD.html"), "old page");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), before) << "a file was left";
    }
    CommandResult refused = RunExportCommand({"A.RPT", "NOT.RPT"});
    EXPECT_EQ(refused.status, kStatusRefused);
    EXPECT_EQ(refused.out, "");
}

TEST(Commands, APageReplacedKeepsItsModeAndItsLink) {
    test::ScratchDir dir;
    test::WriteFile("A.RPT", "\"START\"\r\n\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
    std::filesystem::create_directory("pages");
    test::WriteFile("pages/real.html", "old");
    std::filesystem::permissions("pages/real.html", std::filesystem::perms(0640));
    std::filesystem::create_symlink("pages/real.html", "link.html");
    CommandResult r = RunPageCommand({"-o", "link.html", "A.RPT"});
    ASSERT_EQ(r.status, kStatusDone) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink("link.html"));
    EXPECT_NE(test::ReadFile("pages/real.html").find("<!DOCTYPE html>"), std::string::npos);
    EXPECT_EQ(std::filesystem::status("pages/real.html").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("pages"), {}), 1);
}

}  // namespace
}  // namespace peld
