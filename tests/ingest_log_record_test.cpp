#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ingest/log_record.h"
#include "os/file_channel.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

using Records = std::vector<std::string>;

// Every record the channel holds, read as the log readers do.
Records ReadRecords(FileChannel& ch) {
    Records out;
    std::string record;
    while (!AtEnd(ch)) {
        ReadLogRecord(ch, record);
        out.push_back(record);
    }
    return out;
}

// Every record of a file with these bytes.
Records ReadAll(const std::string& bytes) {
    test::WriteFile("IN.LOG", bytes);
    FileChannels files;
    OpenChannel(files, kMainChannel, "IN.LOG", ChannelMode::Read);
    Records out = ReadRecords(Channel(files, kMainChannel));
    CloseChannel(files, kMainChannel);
    return out;
}

// The same bytes held in memory and handed to the reader `chunk` at a time, so
// that every line end, NUL and Ctrl-Z also falls on a refill of the buffer.
Records ReadFromMemory(const std::string& bytes, std::size_t chunk) {
    FileChannel ch = MemoryChannel(bytes, chunk);
    return ReadRecords(ch);
}

std::string S(const char* bytes, std::size_t n) { return std::string(bytes, n); }

// A record with its bytes, and whether a CR ended it.
struct Cut {
    std::string text;
    std::string bytes;
    bool line_end;
    bool operator==(const Cut&) const = default;
};
using Cuts = std::vector<Cut>;

// Every record of the bytes with its bytes, handed over `chunk` at a time.
Cuts CutByReadLogRecord(const std::string& bytes, std::size_t chunk) {
    FileChannel ch = MemoryChannel(bytes, chunk);
    Cuts out;
    std::string record;
    RecordBytes raw;
    for (;;) {
        ReadLogRecord(ch, record, &raw);
        if (!raw.any) return out;
        out.push_back({record, raw.bytes, raw.line_end});
    }
}

// The reader's events, one letter each, in the order told.
class EventLog : public LogReadObserver {
public:
    std::string events;
    void LineEnded(LineEnd end) override { events.push_back("LCJR"[static_cast<int>(end)]); }
    void NulDropped() override { events.push_back('0'); }
    void CtrlZ() override { events.push_back('Z'); }
};

// The records cut by the copying reader and by the one that gives views of
// the read buffer, with the events each told: they must be the same.
struct CutsAndEvents {
    Cuts cuts;
    std::string events;
    bool operator==(const CutsAndEvents&) const = default;
};
CutsAndEvents CopiedWithEvents(const std::string& bytes, std::size_t chunk) {
    FileChannel ch = MemoryChannel(bytes, chunk);
    CutsAndEvents out;
    EventLog log;
    std::string record;
    RecordBytes raw;
    for (;;) {
        ReadLogRecord(ch, record, &raw, &log);
        if (!raw.any) break;
        out.cuts.push_back({record, raw.bytes, raw.line_end});
        if (raw.end_mark) out.events.push_back('E');
    }
    out.events = log.events + out.events;
    return out;
}
CutsAndEvents ViewedWithEvents(const std::string& bytes, std::size_t chunk) {
    FileChannel ch = MemoryChannel(bytes, chunk);
    CutsAndEvents out;
    EventLog log;
    RecordView view;
    RecordCopies copies;
    for (;;) {
        ReadLogRecord(ch, view, copies, &log);
        if (!view.any) break;
        out.cuts.push_back({std::string(view.text), std::string(view.bytes), view.line_end});
        if (view.end_mark) out.events.push_back('E');
    }
    out.events = log.events + out.events;
    return out;
}

struct RecordCase {
    const char* what;
    std::string bytes;
    Records records;
};

