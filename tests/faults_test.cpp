// Faults that the users of the program meet (a full disk, a file that cannot
// be erased, a printer that is missing or stops): each run checks that nothing
// already counted or written is lost.
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/run_state.h"
#include "support/fault_env.h"
#include "support/fault_setup.h"
#include "support/log_lines.h"
#include "support/test_run.h"

namespace fs = std::filesystem;

namespace peld {
namespace {

using test::AllAnswersUsed;
using test::CrLfLines;
using test::HookedAnswers;
using test::Occurrences;
using test::ReadFile;
using test::RunScripted;
using test::RunWithTranscript;
using test::ScratchDir;
using test::SmallDisk;
using test::WriteFile;
using Lines = std::vector<std::string>;

const char* const kCauseNotKnown61 = " CAUSE NOT KNOWN, ERROR NUMBER IS  61";
const char* const kCauseNotKnown75 = " CAUSE NOT KNOWN, ERROR NUMBER IS  75";
const char* const kContinueQuestion = "AN ERROR HAS OCCURRED. DO YOU WISH TO CONTINUE? (Y/N)";
const char* const kMenuLine = "Do not process any logs once a report has been processed.";

// A log record: the time stamp, the event word and the callsign, blanks up to
// column 39 and the rest, so that a message's colon stands in column 40.
std::string Event(int hour, int minute, const std::string& word, const std::string& call, const std::string& rest) {
    return test::PadTo(test::Stamp(20, hour, minute) + word + " " + call, 39) + rest;
}

// One connection: connect, two messages, disconnect.
Lines Session(const std::string& call, int hour, int minute) {
    return {Event(hour, minute, "BBS", call, "connected on port 1 ......"),
            Event(hour, minute + 1, "MSGI", call, ": 1201  TN ALL"),
            Event(hour, minute + 2, "MSGI", call, ": 1202  PN SYSOP"),
            Event(hour, minute + 4, "BYE", call, "disconnected ...........")};
}

Lines Sessions(const std::string& call, int count, int first_hour) {
    Lines all;
    for (int k = 0; k < count; ++k) {
        Lines s = Session(call, first_hour + k / 10, (k % 10) * 6);
        all.insert(all.end(), s.begin(), s.end());
    }
    return all;
}

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Runs `answers` in a fresh folder `dir` (inside the current one) and comes back.
test::RunResult ReferenceRun(const fs::path& dir, const std::vector<std::string>& answers) {
    const fs::path back = fs::current_path();
    fs::create_directory(dir);
    fs::current_path(dir);
    test::RunResult r = RunScripted(answers);
    fs::current_path(back);
    return r;
}

// ---------------------------------------------------------------------------
// A full disk.

// The disk fills while the temp logs are written at the end of pass 1: the
// first stations' temp logs are whole, the station whose lines no longer fit
// keeps them in the buffer, and once there is room again the next log cycle of
// the same run writes them, so that every temp log ends up as if nothing had
// failed.
TEST(FullDisk, TempLogWriteIs61AndALaterCycleWritesEveryLine) {
    ScratchDir outside;  // the logs, the transcript and the reference run
    const fs::path out = outside.path();
    // Q3BIG has 76 records: its first 50 are written while pass 1 reads them,
    // the other 26 at the end of pass 1, after Q1ABC and Q2XY.
    const Lines q1 = Session("Q1ABC", 9, 0), q2 = Session("Q2XY", 9, 10), q3 = Sessions("Q3BIG", 19, 10);
    const Lines log1 = Join({q1, q2, q3});
    const Lines log2 = Join({Session("Q1ABC", 13, 0), Session("Q3BIG", 13, 10), Session("Q4NEW", 13, 20)});
    WriteFile(out / "ONE.LOG", CrLfLines(log1));
    WriteFile(out / "TWO.LOG", CrLfLines(log2));
    const std::string one = (out / "ONE.LOG").string(), two = (out / "TWO.LOG").string();

    // Both logs in one cycle on a disk with room: what the temp logs and the
    // report file must hold.
    auto ref = ReferenceRun(out / "ref", {"OUT.RPT", "L", one, "Y", two, "N", "N", "N", "N"});
    ASSERT_EQ(ref.status, 0);
    ASSERT_NE(ReadFile(out / "ref" / "OUT.RPT").find("\"Q3BIG\",20,"), std::string::npos);

    SmallDisk disk("256k");
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    // Room for Q3BIG's first 50 lines and the temp logs of Q1ABC and Q2XY (one
    // block each); Q3BIG's last 26 lines go past its first block.
    ASSERT_TRUE(disk.Fill(3));

    const std::vector<std::string> calls = {"Q1ABC", "Q2XY", "Q3BIG", "Q4NEW"};
    std::map<std::string, std::string> at_failure;
    std::string transcript_at_failure;
    // Before the name of the second log is given, the failed cycle lies
    // behind, and the operator makes room.
    WriteFile(out / "TWO.LOG", CrLfLines(log2));
    HookedAnswers answers({"OUT.RPT", "L", one, "N", "Y", "L", (out / "TWO.LOG").string(), "N", "N", "N", "N"}, 6, [&] {
        for (const std::string& c : calls)
            if (fs::exists(disk.path() / c)) at_failure[c] = ReadFile(disk.path() / c);
        transcript_at_failure = ReadFile(out / "transcript.txt");
        disk.RemoveFiller();
    });

    auto r = RunWithTranscript(answers, out / "transcript.txt");
    ASSERT_TRUE(answers.hooked());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(answers.used_up());

    // The failure went through the error stop, and continuing reached the menu.
    const std::string& t = transcript_at_failure;
    EXPECT_NE(t.find(std::string(kCauseNotKnown61) + " \n DEVICE NAME IS"), std::string::npos) << t;
    EXPECT_LT(t.find(kCauseNotKnown61), t.find(kContinueQuestion)) << t;
    EXPECT_LT(t.find(kContinueQuestion), t.rfind(kMenuLine)) << t;
    EXPECT_EQ(Occurrences(t, kMenuLine), 2u) << t;
    // No second failure: the next temp-log write opened channel 3 normally.
    EXPECT_EQ(Occurrences(r.transcript, "ERROR NUMBER IS"), 1u) << r.transcript;

    // What was written before the failure stayed; the failed write left
    // nothing of itself behind (its lines were still in the buffer).
    EXPECT_EQ(at_failure["Q1ABC"], CrLfLines(q1, 60));
    EXPECT_EQ(at_failure["Q2XY"], CrLfLines(q2, 60));
    EXPECT_EQ(at_failure["Q3BIG"], CrLfLines(Lines(q3.begin(), q3.begin() + 50), 60));
    EXPECT_EQ(at_failure.count("Q4NEW"), 0u);

    // Every line is in the temp logs once, and the counts are those of a run
    // without the failure.
    for (const std::string& c : calls) EXPECT_EQ(ReadFile(disk.path() / c), ReadFile(out / "ref" / c)) << c;
    EXPECT_EQ(ReadFile(disk.path() / "OUT.RPT"), ReadFile(out / "ref" / "OUT.RPT"));
    EXPECT_EQ(r.state->records.record_counter, ref.state->records.record_counter);
}

// The disk fills while an overflow station's record is appended during pass 1:
// the temp log keeps what it held and nothing of the record (no broken line for
// the next append to run into); that record is lost with the rest of the cut
// pass, but the buffered stations keep their lines, and the next cycle writes
// them.
TEST(FullDisk, OverflowLineThatDoesNotFitLeavesItsTempLogAsItWas) {
    ScratchDir outside;
    const fs::path out = outside.path();
    Lines buffered;
    for (int n = 1; n <= 15; ++n) {
        char call[8];
        std::snprintf(call, sizeof call, "QA%02d", n);
        buffered.push_back(Event(9, n, "MSGI", call, ": 1201  TN ALL .........."));
    }
    const std::string long_record = Event(10, 0, "MSGI", "Q16OF", ": 1202  TN ALL " + std::string(5000, 'x'));
    const Lines later = Session("Q16OF", 13, 0);
    WriteFile(out / "ONE.LOG", CrLfLines(Join({buffered, {long_record}})));
    const std::string old_temp_log = Event(8, 0, "MSGI", "Q16OF", ": 1200  TN ALL") + "\r\n";

    SmallDisk disk("256k");
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    WriteFile("Q16OF", old_temp_log);  // from an earlier run: one block, mostly free
    ASSERT_TRUE(disk.Fill(0));

    std::string q16_at_failure;
    bool buffered_on_disk = false;
    WriteFile(out / "TWO.LOG", CrLfLines(later));
    HookedAnswers answers(
        {"OUT.RPT", "L", (out / "ONE.LOG").string(), "Y", "L", (out / "TWO.LOG").string(), "N", "N", "N", "N"}, 5, [&] {
            q16_at_failure = ReadFile(disk.path() / "Q16OF");
            buffered_on_disk = fs::exists(disk.path() / "QA01");
            disk.RemoveFiller();
        });
    auto r = RunWithTranscript(answers, out / "transcript.txt");
    ASSERT_TRUE(answers.hooked());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(answers.used_up());
    EXPECT_NE(r.transcript.find("WRITING OFLO LOG  16"), std::string::npos) << r.transcript;
    EXPECT_EQ(Occurrences(r.transcript, kCauseNotKnown61), 1u) << r.transcript;
    EXPECT_EQ(Occurrences(r.transcript, "ERROR NUMBER IS"), 1u) << r.transcript;

    EXPECT_EQ(q16_at_failure, old_temp_log);
    EXPECT_FALSE(buffered_on_disk);
    EXPECT_EQ(ReadFile(disk.path() / "Q16OF"), old_temp_log + CrLfLines(later));
    for (int n = 1; n <= 15; ++n) {
        char call[8];
        std::snprintf(call, sizeof call, "QA%02d", n);
        EXPECT_EQ(ReadFile(disk.path() / call), CrLfLines({buffered[static_cast<std::size_t>(n - 1)]}, 60)) << call;
    }
}

// Every file of a folder (the filler of a full disk aside) and its bytes.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name != "FILLER.BIN") files[name] = ReadFile(entry.path());
    }
    return files;
}

