// The history model: joining the histories of merged report files, finding a
// file that a merge would count twice, and what a history file beside a
// report file decides.
#include <gtest/gtest.h>

#include <cerrno>
#include <tuple>

#include "history/history.h"
#include "history/history_file.h"
#include "history/history_json.h"
#include "os/file_identity.h"
#include "os/sha256.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

// Repeats one character to the 64 that a SHA-256 in hex has, so each letter stands for different
// contents. Letters such as 'n' or 'y' are no hex digits; the histories that pass through
// HistoryToJson below use 'a' and 'd', which are.
std::string Sha(char c) { return std::string(64, c); }

// The size is not 0 unless a test asks for it, because files of size 0 are left out when repeats
// are looked for. Two logs made with the same letter count as the same bytes whatever their names;
// via and records_sha256 are left for the test to set.
Source Log(const std::string& name, char sha, std::uint64_t size = 100) {
    Source s;
    s.kind = SourceKind::Log;
    s.name = name;
    s.size = size;
    s.sha256 = Sha(sha);
    s.first = "Tue Dec 01 00:00:10 2026";
    s.last = "Thu Dec 31 23:59:01 2026";
    s.records = 4567;
    return s;
}

Source Report(const std::string& name, char sha, std::uint64_t size = 99) {
    Source s;
    s.kind = SourceKind::Report;
    s.name = name;
    s.size = size;
    s.sha256 = Sha(sha);
    return s;
}

// Without a history the input counts as one source, itself.
MergeInput Given(Source s) { return {std::move(s), std::nullopt}; }
MergeInput WithHistory(Source report, std::vector<Source> sources) {
    // The name and the digest are copied here before the next line moves report away; swapping the
    // two lines would build the history from a moved-from source. The list through stays empty
    // unless a test fills it.
    History h{report.name, report.sha256, std::move(sources)};
    return {std::move(report), std::move(h)};
}

TEST(HistoryJoin, LogsAsThemselvesReportsThroughTheirHistories) {
    Source nov = Log("NOV.LOG", '1');
    Source dec = Log("DEC.LOG", '2');
    Source old = Report("OLD.RPT", '3');
    Source q4 = Report("Q4.RPT", '4');
    Source jan = Log("JAN.LOG", '5');
    jan.via = "Q1.RPT";  // came through an earlier merge: now through this one
    std::vector<MergeInput> inputs = {Given(old), WithHistory(q4, {nov, dec, jan}), Given(Log("FEB.LOG", '6'))};

    std::vector<Source> joined = JoinSources(inputs);
    // The order of the inputs is kept: 1 for OLD.RPT, which has no history and stands for itself,
    // 3 for the logs that take the place of Q4.RPT, and 1 for FEB.LOG make 5.
    ASSERT_EQ(joined.size(), 5u);
    EXPECT_EQ(joined[0], old);
    EXPECT_EQ(joined[1].name, "NOV.LOG");
    EXPECT_EQ(joined[1].via, "Q4.RPT");
    EXPECT_EQ(joined[1].records, 4567u);
    EXPECT_EQ(joined[2].via, "Q4.RPT");
    EXPECT_EQ(joined[3].name, "JAN.LOG");
    // JAN.LOG came in with Q1.RPT as its via, and the join overwrites it: a source keeps the name
    // of the latest report file it came through, not the whole chain.
    EXPECT_EQ(joined[3].via, "Q4.RPT");
    EXPECT_EQ(joined[4].name, "FEB.LOG");
    EXPECT_EQ(joined[4].via, "");

    History year = JoinHistories("YEAR.RPT", Sha('9'), inputs);
    EXPECT_EQ(year.report_name, "YEAR.RPT");
    EXPECT_EQ(year.report_sha256, Sha('9'));
    EXPECT_EQ(year.sources, joined);
}

