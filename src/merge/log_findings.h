// A log as pass 1 reads it, collected from what its readers tell
// (ingest/pass1.h): its line ends, records, stations and stamps, and where a
// run would count otherwise than its lines say.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "history/ledger.h"
#include "history/records_digest.h"
#include "ingest/pass1.h"
#include "merge/finding.h"
#include "os/file_channel.h"

namespace peld {

class ConnectionWatch;
struct FileChannel;

// The line ends of a file as the record reader meets them: a CR that ends a
// record with the LF it takes along, one without, and an LF not taken with a
// CR (a CR directly after such an LF counts as a CR alone).
struct LineEnds {
    long cr_lf = 0;
    long cr_alone = 0;
    long lf_alone = 0;
};

// A callsign whose temp log name the file layer refuses, with the failure
// number a run stops with and the line it is first met at.
struct RefusedCallsign {
    std::string callsign;
    int failure;
    long line;
};

// Lines are counted from 1 as a text editor counts them (every line end the
// reader tells ends one).
struct LogScan {
    LineEnds line_ends;
    long records = 0;                   // as the record reader delivers them
    std::string records_sha256;         // their digest (RecordsDigest), taken as they are read
    std::vector<std::string> stations;  // normalised callsigns, in the order met
    std::vector<long> station_lines;    // the line each of them is first met at
    std::vector<RefusedCallsign> refused;
    std::optional<std::string> first_time_stamp, last_time_stamp;  // of the records pass 1 uses
    long stamped = 0;                                              // records that begin with a valid stamp
    long stamped_lines = 0;                                        // lines taken one by one that do
    LineList short_lines;                                          // shown and skipped by pass 1
    LineList bad_stamps;                                           // used by pass 1, without a valid stamp
    // Lines joined to the next (an LF alone, or a CR after one) in records
    // that a run counts otherwise than the lines they hold.
    long joins_that_count = 0;
    long first_join_that_counts = 0;  // the line it ends
    // The file's lines taken one by one, as its line ends say: what a run of
    // it with every line end a CR LF reads.
    long lines_as_records = 0;
    long stations_of_lines = 0;
    std::vector<Finding> warnings;              // connections whose time is doubtful (with a watch)
    LogFacts facts;                             // what the ledger needs of it (its name left to the caller)
    std::vector<ClockWatch::Jump> clock_jumps;  // by the line numbers of the file
    int failure = 0;                            // reading stopped with this failure (0: read to its end)
    // Some record holds START where an item may begin and end. The record
    // reader keeps every byte but NULs, line ends and what follows a Ctrl-Z,
    // which break an item of the report reader too: a file read to its end
    // whose records hold no such START is one in which the report reader
    // finds none.
    bool start_text = false;
};

// Callsigns met, each once, with the ways they were met (a mark is a bit). A
// station's callsign is at most the six characters of its field, so it is
// kept as one number and met again without a string hashed; a longer one is
// kept as it is.
class CallsignMarks {
public:
    // Adds `marks` to those of `callsign`; the marks it had before.
    std::uint8_t Mark(std::string_view callsign, std::uint8_t marks);
    // The callsigns that have `mark`.
    std::size_t Count(std::uint8_t mark) const;

private:
    std::unordered_map<std::uint64_t, std::uint8_t> short_;
    std::unordered_map<std::string, std::uint8_t> long_;
    std::array<std::size_t, 8> counts_{};  // by the bit of a mark
};

// What of a log its scan is asked for, beyond what a run counts.
struct LogScanWants {
    // Its records fingerprinted for the ledger; without, LogFacts::lines
    // stays empty: a log read alone has no other log to share lines with.
    bool compared = true;
    // The clock's jumps, which are warnings only: a batch shows none.
    bool clock_jumps = true;
};

// Collects a log's scan from pass 1's events, record by record; `watch`, when
// given, follows the connections over the logs of a pass.
class LogCollector final : public Pass1Observer {
public:
    explicit LogCollector(ConnectionWatch* watch = nullptr, LogScanWants wants = {})
        : watch_(watch), facts_(std::string(), wants.compared), clock_jumps_(wants.clock_jumps) {}

    void LineEnded(LineEnd kind) override;
    void CallsignRefused(const std::string& callsign, int failure) override;
    void Record(std::string_view record, RecordUse use, const std::string& callsign, const RecordStamp& stamp) override;

    // Whole records' bytes as the record reader took them from a log (a
    // period's lines as they are copied): read as that log's next records.
    void RecordBytes(std::string_view bytes);

    // What the records added up to; `failure` stopped the reading of them.
    LogScan Finish(int failure = 0);

private:
    ConnectionWatch* watch_;
    LogScan scan_;
    RecordsDigest digest_;
    LogFactsBuilder facts_;
    ClockWatch clock_;
    bool clock_jumps_;
    // kStation: in scan_.stations; kLineStation: a station of the lines
    // taken one by one.
    static constexpr std::uint8_t kStation = 1, kLineStation = 2;
    CallsignMarks callsigns_;
    long line_ = 1;                 // the line the reader is at
    long record_line_ = 1;          // the line the record being read began at
    std::vector<long> join_lines_;  // of the record being read
    std::optional<std::pair<std::string, int>> refused_;
    FileChannel bytes_;  // over the record RecordBytes was given, its buffers kept from record to record
};

// The whole log read by pass 1's rules.
LogScan ScanLog(FileChannel& ch, ConnectionWatch* watch = nullptr, LogScanWants wants = {});

// Whether the file is a log: a line of it begins with a stamp (the line ends
// as they stand, or the lines taken one by one).
inline bool IsLog(const LogScan& scan) { return scan.stamped > 0 || scan.stamped_lines > 0; }

// What a run counts otherwise than the file's lines say, of its line ends:
// lines joined to the next where that changes what is counted. `convert`: the
// files whose line ends a conversion must be made of.
void AddJoinFindings(const LogScan& scan, const std::vector<std::string>& convert, std::vector<Finding>& findings);
// What its records are for a run: a callsign that stops it, a station called
// END, short lines and stamps it cannot read, doubtful connections.
void AddRecordFindings(const LogScan& scan, std::vector<Finding>& findings);

}  // namespace peld