// A report of 100 stations: its report file is longer than one block.
// The answers of a report cycle on `in` whose output step takes
// `output_answers`: once (OneCycle), or twice with a second cycle on the empty
// report file `next` (TwoCycles), whose name is answer number `next_at`: by
// then the first cycle's output lies behind.
std::vector<std::string> OneCycle(const std::string& in, const std::vector<std::string>& output_answers) {
    std::vector<std::string> answers = {"OUT.RPT", "R", in, "N"};
    answers.insert(answers.end(), output_answers.begin(), output_answers.end());
    answers.insert(answers.end(), {"N", "N"});
    return answers;
}

struct TwoCycleScript {
    std::vector<std::string> answers;
    std::size_t next_at;
};

TwoCycleScript TwoCycles(const std::string& in, const fs::path& next, const std::vector<std::string>& output_answers) {
    TwoCycleScript script{{"OUT.RPT", "R", in, "N"}, 0};
    std::vector<std::string>& a = script.answers;
    a.insert(a.end(), output_answers.begin(), output_answers.end());
    a.insert(a.end(), {"Y", "R"});
    script.next_at = a.size();
    a.insert(a.end(), {next.string(), "N"});
    a.insert(a.end(), output_answers.begin(), output_answers.end());
    a.insert(a.end(), {"N", "N"});
    WriteFile(next, "");
    return script;
}