TEST(HistoryJoin, FindsAFileCountedTwiceWithBothPlaces) {
    Source dec = Log("DEC.LOG", 'd');
    Source nov = Log("NOV.LOG", 'n');
    Source year = Report("YEAR.RPT", 'y');
    Source dec_rpt = Report("DEC.RPT", 'r');
    // Both have the same letter and size 0, so their digests agree; the case with them expects no
    // repeat, since an empty file adds no records to the totals.
    Source empty_a = Log("A.LOG", 'e', 0);
    Source empty_b = Log("B.LOG", 'e', 0);
    Source copy = dec;
    copy.name = "DEC-COPY.LOG";
    Source dec_via = dec;
    dec_via.via = "Q4.RPT";

    struct Case {
        const char* what;
        std::vector<MergeInput> inputs;
        const char* message;  // nullptr: accepted
    };
    // A message takes its name from the place met first and lists the places in input order, so
    // swapping the inputs of a case changes its text. A report file with a history is compared
    // through its sources: YEAR.RPT given twice is told as NOV.LOG counted twice, while JAN.RPT
    // and FEB.RPT with equal digests pass because their logs differ.
    const std::vector<Case> cases = {
        {"two different months", {Given(nov), Given(dec)}, nullptr},
        {"two months' report files with their histories",
         {WithHistory(Report("NOV.RPT", '1'), {nov}), WithHistory(dec_rpt, {dec})},
         nullptr},
        {"the month-end merge run again: the month is in the year already",
         {WithHistory(year, {nov, dec}), WithHistory(dec_rpt, {dec})},
         "DEC.LOG is counted twice: in YEAR.RPT (its history), and in DEC.RPT (its history)"},
        {"a log given beside a report file made from it",
         {Given(dec), WithHistory(year, {nov, dec})},
         "DEC.LOG is counted twice: given as input, and in YEAR.RPT (its history)"},
        {"the same log given twice",
         {Given(dec), Given(nov), Given(dec)},
         "DEC.LOG is counted twice: given as input, and given as input again"},
        {"a copy under another name",
         {Given(dec), Given(copy)},
         "DEC.LOG is counted twice: given as input, and as DEC-COPY.LOG given as input"},
        {"a report file given twice",
         {WithHistory(year, {nov}), WithHistory(year, {nov})},
         "NOV.LOG is counted twice: in YEAR.RPT (its history), and in YEAR.RPT (its history) again"},
        {"a report without history, merged again beside the merge that holds it",
         {WithHistory(year, {Report("DEC.RPT", 'r')}), Given(dec_rpt)},
         "DEC.RPT is counted twice: in YEAR.RPT (its history), and given as input"},
        {"a source that came through an earlier merge is named with it",
         {WithHistory(year, {dec_via}), Given(dec)},
         "DEC.LOG is counted twice: in YEAR.RPT (its history, through Q4.RPT), and given as input"},
        {"empty files add nothing, however many", {Given(empty_a), Given(empty_b), Given(empty_a)}, nullptr},
        {"two quiet months whose report files hold the same bytes",
         {WithHistory(Report("JAN.RPT", 'q'), {nov}), WithHistory(Report("FEB.RPT", 'q'), {dec})},
         nullptr},
    };
    for (const Case& c : cases) {
        std::vector<CountedTwice> twice = FindAllCountedTwice(c.inputs);
        if (c.message == nullptr) {
            // The streamed text is evaluated only when the check fails, which means the list is
            // not empty, so front() is not reached on an empty vector.
            EXPECT_TRUE(twice.empty()) << c.what << ": " << twice.front().message;
        } else {
            // ASSERT, not EXPECT, since the next line indexes the list; a failure here ends the
            // whole test, and the cases after it do not run.
            ASSERT_EQ(twice.size(), 1u) << c.what;
            EXPECT_EQ(twice[0].message, c.message) << c.what;
        }
    }
}