TEST(LogRecord, FollowsTheRecordRules) {
    test::ScratchDir dir;
    const RecordCase cases[] = {
        {"empty file", "", {}},
        {"Ctrl-Z first",
         "\x1A"
         "AB\r\n",
         {}},
        {"CR LF", "AB\r\nCD\r\n", {"AB", "CD"}},
        {"CR alone", "AB\rCD\r", {"AB", "CD"}},
        {"empty line between CR LF pairs", "AB\r\n\r\nCD\r\n", {"AB", "", "CD"}},
        {"CR CR", "AB\r\r", {"AB", ""}},
        {"a lone CR", "\r", {""}},
        {"last record without CR", "AB\r\nCD", {"AB", "CD"}},
        {"LF alone is ordinary", "AB\nCD\n", {"AB\nCD\n"}},
        {"LF CR never ends a record", "AB\n\rCD\r\n", {"AB\n\rCD"}},
        {"several LFs then CR", "\n\n\rC\r", {"\n\n\rC"}},
        {"CR after the ordinary CR ends", "A\n\r\rB", {"A\n\r", "B"}},
        {"LF after the ordinary CR is ordinary", "A\n\r\nB\r", {"A\n\r\nB"}},
        {"NUL dropped", S("A\0B\0\r\n", 7), {"AB"}},
        {"NUL between LF and CR", S("A\n\0\rB\r", 6), {"A\n\rB"}},
        {"NUL between CR and LF", S("A\r\0\nB\r\n", 7), {"A", "B"}},
        {"NULs only after the last line", S("AB\r\n\0\0", 6), {"AB"}},
        {"only NULs", S("\0\0\0", 3), {}},
        {"Ctrl-Z ends the file mid-line",
         "AB\r\nC\x1A"
         "D\r\nEF\r\n",
         {"AB", "C"}},
        {"Ctrl-Z after CR", "AB\r\x1A\nX\r", {"AB"}},
        {"Ctrl-Z after the last line end", "AB\r\n\x1A", {"AB"}},
        {"blanks, quotes and high bytes kept", "  \"x\" \xff\x80\t\x1b \r\n", {"  \"x\" \xff\x80\t\x1b "}},
    };
    for (const RecordCase& c : cases) {
        EXPECT_EQ(ReadAll(c.bytes), c.records) << c.what;
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}})
            EXPECT_EQ(ReadFromMemory(c.bytes, chunk), c.records) << c.what << ", refilled " << chunk << " at a time";
    }
}

// A record's bytes, as the reader cut them: put one after another they are
// the file (its NULs and line ends included) up to the Ctrl-Z, less the NULs
// after the last record; and read again they give the same records.
TEST(LogRecord, GivesEachRecordsBytesAsTheFileHoldsThem) {
    const struct {
        const char* what;
        std::string bytes;
        std::string kept;  // what the records' bytes add up to
    } cases[] = {
        {"CR LF, CR alone and a last line without a line end", "AB\r\nCD\rEF", "AB\r\nCD\rEF"},
        {"NULs inside, before and after records", S("\0A\0B\r\0\n\0C\r\n\0\0", 13), S("\0A\0B\r\0\n\0C\r\n", 11)},
        {"ordinary LFs and CRs", "A\n\rB\r\n\n\r\rC\r", "A\n\rB\r\n\n\r\rC\r"},
        {"the Ctrl-Z end and what follows",
         "AB\r\nC\x1A"
         "D\r\n",
         "AB\r\nC"},
        {"Ctrl-Z after a CR", "AB\r\x1A\nX\r", "AB\r"},
        {"empty records", "\r\r\n\r", "\r\r\n\r"},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
            const Cuts cuts = CutByReadLogRecord(c.bytes, chunk);
            std::string joined;
            Records records;
            for (const Cut& cut : cuts) {
                joined += cut.bytes;
                records.push_back(cut.text);
            }
            EXPECT_EQ(joined, c.kept) << c.what << ", refilled " << chunk << " at a time";
            EXPECT_EQ(records, ReadFromMemory(c.bytes, chunk)) << c.what;
            EXPECT_EQ(ReadFromMemory(joined, chunk), records) << c.what << ": read again";
            EXPECT_EQ(ViewedWithEvents(c.bytes, chunk), CopiedWithEvents(c.bytes, chunk))
                << c.what << ", refilled " << chunk << " at a time, read as views";
        }
    }
}

