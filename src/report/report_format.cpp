/*
 * Builds the lines of a report as text without line ends, then writes them to one channel in
 * order: the start, the stations in table order, the totals.
 */
#include "report/report_format.h"

#include "os/file_channel.h"
#include "text/number_form.h"

namespace peld {

namespace {

void AppendQuoted(std::string& line, std::string_view text) {
    line += kReportQuote;
    line += text;
    line += kReportQuote;
}

}  // namespace

std::string ReportStartLine() {
    std::string line;
    AppendQuoted(line, kReportStart);
    return line;
}

std::string ReportLine(std::string_view label, const Counters& counters) {
    std::string line;
    AppendQuoted(line, label);
    // The separator goes before each counter, so none trails; readers take the counters by
    // position.
    for (float v : counters) {
        line += kReportSeparator;
        line += CompactNumber(v);
    }
    return line;
}

void WriteReportFile(FileChannels& files, const StationTable& stations, const std::string& file_name) {
    OpenChannel(files, kMainChannel, file_name, ChannelMode::Write);
    FileChannel& file = Channel(files, kMainChannel);
    WriteFileLine(file, ReportStartLine());
    for (const Station& s : stations.stations) WriteFileLine(file, ReportLine(s.callsign, s.counters));
    // The totals are taken from the table, not summed here, so any folding must come first.
    WriteFileLine(file, ReportLine(kReportEnd, stations.totals));
    CloseChannel(files, kMainChannel);
}

}  // namespace peld
