// A report file as the report reader reads it, collected from what the
// reader tells (report/report_reader.h): whether it finds START, the records
// and stations it takes, and where a run would count otherwise than the file
// says.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ingest/station_table.h"
#include "merge/finding.h"

namespace peld {

struct FileChannels;
struct ReportReader;

struct ReportScan {
    bool start_found = false;           // a file is a report file when its reader finds START in it
    long start_line = 0;                // of the last report begun in it
    long records = 0;                   // station and end records, as the reader counts them
    std::vector<std::string> stations;  // record texts normalised, in the order met
    std::vector<Finding> findings;      // what counts wrongly
    int failure = 0;                    // the reading stopped with it (0: read to its end)
    // Failure 6 from a sum rather than from reading a number: the row it was
    // added to.
    enum class Overflow { None, Station, Totals } overflow = Overflow::None;
    std::string overflow_station;
};

// Reads the report file `name` as a report cycle does (its `bytes` when they
// are at hand, else on the read channel of `files`), with `reader` carried on from the file before it, each record
// added to `sums` (a table without limits: the limits are the pass's
// findings). The reader and the sums go on only when the file is a report
// file; else they are left as they were.
ReportScan ScanReportFile(FileChannels& files, const std::string& name, const std::string* bytes, ReportReader& reader,
                          StationTable& sums);

// A counter item whose text is no number, as the reader tells it.
struct NotANumberSeen {
    long line = 0;
    std::string record_text;
    std::size_t counter = 0;  // its place among the ten, from 0
    std::string text;
};

// The first such counter of a file, and how many `more` came after it, as
// the check says it: a run reads each as 0.
Finding NotANumberFinding(const NotANumberSeen& first, long more);

// Whether the report writer writes `callsign` so that its reader takes it
// back as it is (a quote inside does not).
bool WritesBack(const std::string& callsign);

}  // namespace peld