std::string LargeReport() {
    std::string r = "\"START\"\r\n";
    for (int n = 0; n < 100; ++n) {
        char line[96];
        std::snprintf(line, sizeof line, "\"Q%02dLONG\",%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\r\n", n, 1000 + n, 200 + n,
                      30 + n, n % 60, 4000 + n, 500 + n, 6000 + n, 700 + n, 80 + n, 9 + n);
        r += line;
    }
    return r + "\"END\",0,0,0,0,0,0,0,0,0,0\r\n";
}

const char* const kOldReport =
    "\"START\"\r\n"
    "\"Q9OLD\",1,0,0,5,0,0,0,0,0,0\r\n"
    "\"END\",1,0,0,5,0,0,0,0,0,0\r\n";

// The disk is full when the report file is written (answer N) and when the
// text report is written (answer F). Nothing is lost: the previous report
// file stays whole, no part of a new file and no temporary file is left, and
// the station table keeps its counts, so that once there is room again a
// report cycle that adds nothing writes both files whole and right.
TEST(FullDisk, ReportFileAndTextReportAre61AndTheTableKeepsItsCounts) {
    struct Case {
        const char* what;
        std::vector<std::string> output_answers;
        const char* failing_file;
    };
    const Case cases[] = {
        {"report file", {"N"}, "OUT.RPT"},
        {"text report", {"F", "TABLE.TXT"}, "TABLE.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir outside;
        const fs::path out = outside.path();
        WriteFile(out / "IN.RPT", LargeReport());
        const std::string in = (out / "IN.RPT").string();

        auto ref = ReferenceRun(out / "ref", OneCycle(in, c.output_answers));
        ASSERT_EQ(ref.status, 0);
        const std::string ref_report = ReadFile(out / "ref" / "OUT.RPT");
        ASSERT_GT(ref_report.size(), 4096u);

        SmallDisk disk("256k");
        if (!disk.ready()) GTEST_SKIP() << disk.why();
        WriteFile("OUT.RPT", kOldReport);  // from an earlier run
        ASSERT_TRUE(disk.Fill(0));

        std::map<std::string, std::string> at_failure;
        std::string transcript_at_failure;
        const TwoCycleScript script = TwoCycles(in, out / "EMPTY.RPT", c.output_answers);
        HookedAnswers answers(script.answers, script.next_at, [&] {
            at_failure = FolderFiles(disk.path());
            transcript_at_failure = ReadFile(out / "transcript.txt");
            disk.RemoveFiller();
        });
        auto r = RunWithTranscript(answers, out / "transcript.txt");
        ASSERT_TRUE(answers.hooked());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(answers.used_up());

        const std::string& t = transcript_at_failure;
        EXPECT_NE(t.find(kCauseNotKnown61), std::string::npos) << t;
        EXPECT_LT(t.find(kContinueQuestion), t.rfind(kMenuLine)) << t;
        EXPECT_EQ(Occurrences(r.transcript, "ERROR NUMBER IS"), 1u) << r.transcript;

        // At the failure the folder is as it was before the output step.
        const std::map<std::string, std::string> before = {{"OUT.RPT", kOldReport}};
        EXPECT_EQ(at_failure, before);

        // Afterwards both files are whole and right.
        EXPECT_EQ(ReadFile(disk.path() / "OUT.RPT"), ref_report);
        if (std::string(c.failing_file) == "TABLE.TXT") {
            EXPECT_EQ(ReadFile(disk.path() / "TABLE.TXT"), ReadFile(out / "ref" / "TABLE.TXT"));
        }
        EXPECT_EQ(r.state->stations.stations.size(), 100u);
    }
}

// The same stops on every machine, root or not, through the fault seam: a
// disk that fills or fails at the sync of the new file, a rename refused. The
// old report file stays whole with nothing beside it, and the cycle after
// the stop writes both files whole.
TEST(InjectedFaults, ReportFileAndTextReportStopsKeepTheOldFileAndTheCounts) {
    struct Case {
        const char* what;
        std::vector<std::string> output_answers;
        FaultCall call;
        int err;
        const char* shown;
    };
    const Case cases[] = {
        {"report file, full at the sync", {"N"}, FaultCall::Fsync, ENOSPC, kCauseNotKnown61},
        {"report file, rename refused", {"N"}, FaultCall::Rename, EIO, " DEVICE IN/OUT ERROR "},
        {"text report, I/O error at the sync", {"F", "TABLE.TXT"}, FaultCall::Fsync, EIO, " DEVICE IN/OUT ERROR "},
        {"text report, full while writing", {"F", "TABLE.TXT"}, FaultCall::Write, EDQUOT, kCauseNotKnown61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir outside;
        const fs::path out = outside.path();
        WriteFile(out / "IN.RPT", LargeReport());
        const std::string in = (out / "IN.RPT").string();
        auto ref = ReferenceRun(out / "ref", OneCycle(in, c.output_answers));
        ASSERT_EQ(ref.status, 0);

        ScratchDir dir;
        WriteFile("OUT.RPT", kOldReport);
        std::map<std::string, std::string> at_failure;
        const TwoCycleScript script = TwoCycles(in, out / "EMPTY.RPT", c.output_answers);
        HookedAnswers hooked(script.answers, script.next_at, [&] { at_failure = FolderFiles(dir.path()); });
        ClearFaults();
        // The output step's first write goes to the new file; reading the log makes no write.
        ArmFault(c.call, 1, c.err);
        auto r = RunWithTranscript(hooked, out / "transcript.txt");
        ClearFaults();
        ASSERT_TRUE(hooked.hooked());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(hooked.used_up());
        EXPECT_NE(r.transcript.find(c.shown), std::string::npos) << r.transcript;
        EXPECT_EQ(Occurrences(r.transcript, kContinueQuestion), 1u) << r.transcript;
        EXPECT_EQ(at_failure, (std::map<std::string, std::string>{{"OUT.RPT", kOldReport}}));
        EXPECT_EQ(ReadFile(dir.path() / "OUT.RPT"), ReadFile(out / "ref" / "OUT.RPT"));
        if (c.output_answers.size() > 1) {
            EXPECT_EQ(ReadFile(dir.path() / "TABLE.TXT"), ReadFile(out / "ref" / "TABLE.TXT"));
        }
        EXPECT_EQ(r.state->stations.stations.size(), 100u);
    }
}

// A merge that reads the report file it writes (YEAR.RPT, the whole history
// so far), on a disk that fills while the new one is written: 61, and
// YEAR.RPT is whole as it was, with nothing beside it.
TEST(FullDisk, MergeIntoTheReportFileItReadsKeepsTheOldOne) {
    ScratchDir outside;
    const fs::path out = outside.path();
    const std::string year = LargeReport();
    ASSERT_GT(year.size(), 4096u);
    SmallDisk disk("256k");
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    const std::string december = "\"START\"\r\n\"Q00LONG\",1,0,0,5,0,0,0,0,0,0\r\n\"END\",1,0,0,5,0,0,0,0,0,0\r\n";
    WriteFile("YEAR.RPT", year);
    WriteFile("DEC.RPT", december);
    // One block of room: a first part of the new report file is written.
    ASSERT_TRUE(disk.Fill(1));
    auto r = RunWithTranscript({"YEAR.RPT", "R", "YEAR.RPT", "Y", "DEC.RPT", "N", "N", "N"}, out / "transcript.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(Occurrences(r.transcript, kCauseNotKnown61), 1u) << r.transcript;
    EXPECT_EQ(Occurrences(r.transcript, "ERROR NUMBER IS"), 1u) << r.transcript;
    const std::map<std::string, std::string> before = {{"DEC.RPT", december}, {"YEAR.RPT", year}};
    EXPECT_EQ(FolderFiles(disk.path()), before);
    EXPECT_EQ(disk.FreeBlocks(), 1) << "the space of the failed file is given back";
}

// A log that cannot be read (an I/O error at its first read) stops the cycle
// with 57 as soon as the log is named; continuing, the next cycle reads it
// whole and the report file is as if nothing had failed.
TEST(InjectedFaults, ALogReadFailingIs57AndTheNextCycleCountsItWhole) {
    ScratchDir outside;
    const fs::path out = outside.path();
    WriteFile(out / "ONE.LOG", CrLfLines(Join({Session("Q1ABC", 9, 0), Session("Q2XY", 9, 10)})));
    const std::string one = (out / "ONE.LOG").string();
    auto ref = ReferenceRun(out / "ref", {"OUT.RPT", "L", one, "N", "N", "N", "N"});
    ASSERT_EQ(ref.status, 0);

    ScratchDir dir;
    ClearFaults();
    ArmFault(FaultCall::Read, 1, EIO);
    auto r = RunWithTranscript({"OUT.RPT", "L", one, "Y", "L", one, "N", "N", "N", "N"}, out / "transcript.txt");
    ClearFaults();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    const std::string& t = r.transcript;
    EXPECT_NE(t.find(" DEVICE IN/OUT ERROR "), std::string::npos) << t;
    EXPECT_LT(t.find(" DEVICE IN/OUT ERROR "), t.find(kContinueQuestion)) << t;
    EXPECT_EQ(Occurrences(t, "ERROR NUMBER IS"), 0u) << t;  // 57 has words of its own
    EXPECT_EQ(ReadFile("OUT.RPT"), ReadFile(out / "ref" / "OUT.RPT")) << t;
}

// ---------------------------------------------------------------------------
// The erase step.

// The files without extension in the order the directory lists them, as the
// erase step meets them.
std::vector<std::string> ListedWithoutExtension() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.find('.') == std::string::npos) names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Keeps a file from being erased for as long as the object lives. Refused:
// the third removal fails through the fault seam, as it does on a machine
// where the system refuses it (the file being the third listed).
struct Undeletable {
    enum Kind { ReadOnly, Immutable, FolderWithoutWrite, Refused } kind;
    std::string name;
    bool set = false;

    bool Set() {
        if (kind == ReadOnly) set = ::chmod(name.c_str(), 0444) == 0;
        if (kind == Immutable) set = Flags(FS_IMMUTABLE_FL);
        if (kind == FolderWithoutWrite) set = ::chmod(".", 0555) == 0;
        if (kind == Refused) {
            ArmFault(FaultCall::Delete, 3, EPERM);
            set = true;
        }
        return set;
    }
    ~Undeletable() {
        if (!set) return;
        if (kind == Immutable) Flags(0);
        if (kind == FolderWithoutWrite) ::chmod(".", 0755);
        if (kind == Refused) ClearFaults();
    }
    bool Flags(int flags) const {
        int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int old = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &old) == 0;
        int value = (old & ~FS_IMMUTABLE_FL) | flags;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &value) == 0;
        ::close(fd);
        return ok;
    }
};

