// Fuzz target: what `peld check` reads of a file, over its bytes alone: the
// log scan with its connection watch and the report file's layout. The first
// byte chooses the report reader's flag as the file begins (bit 0). Any bytes
// give findings, never a failure other than the readers' own or a finding
// without its line where it names one.
#include <cstdint>
#include <string>
#include <string_view>

#include "errors/failure.h"
#include "fuzz_support.h"
#include "merge/connection_watch.h"
#include "merge/input_check.h"
#include "merge/report_layout.h"
#include "os/file_channel.h"

using peld::fuzz::RuleBroken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool inside = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    peld::ConnectionWatch watch;
    watch.BeginFile("FUZZ.LOG");
    peld::FileChannel log = peld::MemoryChannel(bytes, 7);
    peld::LogScan scan = peld::ScanLog(log, &watch);
    watch.EndFile(scan.warnings);
    if (scan.failure != 0) RuleBroken("a failure from scanning a log in memory", std::to_string(scan.failure));
    if (scan.station_lines.size() != scan.stations.size()) RuleBroken("a station without its line", "");
    for (const peld::Finding& f : scan.warnings)
        if (f.line <= 0) RuleBroken("a connection warning without its line", f.text);

    peld::FileChannel report = peld::MemoryChannel(bytes, 5);
    peld::ReportLayout layout = peld::CheckReportLayout(report, inside);
    for (const peld::Finding& f : layout.findings)
        if (f.line <= 0 || f.effect != peld::Effect::CountsWrong)
            RuleBroken("a layout finding without its line", f.text);
    return 0;
}
