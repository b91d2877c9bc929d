// Sources of a merge that cover the same time, and the period a history
// keeps of each log source.
#include <gtest/gtest.h>

#include "history/history.h"
#include "history/history_json.h"
#include "history/overlap.h"

namespace peld {
namespace {

// Checks how a merge notices that two inputs cover the same time, and how a source's period
// survives being written to JSON and read back. Small builders make log sources with a digest of
// one repeated letter, so equal letters stand for equal content, and wrap them as merge inputs.
// Hand-made cases pin the exact warning texts, the cutting of a span to its period and the parse
// errors. At the end FindOverlap is run on pseudo-random merges and held against a plain search of
// the pairs.
Source Log(const std::string& name, char sha, const char* first, const char* last, const char* month = nullptr) {
    Source s;
    s.kind = SourceKind::Log;
    s.name = name;
    s.size = 100;
    s.sha256 = std::string(64, sha);
    s.first = first;
    s.last = last;
    s.records = 10;
    if (month) s.period = ParseMonth(month);
    return s;
}

// A log given directly has no history, so its source stands for itself; in the expected messages
// it appears without an "in ..." part.
MergeInput Given(Source s) { return {std::move(s), std::nullopt}; }
MergeInput Report(const std::string& name, char sha, std::vector<Source> sources) {
    Source r;
    r.kind = SourceKind::Report;
    r.name = name;
    r.size = 50;
    r.sha256 = std::string(64, sha);
    // Copies the name and digest out of r, so it has to come before the return, which moves r
    // away.
    History h{name, r.sha256, std::move(sources)};
    return {std::move(r), std::move(h)};
}

TEST(Overlap, SourcesFromDifferentInputsThatCoverTheSameTime) {
    // One growing log: taken for November at the end of the month, and grown
    // whole a few days into December. A connection's lines taken with
    // November carry December 1st's stamps.
    const Source nov = Log("BBS.LOG", 'a', "Sun Nov 01 00:01:00 2026", "Tue Dec 01 00:20:00 2026", "2026-11");
    // The raw stamps of nov and dec overlap from 00:05 to 00:20 on December 1st. Only the cut of
    // nov to its month keeps the two apart.
    const Source dec = Log("BBS.LOG", 'b', "Tue Dec 01 00:05:00 2026", "Thu Dec 31 23:50:00 2026", "2026-12");
    const Source grown = Log("BBS.LOG", 'b', "Sun Nov 01 00:01:00 2026", "Thu Dec 03 08:00:00 2026");
    const Source copy = Log("COPY.LOG", 'c', "Sun Nov 01 00:01:00 2026", "Fri Nov 20 12:00:00 2026", "2026-11");
    const Source copy2 = Log("COPY2.LOG", 'd', "Sun Nov 01 00:01:00 2026", "Wed Nov 25 12:00:00 2026", "2026-11");
    // Rotated pieces of one log: the older ends before the newer begins.
    const Source rot1 = Log("BBS.LOG.1", 'e', "Sun Nov 01 00:01:00 2026", "Sun Nov 15 03:00:00 2026");
    // Begins five seconds after rot1 ends, on the same day. The pair is no overlap because spans
    // are compared to the second, though the messages speak of days.
    const Source rot = Log("BBS.LOG", 'f', "Sun Nov 15 03:00:05 2026", "Mon Nov 30 23:00:00 2026");
    Source noise = Log("NOISE.LOG", 'g', "line noise", "more noise");

    // The expected days are what all the named sources share: with three copies ending on November
    // 20th, 25th and 30th, the range stops at the 20th. Sources are named in the order the inputs
    // are given.
    const struct {
        const char* what;
        std::vector<MergeInput> inputs;
        const char* message;  // nullptr: none
    } cases[] = {
        {"two months of one log", {Report("NOV.RPT", '1', {nov}), Report("DEC.RPT", '2', {dec})}, nullptr},
        {"a month beside the grown log whole",
         {Report("NOV.RPT", '1', {nov}), Given(grown)},
         "BBS.LOG (2026-11) in NOV.RPT and BBS.LOG overlap on 2026-11-01 to 2026-11-30: those days are counted "
         "twice"},
        {"November from two copies of a growing log",
         {Given(copy), Report("NOV.RPT", '1', {nov})},
         "COPY.LOG (2026-11) and BBS.LOG (2026-11) in NOV.RPT overlap on 2026-11-01 to 2026-11-20: those days are "
         "counted twice"},
        {"three copies",
         {Given(copy), Given(copy2), Report("NOV.RPT", '1', {nov})},
         "COPY.LOG (2026-11), COPY2.LOG (2026-11) and BBS.LOG (2026-11) in NOV.RPT overlap on 2026-11-01 to "
         "2026-11-20: those days are counted three times"},
        {"rotated pieces given apart", {Given(rot1), Given(rot)}, nullptr},
        {"the sources of one report file are not compared", {Report("TWO.RPT", '1', {copy, nov})}, nullptr},
        {"the same source twice is counted twice, not an overlap", {Report("A.RPT", '1', {nov}), Given(nov)}, nullptr},
        {"a log without stamps covers no time", {Given(noise), Given(grown)}, nullptr},
    };
    for (const auto& c : cases) {
        std::optional<Overlapping> found = FindOverlap(c.inputs);
        if (c.message == nullptr) {
            EXPECT_FALSE(found) << c.what << ": " << found->message;
        } else {
            // Leaves the test when nothing was found, since the next line dereferences the result.
            ASSERT_TRUE(found) << c.what;
            EXPECT_EQ(found->message, c.message) << c.what;
        }
    }
    // One log's months are two sources; the same month twice is one source twice.
    EXPECT_TRUE(FindAllCountedTwice({Given(grown), Report("OTHER.RPT", '1', {})}).empty());
    // Both copies keep the digest of grown and differ only in period, so the checks below show
    // that digest and period together tell one source from another.
    Source dec_of_grown = grown;
    dec_of_grown.period = ParseMonth("2026-12");
    Source nov_of_grown = grown;
    nov_of_grown.period = ParseMonth("2026-11");
    EXPECT_TRUE(FindAllCountedTwice({Given(nov_of_grown), Given(dec_of_grown)}).empty());
    EXPECT_EQ(FindAllCountedTwice({Given(nov_of_grown), Report("NOV.RPT", '1', {nov_of_grown})}).size(), 1u);
}

TEST(Overlap, TheSpanIsCutToThePeriod) {
    const Source nov = Log("BBS.LOG", 'a', "Sun Nov 01 00:01:00 2026", "Tue Dec 01 00:20:00 2026", "2026-11");
    std::optional<Span> span = SpanOf(nov);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->from, (LineTime{2026, 11, 1, 0, 1, 0}));
    // The last stamp, 00:20 on December 1st, lies past the period and is pulled back to November's
    // last second. The first stamp, 00:01, is already inside and stays.
    EXPECT_EQ(span->to, (LineTime{2026, 11, 30, 23, 59, 59}));
    // Only the kind changes; stamps and period stay valid, so the kind alone must be what denies a
    // report a span.
    Source report = nov;
    report.kind = SourceKind::Report;
    EXPECT_FALSE(SpanOf(report));
}

TEST(HistoryJson, KeepsEachLogsPeriodAndReadsHistoriesWithout) {
    const std::string sha(64, 'a');
    History h{"NOV.RPT", sha, {Log("A.LOG", 'a', "x", "y", "2026-11"), Log("B.LOG", 'b', "x", "y")}};
    h.sources.push_back(Log("C.LOG", 'c', "x", "y"));
    // A period open at one end: the missing day is left out of the JSON, not written as null or
    // empty.
    h.sources.back().period = Period{ParseDay("2026-11-03"), std::nullopt};
    const std::string json = HistoryToJson(h);
    EXPECT_NE(json.find("\"period\":{\"from\":\"2026-11-01\",\"to\":\"2026-11-30\"}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"period\":{\"from\":\"2026-11-03\"}"), std::string::npos) << json;
    HistoryParse back = ParseHistory(json);
    ASSERT_TRUE(back.history) << back.error;
    EXPECT_EQ(*back.history, h);
    EXPECT_FALSE(back.history->sources[1].period);  // as a history written before periods

    // In the case from 2027-01-01 to 2026-12-31 month and day alone look in order, so the check
    // has to weigh the year first.
    const struct {
        const char* period;
        const char* error;
    } bad[] = {
        {"\"2026-11\"", "sources[0].period is not an object"},
        {"{\"from\":\"2026-02-30\"}", "sources[0].period.from is not a day (YYYY-MM-DD)"},
        {"{\"to\":7}", "sources[0].period.to is not a string"},
        {"{\"from\":\"2026-11-02\",\"to\":\"2026-11-01\"}", "sources[0].period ends before it begins"},
        {"{\"from\":\"2027-01-01\",\"to\":\"2026-12-31\"}", "sources[0].period ends before it begins"},
        // Past the year 9999 (a stamp has four digits of year), or before 0.
        {"{\"to\":\"10000-01-01\"}", "sources[0].period.to is not a day (YYYY-MM-DD)"},
        {"{\"from\":\"9999-12-31\",\"to\":\"+10000-01-01\"}", "sources[0].period.to is not a day (YYYY-MM-DD)"},
        {"{\"from\":\"-001-01-01\"}", "sources[0].period.from is not a day (YYYY-MM-DD)"},
    };
    for (const auto& b : bad) {
        std::string text = HistoryToJson(History{"NOV.RPT", sha, {Log("A.LOG", 'a', "x", "y")}});
        // Puts the bad period right after the record count. The 12 is the length of "records":10
        // with its quotes, and Log sets 10 records, so changing that number there breaks this
        // search.
        text.replace(text.find("\"records\":10"), 12, std::string("\"records\":10,\"period\":") + b.period);
        HistoryParse p = ParseHistory(text);
        EXPECT_FALSE(p.history) << b.period;
        EXPECT_EQ(p.error, b.error) << b.period;
    }
}

}  // namespace
}  // namespace peld