// Gives the input an identity as if it had been looked up on disk, without a file being needed.
// The device is the same for all, so two inputs are one file exactly when their inode numbers
// match.
MergeInput On(MergeInput in, std::uint64_t inode) {
    FileIdentity id;
    id.exists = true;
    id.device = 1;
    id.inode = inode;
    in.identity = id;
    return in;
}

TEST(HistoryJoin, KeepsTheReportFilesTheSourcesCameThrough) {
    Source nov = Log("NOV.LOG", '1');
    Source dec = Log("DEC.LOG", '2');
    Source q4 = Report("Q4.RPT", '4');
    MergeInput q4_in = WithHistory(q4, {nov, dec});
    q4_in.history->through = {Report("NOV.RPT", '5'), Report("DEC.RPT", '6')};
    std::vector<MergeInput> inputs = {Given(Report("OLD.RPT", '3')), q4_in, WithHistory(Report("JAN.RPT", '7'), {})};
    std::vector<Source> through = JoinThrough(inputs);
    // Q4.RPT itself, the two report files its own history came through, and JAN.RPT make 4.
    // OLD.RPT has no history, so it is a source and not a way to one; JAN.RPT is kept even though
    // its history lists no sources.
    ASSERT_EQ(through.size(), 4u);
    EXPECT_EQ(through[0].name, "Q4.RPT");
    EXPECT_EQ(through[0].via, "");
    EXPECT_EQ(through[1].name, "NOV.RPT");
    // As with sources, a report file taken over from an input's history gets that input as its
    // via, while Q4.RPT, given directly, has none.
    EXPECT_EQ(through[1].via, "Q4.RPT");
    EXPECT_EQ(through[2].name, "DEC.RPT");
    EXPECT_EQ(through[3].name, "JAN.RPT");
    EXPECT_EQ(JoinHistories("YEAR.RPT", Sha('9'), inputs).through, through);
}