// A file that cannot be erased stops the erase step with 75: the files erased
// before it stay erased, it and the files after it stay. A read-only file (no
// write permission) is kept for every user; a file that the system refuses to
// unlink is one with the immutable attribute for root, and any file of a
// folder without write permission for anyone else; the fault seam refuses
// one on every machine.
TEST(EraseStep, AFileThatCannotBeErasedIs75AndStopsTheStep) {
    const bool root = ::geteuid() == 0;
    const Undeletable::Kind kinds[] = {
        Undeletable::ReadOnly, root ? Undeletable::Immutable : Undeletable::FolderWithoutWrite, Undeletable::Refused};
    for (Undeletable::Kind kind : kinds) {
        SCOPED_TRACE(kind);
        ScratchDir outside;
        const fs::path out = outside.path();
        WriteFile(out / "EMPTY.RPT", "");
        fs::create_directory("run");
        fs::current_path("run");
        for (const char* name : {"Q1ABC", "Q2XY", "Q3KLM", "Q4DEF", "Q5GH"}) WriteFile(name, "temp log\r\n");
        WriteFile("KEEP.TXT", "kept\r\n");
        const std::vector<std::string> order = ListedWithoutExtension();
        ASSERT_EQ(order.size(), 5u);
        Undeletable keep{kind, order[2]};
        if (!keep.Set()) {
            ADD_FAILURE() << "cannot make " << order[2] << " undeletable here (kind " << kind << ")";
            continue;
        }

        // The report and the report file lie outside, so that nothing is added
        // to the folder that is erased. After the stop, continuing reaches the
        // menu; the next cycle's erase step is refused.
        const std::string report = (out / "EMPTY.RPT").string(), result = (out / "OUT.RPT").string();
        auto r = RunWithTranscript({result, "R", report, "N", "N", "N", "Y", "Y", "R", report, "N", "N", "N", "N"},
                                   out / "transcript.txt");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(AllAnswersUsed(*r.state));
        const std::string& t = r.transcript;
        EXPECT_NE(t.find(std::string(kCauseNotKnown75) + " \n DEVICE NAME IS"), std::string::npos) << t;
        EXPECT_LT(t.find(kContinueQuestion), t.rfind(kMenuLine)) << t;
        EXPECT_EQ(Occurrences(t, "ERROR NUMBER IS"), 1u) << t;

        if (kind == Undeletable::FolderWithoutWrite) {
            // The first file already cannot be erased.
            for (const std::string& name : order) EXPECT_TRUE(fs::exists(name)) << name;
        } else {
            EXPECT_FALSE(fs::exists(order[0]));
            EXPECT_FALSE(fs::exists(order[1]));
            for (std::size_t k = 2; k < order.size(); ++k) EXPECT_EQ(ReadFile(order[k]), "temp log\r\n") << order[k];
        }
        EXPECT_TRUE(fs::exists("KEEP.TXT"));
        EXPECT_EQ(ReadFile(out / "OUT.RPT"), "\"START\"\r\n\"END\",0,0,0,0,0,0,0,0,0,0\r\n");
    }
}

