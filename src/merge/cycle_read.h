// The one place where the export commands read report files with the
// program's own report reader, so that their stations are those a report
// cycle on the same files would hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ingest/station_table.h"
#include "merge/report_findings.h"

namespace peld {

enum class ReportFault {
    None,
    Failure,         // the reader failed with `failure`
    TooManyRecords,  // the "TOO MANY RECORDS" stop
    NoBlock,         // the file holds no START ... END block
    Unclosed,        // its last block has no END record
};

// A file's counters that are no number: its first, and how many after it.
struct FileNotANumbers {
    std::size_t file = 0;
    NotANumberSeen first;
    long more = 0;
};

struct ReportTableRead {
    std::optional<StationTable> table;  // as read, minutes not folded yet
    ReportFault fault = ReportFault::None;
    int failure = 0;
    std::size_t file_index = 0;                // of the file the fault came in
    std::vector<FileNotANumbers> not_numbers;  // read as 0, file by file
};

class StationPeriods;

// A file's SHA-256 and size, taken by the reading of its records.
struct FileDigest {
    std::string sha256;
    std::uint64_t size = 0;
};

// Reads the files in order into one station table without limits, as one
// report cycle does; `periods`, when given, learns each file's part.
// `digests`, when given, gets the digest of each file read to its end, in
// order, from the same reading (each read past its Ctrl-Z to its end); a
// file that is not a regular file is not read, and ends the reading there.
ReportTableRead ReadReportsAsCycle(const std::vector<std::string>& names, StationPeriods* periods = nullptr,
                                   std::vector<FileDigest>* digests = nullptr);

}  // namespace peld
