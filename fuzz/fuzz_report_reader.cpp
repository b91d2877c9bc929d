// Fuzz target: ReadReportFile on a report file. The first byte chooses the
// state the reader starts from: bit 0 sets the record counter near its limit of 10000, bit 1 the
// inside-report flag (both carry over from earlier work in a run).
#include <cmath>
#include <cstdint>
#include <string>

#include "console/progress_display.h"
#include "console/screen.h"
#include "errors/failure.h"
#include "fuzz_support.h"
#include "ingest/record_state.h"
#include "ingest/station_table.h"
#include "os/file_channel.h"
#include "report/report_reader.h"

using peld::fuzz::RuleBroken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::uint8_t mode = data[0];
    static const std::string path = peld::fuzz::ScratchFile("FUZZ.RPT");
    peld::fuzz::WriteInput(path, data + 1, size - 1);
    peld::FileChannels files;
    peld::StationTable stations;
    peld::RecordState records;
    peld::ReportReader reader;
    peld::Screen screen;
    peld::ProgressDisplay progress(screen);
    if (mode & 1) records.record_counter = 9990;
    reader.inside_report = (mode & 2) != 0;
    try {
        peld::ReadReportFile(peld::ReportPass{files, stations, records, reader, progress}, path);
    } catch (const peld::Failure& f) {
        // Input past the end (62), a 101st station (9) and a number or a sum
        // beyond single precision (6) are the failures a report file can cause.
        if (f.number != 62 && f.number != 9 && f.number != 6)
            RuleBroken("unexpected failure from a report file", std::to_string(f.number));
    } catch (const peld::RecordLimit&) {
        if (records.record_counter <= 10000)
            RuleBroken("too-many-records stop below the limit", std::to_string(records.record_counter));
    } catch (const peld::ProgramEnd& end) {
        RuleBroken("the program ended while a report was read", std::to_string(end.status));
    }
    peld::CloseAllChannels(files);
    if (peld::StationCount(stations) > peld::kMaxStations)
        RuleBroken("more than 100 stations", std::to_string(peld::StationCount(stations)));
    return 0;
}
