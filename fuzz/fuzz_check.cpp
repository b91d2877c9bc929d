// Fuzz target: what `peld check` reads of a file, over its bytes alone: the
// log scan with its connection watch, and the whole check of the file as the
// readers' observers find it. The first byte chooses whether a report file
// left open (START without its END) comes before it (bit 0). Any bytes give
// findings, never a failure other than the readers' own or a finding without
// its line where it names one.
#include <cstdint>
#include <string>
#include <string_view>

#include "errors/failure.h"
#include "fuzz_support.h"
#include "merge/connection_watch.h"
#include "merge/input_check.h"
#include "os/file_channel.h"

using peld::fuzz::RuleBroken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool after_open_report = (data[0] & 1) != 0;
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

    static const std::string path = peld::fuzz::ScratchFile("FUZZ.IN");
    static const std::string open = peld::fuzz::ScratchFile("OPEN.RPT");
    static const std::uint8_t kOpen[] = {'"', 'S', 'T', 'A', 'R', 'T', '"', '\r', '\n'};
    peld::fuzz::WriteInput(path, data + 1, size - 1);
    peld::fuzz::WriteInput(open, kOpen, sizeof kOpen);
    peld::FileChannels files;
    const peld::CheckResult result =
        peld::CheckInputs(files, after_open_report ? std::vector<std::string>{open, path} : std::vector{path});
    const peld::FileCheck& file = result.files.back();
    // A report begun in an earlier file has no line in this one.
    const bool continued = after_open_report && file.kind == peld::FileKind::ReportFile;
    for (const peld::Finding& f : file.findings)
        if (f.effect == peld::Effect::CountsWrong && f.line <= 0 && file.kind == peld::FileKind::ReportFile &&
            !(continued && f.text.rfind("it ends inside a report", 0) == 0))
            RuleBroken("a report file's finding without its line", f.text);
    return 0;
}