// ---------------------------------------------------------------------------
// The printer.

const char* const kExampleReport =
    "\"START\"\r\n"
    "\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n"
    "\"Q2XY\",1,2,0,50,0,1,0,0,0,0\r\n"
    "\"END\",4,2,2,15,2,1,4,12,1,0\r\n";

const char* const kExampleTable =
    " CALL   CONN   REJ'S   HRS    MNS    ST     SP     SB     FWD   KILLED    KT  \r\n"
    "Q1ABC     3      0      1      25     2      0      4      12     1      0 \r\n"
    "Q2XY      1      2      0      50     0      1      0      0      0      0 \r\n"
    "TOTALS    4      2      2      15     2      1      4      12     1      0 \r\n";

// Sets PELD_PRINTER for the test and puts it back afterwards.
class PrinterFault : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("PELD_PRINTER");
        had_ = old != nullptr;
        if (old) old_ = old;
        WriteFile("IN.RPT", kExampleReport);
        WriteFile("EMPTY.RPT", "");
    }
    void TearDown() override {
        if (had_)
            setenv("PELD_PRINTER", old_.c_str(), 1);
        else
            unsetenv("PELD_PRINTER");
    }
    ScratchDir dir_;
    bool had_ = false;
    std::string old_;
};

// A missing printer abandons the output step (no report file in that cycle),
// but what was counted stays: the next cycle, which adds nothing, writes the
// report file with every count.
TEST_F(PrinterFault, MissingPrinterIs68AndTheNextCycleWritesEveryCount) {
    setenv("PELD_PRINTER", (dir_.path() / "no" / "such" / "lp0").c_str(), 1);
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "P", "Y", "R", "EMPTY.RPT", "N", "N", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
    EXPECT_EQ(r.state->errors.device_name, "LPT1");
}