TEST(LogRecord, LineEndsAcrossTheReadBuffer) {
    test::ScratchDir dir;
    const std::string head(kReadBufferSize - 1, 'x');
    EXPECT_EQ(ReadAll(head + "\r\nY\r\n"), (Records{head, "Y"})) << "CR last in the buffer, LF first in the next";
    EXPECT_EQ(ReadAll(head + "\n\rZ\r"), (Records{head + "\n\rZ"})) << "LF last in the buffer, CR first in the next";
    EXPECT_EQ(ReadAll(head + "\r\x1A"
                             "Q"),
              (Records{head}))
        << "Ctrl-Z first in the next buffer";
    EXPECT_EQ(ReadAll(head + S("\r\0\n", 3)), (Records{head})) << "NUL at the boundary";
}

TEST(LogRecord, HoldsRecordsOfAnyLength) {
    test::ScratchDir dir;
    // A file whose lines end in LF alone is one record, far longer than 32767
    // characters and than the read buffer.
    std::string lf_file;
    for (int i = 0; i < 6000; ++i) lf_file += "Mon Dec 20 10:00:09 2026 BBS Q1ABC line\n";
    Records r = ReadAll(lf_file + "END\r\nNEXT\r\n");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], lf_file + "END");
    EXPECT_EQ(r[1], "NEXT");
}

// The record rules applied one character at a time to the whole file.
Records Reference(const std::string& raw) {
    std::string bytes;
    for (char c : raw) {
        if (c == '\x1A') break;
        if (c != '\0') bytes.push_back(c);
    }
    Records out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::string rec;
        bool after_lf = false;
        while (i < bytes.size()) {
            char c = bytes[i++];
            if (c == '\r' && !after_lf) {
                if (i < bytes.size() && bytes[i] == '\n') ++i;
                goto done;
            }
            after_lf = c == '\n';
            rec.push_back(c);
        }
    done:
        out.push_back(rec);
    }
    return out;
}

TEST(LogRecord, AnyBytesReadAsTheRulesSay) {
    test::ScratchDir dir;
    std::mt19937 rng(20261220);
    const char line_ends[] = {'\r', '\n', '\0', '\x1A'};
    for (int round = 0; round < 12; ++round) {
        std::size_t size = 1000 + rng() % 200000;
        std::string bytes(size, ' ');
        for (char& c : bytes) {
            auto r = rng() % 100;
            if (r < 6)
                c = line_ends[rng() % 4];
            else
                c = static_cast<char>(rng() % 256);
        }
        // At most one Ctrl-Z, so that the reads go deep into the file.
        for (char& c : bytes)
            if (c == '\x1A') c = 'z';
        if (round % 2 == 1) bytes[rng() % size] = '\x1A';
        const Records want = Reference(bytes);
        EXPECT_EQ(ReadAll(bytes), want) << "round " << round;
        EXPECT_EQ(ReadFromMemory(bytes, 1 + rng() % 97), want) << "round " << round << " from memory";
        // Records read with their bytes are cut the same.
        for (std::size_t chunk : {kReadBufferSize, std::size_t{1} + rng() % 97}) {
            const Cuts cuts = CutByReadLogRecord(bytes, chunk);
            Records texts;
            for (const Cut& c : cuts) texts.push_back(c.text);
            EXPECT_EQ(texts, want) << "round " << round;
        }
        // Records read as views of the buffer are cut the same, with the
        // same events, whether they lie in it whole or across refills.
        for (std::size_t chunk : {kReadBufferSize, std::size_t{64} + rng() % 300, std::size_t{1} + rng() % 97})
            EXPECT_EQ(ViewedWithEvents(bytes, chunk), CopiedWithEvents(bytes, chunk))
                << "round " << round << ", refilled " << chunk << " at a time";
    }
}

}  // namespace
}  // namespace peld
