#include "report/report_writer.h"

#include "app/run_state.h"
#include "console/number_form.h"
#include "console/output_sink.h"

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

void WriteReportFile(RunState& state) {
    OpenChannel(state.console.files, kReadChannel, state.output_file_name, ChannelMode::Write);
    OutputSink file = FileSink(Channel(state.console.files, kReadChannel));
    std::string line;
    WriteFileLine(file, "\"START\"");
    for (const Station& s : state.stations.stations) {
        line.clear();
        AppendLine(line, s.callsign, s.counters);
        WriteFileLine(file, line);
    }
    line.clear();
    AppendLine(line, "END", state.stations.totals);
    WriteFileLine(file, line);
    CloseChannel(state.console.files, kReadChannel);
}

}  // namespace peld
