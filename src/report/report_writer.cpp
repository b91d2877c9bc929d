/*
 * Writes the station table to channel 1 as one report, with the stations in table order.
 */
#include "report/report_writer.h"

#include "ingest/station_table.h"
#include "os/file_channel.h"
#include "report/report_format.h"

namespace peld {

void WriteReportFile(FileChannels& files, const StationTable& stations, const std::string& file_name) {
    OpenChannel(files, kMainChannel, file_name, ChannelMode::Write);
    FileChannel& file = Channel(files, kMainChannel);
    WriteFileLine(file, ReportStartLine());
    for (const Station& s : stations.stations) WriteFileLine(file, ReportLine(s.callsign, s.counters));
    // The totals are taken from the table as they stand, not summed from the rows just written.
    WriteFileLine(file, ReportLine(kReportEnd, stations.totals));
    CloseChannel(files, kMainChannel);
}

}  // namespace peld
