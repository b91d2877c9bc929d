// Fuzz target: the log record reader over bytes in memory, with pass 1's field
// extraction (the callsign start and the six-character field) and the
// callsign normalisation, each checked against the rules written out plainly.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/failure.h"
#include "fuzz_support.h"
#include "ingest/log_format.h"
#include "ingest/log_record.h"
#include "ingest/pass1.h"
#include "ingest/station_table.h"
#include "os/file_channel.h"

namespace {

using peld::fuzz::RuleBroken;

constexpr std::size_t kLongestCompared = 32767;  // records longer than this may be cut

// The record rules, one byte at a time: NULs dropped, the end at the first
// Ctrl-Z, a CR ends a record (and takes a directly following LF with it)
// unless it follows an LF that was itself an ordinary character.
std::vector<std::string> ReferenceRecords(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1A) break;
        if (data[i] != 0) bytes.push_back(static_cast<char>(data[i]));
    }
    std::vector<std::string> records;
    std::string rec;
    bool after_lf = false;
    bool pending = false;  // characters taken since the last record ended
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        pending = true;
        if (c == '\r' && !after_lf) {
            records.push_back(rec);
            rec.clear();
            pending = false;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            continue;
        }
        rec.push_back(c);
        after_lf = c == '\n';
    }
    if (pending) records.push_back(rec);
    return records;
}

std::optional<std::size_t> ReferenceCallsignStart(std::string_view rec) {
    for (std::size_t col = 27; col <= 40 && col <= rec.size(); ++col)
        if (rec[col - 1] == ' ') return col + 1;
    return std::nullopt;
}

std::string ReferenceNormalise(std::string c) {
    for (char& ch : c)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (c.size() >= 2 && c.compare(c.size() - 2, 2, " P") == 0 && c.size() > 4) c.resize(4);
    for (std::size_t pos = 4; pos <= 6 && pos <= c.size(); ++pos) {
        char& ch = c[pos - 1];
        if (ch == ':' || ch == '-') ch = ' ';
        if (ch == ' ') {
            while (!c.empty() && c.back() == ' ') c.pop_back();
            break;
        }
    }
    return c;
}

std::string Shown(std::string_view s) {
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 127) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

void CheckNormalise(const std::string& raw) {
    std::string got = raw;
    peld::NormaliseCallsign(got);
    std::string want = ReferenceNormalise(raw);
    if (got != want)
        RuleBroken("NormaliseCallsign",
                   "raw \"" + Shown(raw) + "\" gave \"" + Shown(got) + "\", expected \"" + Shown(want) + "\"");
    std::string again = got;
    peld::NormaliseCallsign(again);
    std::string third = again;
    peld::NormaliseCallsign(third);
    if (third != again) RuleBroken("a callsign normalised twice changes a third time", Shown(raw));
}

// Every record of the bytes, handed to the reader `chunk` bytes at a time.
std::vector<std::string> ReadRecords(std::string_view bytes, std::size_t chunk) {
    peld::FileChannel ch = peld::MemoryChannel(bytes, chunk);
    std::vector<std::string> records;
    std::string rec;
    try {
        while (!peld::AtEnd(ch)) {
            peld::ReadLogRecord(ch, rec);
            records.push_back(rec);
        }
    } catch (const peld::Failure& f) {
        RuleBroken("reading bytes in memory failed", "failure " + std::to_string(f.number));
    }
    return records;
}

// Every record of the bytes with its bytes and line end, `chunk` at a time.
struct Cut {
    std::string text;
    std::string bytes;
    bool line_end;
    bool operator==(const Cut&) const = default;
};

std::vector<Cut> CutByReadLogRecord(std::string_view bytes, std::size_t chunk) {
    peld::FileChannel ch = peld::MemoryChannel(bytes, chunk);
    std::vector<Cut> cuts;
    std::string rec;
    peld::RecordBytes raw;
    for (peld::ReadLogRecord(ch, rec, &raw); raw.any; peld::ReadLogRecord(ch, rec, &raw))
        cuts.push_back({rec, raw.bytes, raw.line_end});
    return cuts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> records = ReadRecords(bytes, peld::kReadBufferSize);
    // The same records when the buffer is refilled in small pieces: line ends,
    // NULs and the Ctrl-Z then fall on the refills.
    if (ReadRecords(bytes, 1 + size % 7) != records)
        RuleBroken("ReadLogRecord depends on the refills", Shown(bytes.substr(0, 200)));

    std::vector<std::string> want = ReferenceRecords(data, size);
    bool comparable = true;
    for (const std::string& r : want) comparable = comparable && r.size() <= kLongestCompared;
    if (comparable && records != want) {
        std::string detail =
            "got " + std::to_string(records.size()) + " records, expected " + std::to_string(want.size());
        for (std::size_t i = 0; i < records.size() && i < want.size(); ++i)
            if (records[i] != want[i]) {
                detail += "; first difference in record " + std::to_string(i + 1) + ": \"" + Shown(records[i]) +
                          "\" against \"" + Shown(want[i]) + "\"";
                break;
            }
        RuleBroken("ReadLogRecord", detail);
    }

    try {
        for (std::size_t chunk : {peld::kReadBufferSize, std::size_t{1} + size % 61}) {
            // Read with their bytes, the records are the same; their bytes
            // read again give them once more.
            const std::vector<Cut> cuts = CutByReadLogRecord(bytes, chunk);
            std::vector<std::string> texts;
            std::string joined;
            for (const Cut& c : cuts) {
                texts.push_back(c.text);
                joined += c.bytes;
            }
            if (texts != records)
                RuleBroken("ReadLogRecord with the bytes cuts otherwise", Shown(bytes.substr(0, 200)));
            if (ReadRecords(joined, chunk) != records)
                RuleBroken("a record's bytes read again give other records", Shown(bytes.substr(0, 200)));
        }
    } catch (const peld::Failure& f) {
        RuleBroken("reading bytes in memory failed", "failure " + std::to_string(f.number));
    }

    for (const std::string& rec : records) {
        if (rec.find('\0') != std::string::npos || rec.find('\x1a') != std::string::npos)
            RuleBroken("a record holds a NUL or a Ctrl-Z", Shown(rec));
        std::optional<std::size_t> start = peld::FindCallsignStart(rec);
        if (start != ReferenceCallsignStart(rec)) RuleBroken("FindCallsignStart", Shown(rec.substr(0, 48)));
        // Normalisation takes report callsigns of any length too.
        CheckNormalise(rec.substr(0, 64));
        if (rec.size() < peld::kShortLine || !start) continue;
        std::string_view word = std::string_view(rec).substr(25, 4);
        if (word == "Rest" || word == "Quit") continue;
        CheckNormalise(rec.substr(*start - 1, 6));
    }
    return 0;
}
