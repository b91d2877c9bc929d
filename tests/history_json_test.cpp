// The history file's JSON: written and read back, and every kind of damage
// read as a clear message instead of a crash.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "history/history_file.h"
#include "history/history_json.h"

namespace peld {
namespace {

// Parentheses are needed: with braces the 64 would be taken as a character and the string would be
// two characters long.
const std::string kShaA(64, 'a');
// Sixteen hex digits four times over, 64 in all: well formed for the parser, but not the digest of
// any file used here.
const std::string kShaB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// One source of each kind, in an order other tests index by: sources[0] is the log with its
// stamps, record count and via, sources[1] the report file with only the members both kinds share.
// The quotes in the report file's name make the writer escape them.
History Sample() {
    Source log;
    log.kind = SourceKind::Log;
    log.name = "DEC.LOG";
    log.size = 1234;
    log.sha256 = kShaB;
    log.first = "Tue Dec  1 00:00:10 2026";
    log.last = "Thu Dec 31 23:59:01 2026";
    log.records = 4567;
    log.via = "NOV-DEC.RPT";
    Source rpt;
    rpt.kind = SourceKind::Report;
    rpt.name = "OLD \"1\".RPT";
    rpt.size = 99;
    rpt.sha256 = kShaA;
    return History{"YEAR.RPT", kShaA, {log, rpt}};
}

TEST(HistoryJson, WritesTheDocumentedLayout) {
    // The whole text is compared byte by byte, so member order, blanks and the single line for
    // each source are all fixed. The report file's line ends after its digest: first, last,
    // records and via are not written for it.
    EXPECT_EQ(HistoryToJson(Sample()),
              "{\n"
              "  \"format\": \"peld-history\",\n"
              "  \"version\": 1,\n"
              "  \"report\": {\"name\":\"YEAR.RPT\",\"sha256\":\"" +
                  kShaA +
                  "\"},\n"
                  "  \"sources\": [\n"
                  "    {\"kind\":\"log\",\"name\":\"DEC.LOG\",\"size\":1234,\"sha256\":\"" +
                  kShaB +
                  "\",\"first\":\"Tue Dec  1 00:00:10 2026\",\"last\":\"Thu Dec 31 23:59:01 2026\","
                  "\"records\":4567,\"via\":\"NOV-DEC.RPT\"},\n"
                  "    {\"kind\":\"report\",\"name\":\"OLD \\\"1\\\".RPT\",\"size\":99,\"sha256\":\"" +
                  kShaA +
                  "\"}\n"
                  "  ]\n"
                  "}\n");
    EXPECT_EQ(HistoryToJson(History{"E.RPT", kShaA, {}}).substr(0, 2), "{\n");
    // The writer sets an empty list on one line and does not object to it, although ParseHistory
    // refuses a history without sources. Such a text can be written but not read back.
    EXPECT_NE(HistoryToJson(History{"E.RPT", kShaA, {}}).find("\"sources\": []\n}\n"), std::string::npos);
}

// A history that keeps what later writers add: a log's records digest and the
// report files its sources came through.
History Joined() {
    History h = Sample();
    h.sources[0].records_sha256 = kShaA;
    // Its name is the one the log's via gives, so the list of report files passed through holds
    // the file that via refers to.
    Source nov_dec;
    nov_dec.kind = SourceKind::Report;
    nov_dec.name = "NOV-DEC.RPT";
    nov_dec.size = 500;
    nov_dec.sha256 = kShaB;
    h.through = {nov_dec};
    return h;
}

TEST(HistoryJson, WritesTheReportFilesItCameThroughAfterTheSources) {
    const std::string text = HistoryToJson(Joined());
    // The records digest stands between the record count and via. Sample() leaves it empty, and
    // there the layout test shows no such member at all.
    EXPECT_NE(text.find("\"records\":4567,\"records_sha256\":\"" + kShaA + "\",\"via\":\"NOV-DEC.RPT\"}"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  ],\n  \"through\": [\n    {\"kind\":\"report\",\"name\":\"NOV-DEC.RPT\",\"size\":500,"
                        "\"sha256\":\"" +
                        kShaB + "\"}\n  ]\n}\n"),
              std::string::npos)
        << text;
}

// A batch's history also holds the generation its report file replaced.
History WithPrevious() {
    History h = Sample();
    // The new report file takes digest B and the replaced one keeps A, so a digest alone tells
    // which generation a file belongs to. The older generation holds just the report file's
    // source, which keeps the two source lists different as well.
    h.report_sha256 = kShaB;
    h.previous = Generation{kShaA, {Sample().sources[1]}};
    return h;
}

TEST(HistoryJson, ThePreviousGenerationFollowsTheFieldsAnOlderReaderKnows) {
    const std::string text = HistoryToJson(WithPrevious());
    // Everything up to the sources is as before; "previous" comes last.
    const std::string plain = HistoryToJson(History{"YEAR.RPT", kShaB, Sample().sources});
    // Both texts end in a closing newline, brace and newline. Those 3 bytes are cut off, because
    // in the longer text a comma and "previous" follow the sources there; all that comes before
    // must be equal.
    EXPECT_EQ(text.substr(0, plain.size() - 3), plain.substr(0, plain.size() - 3));
    // The Generation was built without a name, yet its report member carries one: the writer
    // repeats the history's own YEAR.RPT. The nested lines are indented two blanks deeper than the
    // outer ones.
    EXPECT_NE(text.find(",\n  \"previous\": {\n    \"report\": {\"name\":\"YEAR.RPT\",\"sha256\":\"" + kShaA +
                        "\"},\n    \"sources\": [\n      {\"kind\":\"report\""),
              std::string::npos)
        << text;
}

TEST(HistoryJson, ReadsBackWhatItWrites) {
    History both = Joined();
    // The fullest case: both generations carry sources and a list of report files passed through,
    // so a list read into the wrong generation, or lost from the inner one, breaks the comparison
    // below.
    both.previous = Generation{kShaB, Sample().sources, Joined().through};
    for (const History& h : {Sample(), Joined(), WithPrevious(), both}) {
        HistoryParse p = ParseHistory(HistoryToJson(h));
        // This has to be an ASSERT, as the next line dereferences the history; a failed parse then
        // ends the test with the parser's message.
        ASSERT_TRUE(p.history) << p.error;
        EXPECT_EQ(*p.history, h);
    }
}

// Histories are read by the library's parser, or, for text of the plain
// kind histories are written in, straight into their structures: both must
// give the same history, and a text the plain reading leaves is read, or
// refused with its message, by the library's. A byte order mark in front
// leaves any text to the library's parser.
TEST(HistoryJson, PlainTextReadsAsTheLibraryReadsIt) {
    History plain = Joined();
    plain.sources[1].name = "OLD.RPT";  // no quote to escape
    plain.sources[0].period = ParseMonth("2026-12");
    plain.sources[0].partial_from = "Wed Dec 16 10:00:00 2026";
    Activity a;
    // The pairs [2,75] and [1,-3] are searched for in the written text further down, so changing
    // these numbers means changing those searches. They need not add up: sessions and unended come
    // to 3 here against 2 in by_hour, and reading does not mind.
    a.by_hour[23] = {2, 75};
    a.by_day["2026-12-03"] = {2, 75};
    a.sessions = {0, 0, 1, 1, 0};
    a.unended = 1;
    a.doubtful.over_a_day = {1, -3};
    plain.sources[0].activity = a;
    History both = plain;
    both.previous = Generation{kShaB, plain.sources, plain.through};
    const std::string report = "\"report\":{\"name\":\"Y\",\"sha256\":\"" + kShaA + "\"}";
    // The closing brace is left off on purpose, so that a case can add members to the source
    // before closing it. In the same way head ends in a comma, ready for the sources.
    const std::string source = "{\"kind\":\"report\",\"name\":\"A\",\"size\":0,\"sha256\":\"" + kShaA + "\"";
    const std::string head = "{\"format\":\"peld-history\",\"version\":1," + report + ",";
    // The order counts: the checks after the loop pick texts by index (0 to 3 and 6 as plainly
    // read, 4 as left to the library). A new text put in before those shifts them, so add it
    // further down.
    const std::vector<std::string> texts = {
        HistoryToJson(plain),
        HistoryToJson(both),
        // What a later writer may add, blanks of every kind, the largest
        // numbers of the plain kind.
        head + "\"sources\":[" + source +
            ",\"x\":[true,false,null,[],{},{\"y\":[0,9999999999999999999]}]}],\r\n\t\"z\" : { } }",
        // Members in another order, a report file's source with members
        // only a log's are read for (left out of the history), minutes at
        // the ends of their range.
        "{\"sources\":[{\"activity\":" + ActivityToJson(a) +
            ",\"records\":3,\"last\":\"\",\"first\":\"\",\"sha256\":\"" + kShaB +
            "\",\"size\":1,\"name\":\"L\",\"kind\":\"log\"}],\"report\":{\"sha256\":\"" + kShaA +
            "\",\"name\":\"Y\"},\"version\":1,\"format\":\"peld-history\"}",
        head + "\"sources\":[" + source + ",\"records\":\"x\",\"activity\":[]}]}",
        head + "\"sources\":[" + source + ",\"records\":3,\"first\":\"\"}]}",
        [&] {
            // The first [2,75] in the text is the hour's, as hours are written before days. The
            // values put in are the largest signed 64-bit number and one more than the smallest,
            // and both must still be read plainly.
            std::string text = HistoryToJson(plain);
            text.replace(text.find("[1,-3]"), 6, "[1,-9223372036854775807]");
            text.replace(text.find("[2,75]"), 6, "[2,9223372036854775807]");
            return text;
        }(),
        // Damage that is still JSON: the same message either way.
        [&] {
            std::string text = HistoryToJson(plain);
            // One more than the largest signed 64-bit number, so these minutes no longer fit,
            // though the text is still good JSON.
            return text.replace(text.find("[2,75]"), 6, "[2,9223372036854775808]");
        }(),
        [&] {
            std::string text = HistoryToJson(plain);
            // JSON allows -0 as a way to write zero. The loop does not say whether it is taken or
            // refused, only that both ways of reading agree.
            return text.replace(text.find("[1,-3]"), 6, "[1,-0]");
        }(),
        [&] {
            std::string text = HistoryToJson(plain);
            // The same day twice in one object. A reader that let the later one win, or added the
            // two up, would differ from one that refuses repeated members.
            const std::string day = "\"2026-12-03\":[2,75]";
            return text.replace(text.find(day), day.size(), day + "," + day);
        }(),
        head + "\"sources\":[" + source + ",\"kind\":\"report\"}]}",
        "{\"format\":\"peld-history\",\"version\":1," + report + "," + report + ",\"sources\":[" + source + "}]}",
        head + "\"sources\":[]}",
        head + "\"sources\":[" + source + ",\"size\":\"12\"}]}",
        head + "\"sources\":[" + source + ",\"x\":1,\"x\":2}]}",
        head + "\"sources\":[" + source + ",\"x\":" + std::string(30, '[') + std::string(30, ']') + "}]}",
        "{\"format\":\"peld-history\",\"version\":2}",
        "{\"format\":\"peld-history\",\"version\":1}",
        "[1,2]",
        "\"peld-history\"",
        std::string(40, '[') + std::string(40, ']'),
        // Not JSON at all, or not of the plain kind.
        head + "\"sources\":[" + source + "}],}",
        head + "\"sources\":[" + source + ",\"size\":012}]}",
        head + "\"sources\":[" + source + ",\"size\":1.5}]}",
        head + "\"sources\":[" + source + ",\"size\":-1}]}",
        head + "\"sources\":[" + source + ",\"size\":18446744073709551616}]}",
        head + "\"sources\":[" + source + "}]} x",
        "{\"format\":tru}",
        "",
    };
    for (const std::string& text : texts) {
        const HistoryParse ours = ParseHistory(text);
        const HistoryParse library = ParseHistory("\xEF\xBB\xBF" + text);
        // Two empty results compare equal, so this also holds when both refuse the text; it fails
        // when only one of them does.
        EXPECT_EQ(ours.history, library.history) << text;
        // The plain reader may leave a text alone, which is no failure, but it must not be more
        // lenient than the library: if it returns a history where the library refused, the
        // comparison with an empty optional fails.
        if (const std::optional<History> direct = ReadPlainHistory(text)) {
            EXPECT_EQ(direct, library.history) << text;
        }
        // The library counts the mark in its columns.
        if (ours.error.find("column") == std::string::npos) {
            EXPECT_EQ(ours.error, library.error) << text;
        }
        // Exactly one of the two is given: a history with no error, or an error with no history.
        EXPECT_EQ(ours.history.has_value(), ours.error.empty()) << text;
    }
    // What peld writes, and what a later writer may add, is read without
    // the library: a merge reads thousands of histories.
    for (std::size_t i : {0u, 1u, 2u, 3u, 6u}) {
        EXPECT_TRUE(ReadPlainHistory(texts[i])) << texts[i];
    }
    // Agreeing with the library is not enough, since both could lose the same member; here the
    // result is held against the structures the texts were written from.
    EXPECT_EQ(ReadPlainHistory(texts[0]), plain);
    EXPECT_EQ(ReadPlainHistory(texts[1]), both);
    EXPECT_TRUE(ParseHistory(texts[4]).history);  // kept, though not read plainly
    // The text gives "records" as the string "x", but on a report file's source that member is not
    // read, so the count keeps its default and the wrong type is not an error.
    EXPECT_EQ(ParseHistory(texts[4]).history->sources.at(0).records, 0u);
}

// A month counted from a line inside it keeps that stamp in its period and
// reads it back; a period without it (older histories) reads as counted whole.
TEST(HistoryJson, APartialPeriodKeepsTheStampItWasCountedFrom) {
    History h = Sample();
    // A reference into h, so the change made further down after the first round trip also changes
    // what is written the second time.
    Source& log = h.sources.at(0);
    log.period = ParseMonth("2026-12");
    log.partial_from = "Wed Dec 16 10:00:00 2026";
    const std::string text = HistoryToJson(h);
    EXPECT_NE(text.find("\"partial_from\":\"Wed Dec 16 10:00:00 2026\""), std::string::npos) << text;
    HistoryParse p = ParseHistory(text);
    ASSERT_TRUE(p.history) << p.error;
    EXPECT_EQ(*p.history, h);

    // The second half keeps the month but clears the stamp: the period must survive without it, as
    // it does not depend on the stamp being there.
    log.partial_from.clear();
    p = ParseHistory(HistoryToJson(h));
    ASSERT_TRUE(p.history) << p.error;
    EXPECT_TRUE(p.history->sources.at(0).partial_from.empty());
    EXPECT_EQ(p.history->sources.at(0).period, ParseMonth("2026-12"));
}

TEST(HistoryJson, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    History h = Sample();
    // The literal is split because C is a hex digit: in one piece the escape would run on and take
    // it in. The expected name below is split for the same reason.
    h.sources[0].name =
        "D\xE9"
        "C.LOG";  // Latin-1 é
    // The round trip is not exact for such a name: the lone byte E9 is no complete UTF-8 sequence
    // and comes back as the three bytes of U+FFFD. The history can still be written and read, but
    // its name no longer equals the one given.
    HistoryParse p = ParseHistory(HistoryToJson(h));
    ASSERT_TRUE(p.history) << p.error;
    EXPECT_EQ(p.history->sources[0].name,
              "D\xEF\xBF\xBD"
              "C.LOG");
}

TEST(HistoryJson, AcceptsWhatALaterWriterMayAdd) {
    // Several liberties at once: a byte order mark, members in reverse order with the format last,
    // unknown members at two levels, a digest in capitals, and a string as the records of a report
    // file. Members therefore have to be found by name, not by position.
    const std::string text = "\xEF\xBB\xBF{\"sources\":[{\"kind\":\"report\",\"name\":\"A\",\"size\":0,\"sha256\":\"" +
                             std::string(64, 'F') +
                             "\",\"records\":\"ignored\",\"colour\":1}],"
                             "\"version\":1,\"extra\":[1,2],\"report\":{\"name\":\"Y\",\"sha256\":\"" +
                             kShaA + "\"},\"format\":\"peld-history\"}";
    HistoryParse p = ParseHistory(text);
    ASSERT_TRUE(p.history) << p.error;
    EXPECT_EQ(p.history->sources.at(0).sha256, std::string(64, 'f'));  // upper-case hex read as lower
}

TEST(HistoryJson, DamageIsAMessageNamingThePlace) {
    const std::string sha = "\"" + kShaA + "\"";
    const std::string head =
        "{\"format\":\"peld-history\",\"version\":1,\"report\":{\"name\":\"Y\",\"sha256\":" + sha + "},";
    auto with_source = [&](const std::string& source) { return head + "\"sources\":[" + source + "]}"; };
    // Complete but for first, last and records, which a log must have. The cases add them one by
    // one, and each message names the next one still missing.
    const std::string log_ok = "\"kind\":\"log\",\"name\":\"L\",\"size\":1,\"sha256\":" + sha;
    const std::string one = "\"sources\":[{\"kind\":\"report\",\"name\":\"A\",\"size\":1,\"sha256\":" + sha + "}],";
    struct Case {
        std::string text;
        const char* error_part;
    };
    // The texts grow by one good member at a time, which fixes the order of the checks: format,
    // version, report, then sources. Version 2 alone is thus called a later version, not a missing
    // report. The unclosed run of brackets must fail on its depth before its missing ends are
    // noticed. Among the numbers, 1.5 and the 23-digit one are JSON but not whole numbers the
    // reader takes, while 1e400 is beyond a double and is refused as not JSON.
    const std::vector<Case> cases = {
        {"", "it is not JSON"},
        {"{", "it is not JSON"},
        {"{\"format\":\"peld-history\",}", "it is not JSON"},
        {"\"\xFF\"", "it is not JSON"},  // not UTF-8
        {std::string(100000, '['), "the file nests deeper than 32 levels"},
        {head + "\"sources\":[]} trailing", "it is not JSON"},
        {"[]", "the file is not a JSON object"},
        {"{}", "is not a peld history"},
        {"{\"format\":\"peld-report\"}", "is not a peld history"},
        {"{\"format\":\"peld-history\"}", "the history.version is missing"},
        {"{\"format\":\"peld-history\",\"version\":2}", "its version is later than the one this peld reads (1)"},
        {"{\"format\":\"peld-history\",\"version\":0}", "its version is not the one this peld reads (1)"},
        {"{\"format\":\"peld-history\",\"version\":\"1\"}", "its version is not a whole number"},
        {"{\"format\":\"peld-history\",\"version\":1.0}", "its version is not a whole number"},
        {"{\"format\":\"peld-history\",\"version\":1}", "the history.report is missing"},
        {"{\"format\":\"peld-history\",\"version\":1,\"report\":[]}", "report is not an object"},
        {"{\"format\":\"peld-history\",\"version\":1,\"report\":{\"name\":\"Y\"}}", "report.sha256 is missing"},
        {"{\"format\":\"peld-history\",\"version\":1,\"report\":{\"name\":\"Y\",\"sha256\":\"abc\"}}",
         "report.sha256 is not 64 hexadecimal digits"},
        {"{\"format\":\"peld-history\",\"version\":1,\"report\":{\"name\":7,\"sha256\":" + sha + "}}",
         "report.name is not a string"},
        {head + "\"x\":1}", "the history.sources is missing"},
        {head + "\"sources\":{}}", "sources is not an array"},
        {with_source("1"), "sources[0] is not an object"},
        {with_source("{\"kind\":\"tape\"}"), "sources[0].kind is neither \"log\" nor \"report\""},
        {with_source("{" + log_ok + ",\"first\":\"\",\"last\":\"\",\"records\":3}, {\"kind\":\"report\"}"),
         "sources[1].name is missing"},
        {with_source("{\"kind\":\"report\",\"name\":\"A\",\"size\":-1,\"sha256\":" + sha + "}"),
         "sources[0].size is not a whole number of 0 or more"},
        {with_source("{\"kind\":\"report\",\"name\":\"A\",\"size\":1.5,\"sha256\":" + sha + "}"),
         "sources[0].size is not a whole number"},
        {with_source("{\"kind\":\"report\",\"name\":\"A\",\"size\":1e400,\"sha256\":" + sha + "}"), "it is not JSON"},
        {with_source("{\"kind\":\"report\",\"name\":\"A\",\"size\":99999999999999999999999,\"sha256\":" + sha + "}"),
         "sources[0].size is not a whole number"},
        {with_source("{" + log_ok + "}"), "sources[0].first is missing"},
        {with_source("{" + log_ok + ",\"first\":\"\",\"last\":\"\"}"), "sources[0].records is missing"},
        {with_source("{" + log_ok + ",\"first\":\"\",\"last\":\"\",\"records\":1,\"via\":null}"),
         "sources[0].via is not a string"},
        {head + one + "\"previous\":[]}", "previous is not an object"},
        {head + one + "\"previous\":{\"sources\":[]}}", "previous.report is missing"},
        {head + one + "\"previous\":{\"report\":{\"sha256\":\"x\"},\"sources\":[]}}",
         "previous.report.sha256 is not 64 hexadecimal digits"},
        {head + one + "\"previous\":{\"report\":{\"sha256\":" + sha + "},\"sources\":[1]}}",
         "previous.sources[0] is not an object"},
    };
    for (const Case& c : cases) {
        HistoryParse p;
        // Only the first 80 characters are shown on failure, since one of the texts is 100000
        // brackets long.
        ASSERT_NO_THROW(p = ParseHistory(c.text)) << c.text.substr(0, 80);
        EXPECT_FALSE(p.history) << c.text.substr(0, 80);
        EXPECT_NE(p.error.find(c.error_part), std::string::npos) << c.text.substr(0, 80) << "\n  gave: " << p.error;
    }
}

// Files made to break the reader or to hide what a report file holds: each
// refused with a short message that names the place and never shows what
// stands there (the marker, an escape sequence, a long text).
TEST(HistoryJson, HostileHistoriesAreRefusedWithoutShowingTheirValues) {
    const std::string sha = "\"" + kShaA + "\"";
    const std::string top =
        "\"format\":\"peld-history\",\"version\":1,\"report\":{\"name\":\"Y\",\"sha256\":" + sha + "}";
    const std::string source = "{\"kind\":\"report\",\"name\":\"A\",\"size\":9,\"sha256\":" + sha + "}";
    const std::string sources = "\"sources\":[" + source + "]";
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');  // 200 KB, well formed
    // The doubled backslash puts JSON's own escape into the text, six printable characters; only a
    // parser turns them into the ESC byte. The checks below therefore look for the word and for
    // the decoded byte. The 5000 letters would push a message that quotes the value past its
    // length limit.
    const std::string marker = "HIDDEN\\u001b[2J" + std::string(5000, 'x');        // an escape sequence, once read
    struct Case {
        const char* what;
        std::string text;
        const char* error_part;
    };
    // Some of these texts lack a version or a report and must still be refused for their depth or
    // their repeated member, so both are found before the members themselves are checked. A
    // repeated member may not simply replace the first: in the second-list case the empty list
    // would then hide the source. Where the repeated name is itself hostile, the message puts
    // fixed words in its place.
    const std::vector<Case> cases = {
        {"nested brackets as the version", "{\"format\":\"peld-history\",\"version\":" + deep + "}",
         "the file nests deeper than 32 levels"},
        {"nested brackets in a member no reader knows", "{" + top + "," + sources + ",\"x\":" + deep + "}",
         "the file nests deeper than 32 levels"},
        {"nested objects in a source",
         [] {
             std::string nested = "1";
             // Forty objects inside the outer object and its array make 42 levels, past the limit
             // of 32. Objects have to count towards the depth just as arrays do.
             for (int i = 0; i < 40; ++i) nested = "{\"a\":" + nested + "}";
             return "{\"format\":\"peld-history\",\"sources\":[" + nested + "]}";
         }(),
         "the file nests deeper than 32 levels"},
        {"a second sources list that would hide the first", "{" + top + "," + sources + ",\"sources\":[]}",
         "the file has the member sources twice"},
        {"a second sha256 in the report", "{\"report\":{\"sha256\":" + sha + ",\"sha256\":" + sha + "}}",
         "report has the member sha256 twice"},
        {"a second name in a source", "{" + top + ",\"sources\":[" + source + ",{\"name\":\"A\",\"name\":\"B\"}]}",
         "sources[1] has the member name twice"},
        {"a member twice whose name is hostile", "{\"" + marker + "\":1,\"" + marker + "\":2}",
         "the file has the member a member whose name is not shown twice"},
        {"no sources at all", "{" + top + ",\"sources\":[]}", "sources is empty: a history names at least one source"},
        {"a long string that is not UTF-8", "{\"format\":\"" + marker + "\xFF\"}",
         "it is not JSON: parse error at line 1"},
        {"a long string that is not JSON", "{\"format\":\"" + marker + "\\q\"}",
         "it is not JSON: parse error at line 1"},
        {"a long number too large", "{\"version\":1" + std::string(5000, '0') + "e99999}", "it is not JSON"},
        {"a log in the list of report files passed through",
         "{" + top + "," + sources + ",\"through\":[{\"kind\":\"log\",\"name\":\"L\",\"size\":1,\"sha256\":" + sha +
             ",\"first\":\"\",\"last\":\"\",\"records\":1}]}",
         "through[0].kind is not \"report\""},
        {"a records digest that is not one",
         "{" + top + ",\"sources\":[{\"kind\":\"log\",\"name\":\"L\",\"size\":1,\"sha256\":" + sha +
             ",\"first\":\"\",\"last\":\"\",\"records\":1,\"records_sha256\":\"" + marker + "\"}]}",
         "sources[0].records_sha256 is not 64 hexadecimal digits"},
    };
    for (const Case& c : cases) {
        HistoryParse p;
        ASSERT_NO_THROW(p = ParseHistory(c.text)) << c.what;
        EXPECT_FALSE(p.history) << c.what;
        EXPECT_NE(p.error.find(c.error_part), std::string::npos) << c.what << "\n  gave: " << p.error.substr(0, 200);
        // The limit holds for each case, also those whose value is thousands of characters long,
        // so a message cannot contain such a value whole.
        EXPECT_LT(p.error.size(), 200u) << c.what;
        EXPECT_EQ(p.error.find("HIDDEN"), std::string::npos) << c.what;
        EXPECT_EQ(p.error.find('\x1b'), std::string::npos) << c.what;
    }
}

// The report file in place is described by either generation: the new one, or
// the one it replaced when a batch was killed between the two renames.
TEST(HistoryJson, EitherGenerationDescribesItsReportFile) {
    const std::string text = HistoryToJson(WithPrevious());
    const std::string kShaC(64, 'c');
    struct Case {
        const std::string* in_place;
        HistoryState state;
        std::vector<Source> sources;
    };
    // Digest B is the new generation's and finds both sources; A is the replaced one's and finds
    // its single report file; C belongs to neither, so the history is stale and gives no sources.
    const Case cases[] = {
        {&kShaB, HistoryState::Used, Sample().sources},
        {&kShaA, HistoryState::Used, {Sample().sources[1]}},
        {&kShaC, HistoryState::Stale, {}},
    };
    for (const Case& c : cases) {
        // The lookup takes the digest of the report file in place and compares it with the
        // generations in the history text; no file is read from disk in this test.
        HistoryLookup lookup = ResolveHistory("YEAR.RPT", *c.in_place, FileRead{text, 0});
        EXPECT_EQ(lookup.state, c.state) << *c.in_place;
        if (c.state != HistoryState::Used) continue;
        ASSERT_TRUE(lookup.history);
        // When the older generation matches, its digest and sources move up into the returned
        // history. Callers read the same fields whichever one was found.
        EXPECT_EQ(lookup.history->report_sha256, *c.in_place);
        EXPECT_EQ(lookup.history->sources, c.sources);
        // The result describes one generation only: previous is dropped when the new one matched,
        // too.
        EXPECT_FALSE(lookup.history->previous);
    }
}

TEST(HistoryJson, ParseErrorsSayWhere) {
    // The bare word on the second line is the damage. The message must give that line, but without
    // the JSON library's own exception tag in front.
    HistoryParse p = ParseHistory("{\n  \"format\": peld\n}");
    EXPECT_NE(p.error.find("line 2"), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find("[json.exception"), std::string::npos) << p.error;
}

// A log source's activity: written on its line and read back whole; older
// histories without it read as before (none); a damaged one is refused by
// its place, a list of the wrong length and a negative connect count too.
Activity SampleActivity() {
    Activity a;
    // Hour 23 and weekday 6 are the last places of their lists, so a list written or read one
    // short would lose them. Connects come to 3 in each view (2 placed and 1 not), while the
    // minutes of the separate pairs all differ, so that two members swapped on the way show up.
    a.by_hour[23] = {2, 75};
    a.by_weekday[6] = {2, 75};
    a.by_day["2027-01-03"] = {2, 75};
    a.sessions = {0, 0, 1, 1, 0};
    a.unplaced = {1, 20};
    a.unplaced_hour = {1, 7};
    a.unended = 1;
    a.doubtful.across_restart = {1, 65};
    a.doubtful.over_a_day = {1, -3};  // a credit may be negative
    return a;
}

TEST(HistoryJsonActivity, RoundTripsOnTheSourcesLine) {
    History h = Sample();
    h.sources[0].activity = SampleActivity();
    // Copied after the activity is set, so the older generation carries it as well and the round
    // trip covers both places.
    h.previous = Generation{kShaB, h.sources, {}};
    const std::string json = HistoryToJson(h);
    EXPECT_NE(json.find(",\"records\":4567,\"activity\":{\"hours\":[[0,0],"), std::string::npos) << json;
    // The 75 minutes close the 24 hours and stand after six empty weekdays. The two doubtful pairs
    // are written as plain members of the activity, without an object of their own, and via still
    // comes last on the line.
    EXPECT_NE(json.find("[2,75]],\"weekdays\":[[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[2,75]],"
                        "\"days\":{\"2027-01-03\":[2,75]},\"sessions\":[0,0,1,1,0],\"unplaced\":[1,20],"
                        "\"unplaced_hour\":[1,7],\"unended\":1,\"across_restart\":[1,65],\"over_a_day\":[1,-3]},"
                        "\"via\":\"NOV-DEC.RPT\"}"),
              std::string::npos)
        << json;
    HistoryParse p = ParseHistory(json);
    ASSERT_TRUE(p.history) << p.error;
    EXPECT_EQ(*p.history, h);
    // Without it, as a history written before it was kept.
    p = ParseHistory(HistoryToJson(Sample()));
    ASSERT_TRUE(p.history) << p.error;
    EXPECT_FALSE(p.history->sources[0].activity);
}

TEST(HistoryJsonActivity, ADamagedOneIsRefusedByItsPlace) {
    History h = Sample();
    h.sources[0].activity = SampleActivity();
    const std::string good = HistoryToJson(h);
    struct Case {
        std::string from, to;  // replaced in the good file
        const char* error_part;
    };
    // Each case swaps the first match in a good file and leaves it valid JSON, so the refusal
    // comes from the activity's own checks. Taking out one [0,0] leaves 23 hours or 6 weekdays;
    // renaming the object to "x" keeps its contents under a member that is ignored. Days must be
    // real dates written in full: both 2027-02-30 and 2027-1-3 are refused. Connect counts may not
    // be negative, whereas minutes only have to be whole.
    const std::vector<Case> cases = {
        {"\"activity\":{", "\"activity\":[],\"x\":{", "sources[0].activity is not an object"},
        {"{\"hours\":[[0,0],", "{\"hours\":[", "sources[0].activity.hours is not a list of 24 pairs"},
        {"\"weekdays\":[[0,0],", "\"weekdays\":[", "sources[0].activity.weekdays is not a list of 7 pairs"},
        {"{\"hours\":[[0,0],", "{\"hours\":[[-1,0],", "sources[0].activity.hours[0][0] is not a whole number of 0"},
        {"{\"hours\":[[0,0],", "{\"hours\":[[0,0.5],", "sources[0].activity.hours[0][1] is not a whole number"},
        {"{\"hours\":[[0,0],", "{\"hours\":[[0],", "sources[0].activity.hours[0] is not a pair"},
        {"\"2027-01-03\":[2,75]", "\"2027-02-30\":[2,75]", "sources[0].activity.days holds a member that is not a day"},
        {"\"2027-01-03\":[2,75]", "\"2027-1-3\":[2,75]", "sources[0].activity.days holds a member that is not a day"},
        {"\"2027-01-03\":[2,75]", "\"2027-01-03\":[-2,75]", "sources[0].activity.days.2027-01-03[0] is not a whole"},
        {"\"sessions\":[0,0,1,1,0]", "\"sessions\":[0,0,1,1]", "sources[0].activity.sessions is not a list of 5"},
        {"\"sessions\":[0,0,1,1,0]", "\"sessions\":[0,0,-1,1,0]", "sources[0].activity.sessions[2] is not a whole"},
        {"\"unended\":1,", "\"unended\":-1,", "sources[0].activity.unended is not a whole number of 0 or more"},
        {"\"unplaced\":[1,20],", "", "sources[0].activity.unplaced is missing"},
        {"\"unplaced\":[1,20]", "\"unplaced\":1", "sources[0].activity.unplaced is not a pair"},
        {"\"unplaced_hour\":[1,7]", "\"unplaced_hour\":[1,7.5]", "sources[0].activity.unplaced_hour[1] is not a whole"},
        {"\"across_restart\":[1,65]", "\"across_restart\":[-1,65]", "sources[0].activity.across_restart[0] is not"},
        {",\"over_a_day\":[1,-3]", "", "sources[0].activity.over_a_day is missing"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        // Guards the test itself: if the writer's layout changes, the piece is no longer found,
        // and the case stops here by name instead of failing in replace.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const HistoryParse p = ParseHistory(text);
        EXPECT_FALSE(p.history) << c.to;
        EXPECT_NE(p.error.find(c.error_part), std::string::npos) << c.to << "\n  gave: " << p.error;
    }
}

}  // namespace
}  // namespace peld