TEST(HistoryJoin, FindsEveryFileCountedMoreThanOnceWithAllItsPlaces) {
    Source dec = Log("DEC.LOG", 'd');
    dec.records_sha256 = Sha('D');
    Source nov = Log("NOV.LOG", 'n');
    // The digest of the bytes differs from that of dec ('z' against 'd') while the digest of the
    // records is the same, so the two can be matched by their records alone.
    Source dec_nul = Log("DEC-NUL.LOG", 'z');  // a NUL added: other bytes, the same records
    dec_nul.records_sha256 = Sha('D');
    Source quiet = Log("QUIET.LOG", 'q', 0);
    Source dec_rpt = Report("DEC.RPT", 'r');
    Source dec_copy = Report("DEC-COPY.RPT", 'r');
    MergeInput year = WithHistory(Report("YEAR.RPT", 'y'), {nov, dec});
    // Index 1 is dec, as the list was built as nov, dec. With its via and the entry in through,
    // the year looks like a merge that took December from DEC.RPT and November straight from its
    // log.
    year.history->sources[1].via = "DEC.RPT";
    year.history->through = {dec_rpt};

    struct Case {
        const char* what;
        std::vector<MergeInput> inputs;
        // One message for each file counted more than once, in the order the files are first met;
        // an empty list means the merge is accepted.
        std::vector<std::string> messages;
    };
    // A report file given twice under one inode is told once by its own name, not again for each
    // log in it. A report file without a history is also looked for in the through lists, so
    // DEC-COPY.RPT is found by its digest 'r'. One that has a history is judged by its sources
    // instead: DEC.RPT holding just JAN.LOG passes beside the year. Size 0 outweighs even a shared
    // inode.
    const std::vector<Case> cases = {
        {"one log under two names of one file (a link, ./DEC.LOG)",
         {On(Given(dec), 7), On(Given([&] {
                                    Source s = dec;
                                    s.name = "./DEC.LOG";
                                    return s;
                                }()),
                                7)},
         {"DEC.LOG is counted twice: given as input, and as ./DEC.LOG given as input"}},
        {"a report file with a history given twice under two names",
         {On(year, 8), On(
                           [&] {
                               // The name of the input changes but report_name in its history does
                               // not, so the match has to come from the file and not from its
                               // name.
                               MergeInput y = year;
                               y.file.name = "./YEAR.RPT";
                               return y;
                           }(),
                           8)},
         {"YEAR.RPT is counted twice: given as input, and as ./YEAR.RPT given as input"}},
        {"three times",
         {Given(dec), Given(dec), year},
         {"DEC.LOG is counted three times: given as input, given as input again, and in YEAR.RPT (its history, "
          "through DEC.RPT)"}},
        {"four times",
         {Given(dec), Given(dec), Given(dec), Given(dec)},
         {"DEC.LOG is counted 4 times: given as input, given as input again, given as input again, and given as "
          "input again"}},
        {"the same records with other bytes",
         {Given(dec), Given(dec_nul)},
         {"DEC.LOG is counted twice: given as input, and as DEC-NUL.LOG given as input (the same records)"}},
        {"the year and a copy, without its history, of a month it came through",
         {year, Given(dec_copy)},
         {"DEC.RPT is counted twice: in YEAR.RPT (its history), and as DEC-COPY.RPT given as input"}},
        {"a report file and its copy without its history",
         {year, Given(Report("YEAR-COPY.RPT", 'y'))},
         {"YEAR.RPT is counted twice: given as input, and as YEAR-COPY.RPT given as input"}},
        {"every file counted twice, each once",
         {Given(dec), Given(nov), year},
         {"DEC.LOG is counted twice: given as input, and in YEAR.RPT (its history, through DEC.RPT)",
          "NOV.LOG is counted twice: given as input, and in YEAR.RPT (its history)"}},
        {"logs without records are not known by them", {Given(quiet), Given(quiet)}, {}},
        {"the year with a month it came through, both with their histories: its sources tell",
         {year, WithHistory(Report("DEC.RPT", 'r'), {Log("JAN.LOG", 'j')})},
         {}},
        {"two files of one inode that are empty", {On(Given(quiet), 9), On(Given(quiet), 9)}, {}},
    };
    for (const Case& c : cases) {
        std::vector<CountedTwice> found = FindAllCountedTwice(c.inputs);
        std::vector<std::string> messages;
        for (const CountedTwice& t : found) messages.push_back(t.message);
        EXPECT_EQ(messages, c.messages) << c.what;
    }
    // The number counts the places, not the repeats after the first: three inputs give 3. at()
    // throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(FindAllCountedTwice({Given(dec), Given(dec), Given(dec)}).at(0).times, 3);
}

TEST(HistoryFile, NameIsTheReportNameWithHistoryAdded) {
    EXPECT_EQ(HistoryFileName("YEAR.RPT"), "YEAR.RPT.history");
    EXPECT_EQ(HistoryFileName("reports/2026.rpt"), "reports/2026.rpt.history");
}

