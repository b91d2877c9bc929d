#include "check/check_command.h"

#include <algorithm>

#include <cstdio>
#include <memory>

#include "check/check_report.h"
#include "check/file_check.h"
#include "ingest/temp_log_names.h"
#include "os/running_program.h"
#include "os/file_channel.h"
#include "os/leftovers.h"
#include "os/work_folder.h"
#include "errors/exit_status.h"
#include "text/command_line.h"

namespace peld {

const char* const kCheckUsage =
    "usage: peld check [-h | --help] [--] FILE...\n"
    "\n"
    "Reads logs and report files as a run would read them, writes nothing, and\n"
    "prints for each FILE its kind (log, report file, neither), its line ends,\n"
    "its records and stations against the limits, the callsigns whose temp logs\n"
    "would be refused, and a log's first and last time stamp; then the files\n"
    "without an extension in the current folder that the erase step at the end\n"
    "of a run would delete.\n"
    "\n"
    "Every finding gives its line. A connection that runs across a restart of\n"
    "the board (a Rest line) or lasts longer than 24 hours is a warning, with\n"
    "the connect time a run credits it with; warnings change no count and not\n"
    "the status.\n"
    "\n"
    "The logs are counted together, as one pass reads them (100000 records,\n"
    "100 stations), and so are the report files, as one cycle reads them\n"
    "(10000 records, 100 stations).\n"
    "\n"
    "Status: 0 when a run would go through, 1 when it would stop or count\n"
    "wrongly (a FILE that cannot be read included), 2 for wrong arguments, 3\n"
    "when the check itself could not finish (out of memory).\n"
    "\n"
    "  -h, --help  show this text and exit\n"
    "  --          the arguments after it are FILEs, also when they begin with -\n";

namespace {

// A wrong argument is named, then the usage follows.
int WrongArguments(const std::string& message) {
    std::fputs(UsageErrorText(message, kCheckUsage).c_str(), stderr);
    return kStatusUsage;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& args, CommandStage& stage) {
    const CommandLine line = ParseCommandLine(args, {}, true);
    if (!line.error.empty()) return WrongArguments(line.error);
    if (line.help) {
        std::fputs(kCheckUsage, stdout);
        return 0;
    }
    const std::vector<std::string>& names = line.operands;
    if (names.empty()) return WrongArguments("check needs at least one FILE");
    stage.working = true;

    // Channels of the check's own: a run opens its files the same way, and the
    // files opened here are the operator's files that the erase step keeps.
    auto files = std::make_unique<FileChannels>();
    CheckResult result = CheckFiles(*files, names, RunningProgramPath());
    CloseAllChannels(*files);

    for (const FileCheck& file : result.files)
        if (file.kind == FileKind::Unreadable && file.failure == 0)
            std::fprintf(stderr, "peld: not checked: %s is not a regular file\n", QuotedText(file.name).c_str());
        else if (file.kind == FileKind::Unreadable)
            std::fprintf(stderr, "peld: cannot read %s (failure %d)\n", QuotedText(file.name).c_str(), file.failure);
    std::string text = CheckReportText(result);
    // What killed runs left beside the files and here; the next batch there
    // removes it. It changes no count, so not the status either.
    std::vector<std::string> folders = {"."};
    for (const std::string& name : names)
        if (std::find(folders.begin(), folders.end(), FolderOf(name)) == folders.end()) folders.push_back(FolderOf(name));
    for (const std::string& folder : folders)
        if (std::vector<Leftover> left = FindLeftovers(folder); !left.empty())
            text += "leftovers of killed runs in " + ShownText(folder) + " (the next batch there removes them): " +
                    ShownText(LeftoverList(left)) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::perror("peld: standard output");
        return 1;
    }
    return WouldGoThrough(result) ? 0 : 1;
}

}  // namespace peld