// A spooler that takes the first line of the table and fails: 24, the output
// choice again, and with Both again the text report is written anew (not
// added to) and the working printer gets the whole table once.
TEST_F(PrinterFault, PrinterFailingInsideTheTableIs24AndBothIsWrittenAgainWhole) {
    setenv("PELD_PRINTER",
           "|if [ -e failed.once ]; then cat >> spool.out; else touch failed.once; head -n 1 > part.out; exit 1; fi",
           1);
    auto r = RunScripted({"OUT.RPT", "R", "IN.RPT", "N", "B", "TABLE.TXT", "B", "TABLE.TXT", "N", "N"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(AllAnswersUsed(*r.state));
    EXPECT_EQ(ReadFile("part.out"),
              " CALL   CONN   REJ'S   HRS    MNS    ST     SP     SB     FWD   KILLED    KT  \r\n");
    EXPECT_EQ(ReadFile("spool.out"), kExampleTable);
    EXPECT_EQ(ReadFile("TABLE.TXT"), kExampleTable);
    EXPECT_EQ(ReadFile("OUT.RPT"), kExampleReport);
    std::string screen = test::ScreenText(*r.state);
    EXPECT_EQ(Occurrences(screen, " LPT1: OUT OF PAPER OR NOT TURNED ON"), 1u) << screen;
    EXPECT_EQ(screen.find(kContinueQuestion), std::string::npos) << screen;
}

}  // namespace
}  // namespace peld