// A link's history is the one beside the file it leads to, link by link, a
// relative link taken from its own folder; where it leads nowhere, the
// history goes where the file will be.
TEST(HistoryFile, ALinkHasTheHistoryOfTheFileItLeadsTo) {
    test::ScratchDir dir;
    std::filesystem::create_directories("months/old");
    test::WriteFile("months/old/DEC.RPT", "x");
    // The first argument is the text stored in the link, read from the link's own folder:
    // old/DEC.RPT inside months means months/old/DEC.RPT. Nothing checks that a target exists,
    // which is why the links to /nowhere and to itself below can be made.
    std::filesystem::create_symlink("old/DEC.RPT", "months/DEC.RPT");
    std::filesystem::create_symlink("months/DEC.RPT", "DEC.RPT");
    std::filesystem::create_symlink("/nowhere/NEW.RPT", "NEW.RPT");
    std::filesystem::create_symlink("LOOP.RPT", "LOOP.RPT");
    // DEC.RPT takes two steps, to months/DEC.RPT and then to months/old/DEC.RPT. A leading ./
    // stays in the result, since the target is joined to the folder as it was written. A loop has
    // no end to reach, so the name given is used as it stands.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"months/old/DEC.RPT", "months/old/DEC.RPT.history"},
        {"DEC.RPT", "months/old/DEC.RPT.history"},
        {"./months/DEC.RPT", "./months/old/DEC.RPT.history"},
        {"NEW.RPT", "/nowhere/NEW.RPT.history"},
        {"LOOP.RPT", "LOOP.RPT.history"},
        {"NONE.RPT", "NONE.RPT.history"},
    };
    for (const auto& [name, history] : cases) EXPECT_EQ(HistoryFileOf(name), history) << name;
    // The identity taken on the way is the one IdentifyFile gives, for a
    // file, a link, a link that leads nowhere, a loop, a folder and no file.
    for (const char* name : {"months/old/DEC.RPT", "DEC.RPT", "./months/DEC.RPT", "NEW.RPT", "LOOP.RPT", "NONE.RPT",
                             "months", "none/DEC.RPT"}) {
        FileIdentity id;
        // Both overloads must agree on the path; asking for the identity may not change where the
        // links lead.
        EXPECT_EQ(FollowLinks(name, id), FollowLinks(name)) << name;
        const FileIdentity want = IdentifyFile(name);
        // The error is compared along with the rest, so a loop or a missing folder has to fail in
        // the same way on both routes, not merely fail.
        EXPECT_EQ(
            std::tie(id.exists, id.is_folder, id.is_regular, id.error, id.device, id.inode, id.folder_exists, id.place),
            std::tie(want.exists, want.is_folder, want.is_regular, want.error, want.device, want.inode,
                     want.folder_exists, want.place))
            << name;
    }
}

TEST(HistoryFile, WhatTheFileBesideTheReportDecides) {
    // The history is for contents 'a'. Each case gives the digest the report file has now, so "a"
    // means unchanged since the history was written and "b" means changed.
    History h{"YEAR.RPT", Sha('a'), {Log("DEC.LOG", 'd')}};
    const std::string good = HistoryToJson(h);
    struct Case {
        const char* what;
        // The bytes read and the errno of the read, 0 for success. An empty text with 0 is an
        // empty history file and is refused, while the same text with ENOENT means there is no
        // history at all.
        FileRead read;
        const char* sha;  // of the report file as it is
        HistoryState state;
        const char* message_part;
    };
    const std::vector<Case> cases = {
        {"no history: one source itself", {"", ENOENT}, "a", HistoryState::None, ""},
        {"a history of these bytes", {good, 0}, "a", HistoryState::Used, ""},
        {"a history of other bytes",
         {good, 0},
         "b",
         HistoryState::Stale,
         "YEAR.RPT.history describes another version of YEAR.RPT; it counts as one source itself"},
        {"unreadable", {"", EACCES}, "a", HistoryState::Refused, "YEAR.RPT.history cannot be read: Permission denied"},
        {"a folder in its place", {"", EISDIR}, "a", HistoryState::Refused, "cannot be read: Is a directory"},
        {"not JSON",
         {"{\"format\": ", 0},
         "a",
         HistoryState::Refused,
         "YEAR.RPT.history cannot be used: it is not JSON"},
        {"empty", {"", 0}, "a", HistoryState::Refused, "YEAR.RPT.history cannot be used: it is not JSON"},
    };
    for (const Case& c : cases) {
        HistoryLookup l = ResolveHistory("YEAR.RPT", Sha(c.sha[0]), c.read);
        EXPECT_EQ(l.state, c.state) << c.what;
        // An empty message_part is found at position 0 of any text, so the cases with "" do not
        // check the message.
        EXPECT_NE(l.message.find(c.message_part), std::string::npos) << c.what << ": " << l.message;
        // A stale or refused lookup must carry no history, so that its sources cannot slip into a
        // merge.
        EXPECT_EQ(l.history.has_value(), c.state == HistoryState::Used) << c.what;
        if (l.history) {
            EXPECT_EQ(*l.history, h);
        }
    }
}

}  // namespace
}  // namespace peld