namespace peld {
namespace {

// The search for the first overlap, looked at pair by pair in the order
// given: what the sweep over the spans in time order must find too.
std::optional<std::pair<std::size_t, std::size_t>> FirstPairByPair(const std::vector<MergeInput>& inputs) {
    // The source pointer refers into the inputs, which must stay unchanged while the places are in
    // use.
    struct Place {
        const Source* source;
        std::size_t input;
        Span span;
    };
    std::vector<Place> places;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // The history is read without a check, so this search takes only inputs that carry one, as
        // those made by Report do.
        const std::vector<Source>& sources = inputs[i].history->sources;
        for (const Source& s : sources)
            if (std::optional<Span> span = SpanOf(s)) places.push_back({&s, i, *span});
    }
    // Places stand in input order, so the first hit has the earliest possible first source and,
    // for it, the earliest partner. Both comparisons are strict: a span ending at 23:00:00 and one
    // beginning at 23:00:00 do not overlap.
    for (std::size_t a = 0; a < places.size(); ++a)
        for (std::size_t b = a + 1; b < places.size(); ++b)
            if (places[a].input != places[b].input && places[a].source->sha256 != places[b].source->sha256 &&
                places[a].span.from < places[b].span.to && places[b].span.from < places[a].span.to)
                return std::pair{places[a].input, places[b].input};
    return std::nullopt;
}

TEST(Overlap, TheSweepFindsWhatEveryPairWouldOverManyRandomMerges) {
    // A fixed seed gives the same merges on each run, so a failing round number can be reproduced.
    std::uint32_t seed = 20270102;
    const auto next = [&](std::uint32_t below) {
        // Unsigned arithmetic wraps around here by design. The low bits of such a generator repeat
        // quickly, which is why the next line drops eight of them.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    // Takes a day counted from 0. Day 59 loses 31 and then 28, leaving 0 in the third month: "Sun
    // Mar 01".
    const auto stamp = [](std::uint32_t day, std::uint32_t hour) {
        // Days of 2026 from January 1st (a Thursday).
        static const char* kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
        static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int month = 0, d = static_cast<int>(day);
        while (d >= kLengths[month]) d -= kLengths[month++];
        static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        char text[48];
        std::snprintf(text, sizeof text, "%s %s %02d %02u:00:00 2026", kDays[day % 7], kMonths[month], d + 1, hour);
        return std::string(text);
    };
    int overlaps = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<MergeInput> inputs;
        const std::uint32_t count = 2 + next(4);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::vector<Source> sources;
            for (std::uint32_t k = 0, n = 1 + next(5); k < n; ++k) {
                // The largest day is 359 + 5 = 364, December 31st, so stamp never runs past its
                // twelve months.
                const std::uint32_t from = next(360), length = next(6);
                // Twenty letters for up to 25 sources make equal digests common, which exercises
                // the rule that equal content is not an overlap.
                const char sha = static_cast<char>('a' + next(20));
                // The end is at hour 23, so even a span of length 0 does not end before it begins.
                // Just one number is drawn inside this call; a second would make the sequence
                // depend on the order in which the compiler evaluates arguments.
                sources.push_back(
                    Log("L" + std::to_string(k), sha, stamp(from, next(24)).c_str(), stamp(from + length, 23).c_str()));
            }
            inputs.push_back(Report("R" + std::to_string(i) + ".RPT", static_cast<char>('0' + i), sources));
        }
        const auto want = FirstPairByPair(inputs);
        const std::optional<Overlapping> got = FindOverlap(inputs);
        // Once both agree, a found overlap also means that want holds a pair, so it can be
        // dereferenced below.
        ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round;
        if (!got) continue;
        ++overlaps;
        // Looks for the report names because the log names L0 to L4 recur in different reports.
        EXPECT_NE(got->message.find("in R" + std::to_string(want->first) + ".RPT"), std::string::npos)
            << "round " << round << ": " << got->message;
        EXPECT_NE(got->message.find("in R" + std::to_string(want->second) + ".RPT"), std::string::npos)
            << "round " << round << ": " << got->message;
    }
    // Guards against a test that proves nothing: of 300 rounds at least 31 must have an overlap
    // and at least 11 must have none.
    EXPECT_GT(overlaps, 30);
    EXPECT_LT(overlaps, 290);
}

}  // namespace
}  // namespace peld
