#include "report/report_writer.h"

#include "os/file_channel.h"
#include "text/number_form.h"
#include "ingest/station_table.h"

namespace peld {

namespace {

void AppendLine(std::string& line, std::string_view label, const Counters& counters) {
    line += '"';
    line += label;
    line += '"';
    for (float v : counters) {
        line += ',';
        line += CompactNumber(v);
    }
}

}  // namespace

void WriteReportFile(FileChannels& files, const StationTable& stations, const std::string& file_name) {
    OpenChannel(files, kMainChannel, file_name, ChannelMode::Write);
    FileChannel& file = Channel(files, kMainChannel);
    std::string line;
    WriteFileLine(file, "\"START\"");
    for (const Station& s : stations.stations) {
        line.clear();
        AppendLine(line, s.callsign, s.counters);
        WriteFileLine(file, line);
    }
    line.clear();
    AppendLine(line, "END", stations.totals);
    WriteFileLine(file, line);
    CloseChannel(files, kMainChannel);
}

}  // namespace peld