namespace peld {
namespace {

// A report file overwritten in place and stopped before it was cut to its
// size: the new bytes followed by the old one's end. Its history, written
// before, keeps the new size, and tells it from any other bytes.
TEST(HistoryFile, AReportFileLeftLongerThanTheOneItsHistoryDescribes) {
    test::ScratchDir dir;
    // These are 65 bytes and old_end below is 30, so the damaged file has 95, and its message
    // speaks of 30 bytes of the old and of truncate -s 65.
    const std::string fresh = "\"START\"\r\n\"Q1ABC\",1,0,0,5,0,0,0,0,0,0\r\n\"END\",1,0,0,5,0,0,0,0,0,0\r\n";
    const std::string old_end = "\"Q3KLM\",1,0,0,10,0,0,0,0,0,0\r\n";
    History h{"OUT.RPT", Sha256Hex(fresh), {Log("DEC.LOG", 'd')}};
    h.report_size = fresh.size();
    History unsized = h;
    unsized.report_size = 0;  // as written before the size was kept
    // Damage is told by the digest of the first report_size bytes. With "x" in front, the first 65
    // bytes are no longer the report, and a file of 20 bytes is too short to hold it; both are
    // merely stale. Without a size there is no telling where the new report ends, so the same 95
    // bytes are stale as well.
    const struct {
        const char* what;
        std::string bytes;
        const History* history;
        HistoryState state;
        std::string message;
    } cases[] = {
        {"cut short of its size: damaged", fresh + old_end, &h, HistoryState::Refused,
         "OUT.RPT is damaged: it holds the new report file followed by " + std::to_string(old_end.size()) +
             " bytes of the old (a write in place was "
             "stopped before it was cut to its size); truncate -s " +
             std::to_string(fresh.size()) + " OUT.RPT gives the new one back"},
        {"one byte too many", fresh + "x", &h, HistoryState::Refused, "followed by 1 byte of the old"},
        {"the new one whole", fresh, &h, HistoryState::Used, ""},
        {"longer, other first bytes", "x" + fresh, &h, HistoryState::Stale, "describes another version"},
        {"shorter", fresh.substr(0, 20), &h, HistoryState::Stale, "describes another version"},
        {"no size in the history", fresh + old_end, &unsized, HistoryState::Stale, "describes another version"},
    };
    for (const auto& c : cases) {
        // The file has to be on disk: ResolveHistory is handed the digest of all its bytes, from
        // which the digest of the first 65 cannot be worked out.
        test::WriteFile("OUT.RPT", c.bytes);
        const HistoryLookup l = ResolveHistory("OUT.RPT", Sha256Hex(c.bytes), {HistoryToJson(*c.history), 0});
        EXPECT_EQ(l.state, c.state) << c.what;
        // Both refusals in this table come from a damaged report file, so here the flag goes with
        // that state; a history that cannot be read is refused for another reason.
        EXPECT_EQ(l.report_damaged, c.state == HistoryState::Refused) << c.what;
        EXPECT_NE(l.message.find(c.message), std::string::npos) << c.what << ": " << l.message;
    }
    // The size goes through the file and back; a wrong one is no history.
    EXPECT_EQ(*ParseHistory(HistoryToJson(h)).history, h);
    std::string text = HistoryToJson(h);
    // The 7 characters of the key are replaced by themselves and a minus sign, which makes 65 into
    // -65. The text is still JSON, so the refusal must come from the check of the value. The first
    // match has to be the report's size, as the source has one too.
    text.replace(text.find("\"size\":"), 7, "\"size\":-");
    EXPECT_EQ(ParseHistory(text).error, "report.size is not a whole number of 0 or more");
}

}  // namespace
}  // namespace peld
