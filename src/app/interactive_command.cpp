#include "app/interactive_command.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/command_table.h"
#include "app/terminal_guard.h"
#include "errors/failure.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"
#include "os/running_program.h"
#include "os/work_folder.h"
#include "run/run_flow.h"
#include "run/run_state.h"
#include "text/command_line.h"
#include "text/counted_words.h"
#include "text/printable_text.h"
#include "text/shell_word.h"

namespace peld {

namespace {

// A run that ends with temp logs of its own still in their folder (Ctrl-C,
// an error stop answered N, N at the erase question) says so once the
// terminal is given back: the next run there would count their lines again.
void SayTempLogsLeft(const FileChannels& files, const std::string& own_executable, const std::string& folder) {
    std::vector<std::string> left;
    try {
        for (const std::string& name : ErasableFiles(files, own_executable))
            if (files.temp_logs.count(name) != 0) left.push_back(name);
    } catch (const Failure&) {
        return;  // a folder that cannot be listed now: nothing to tell
    }
    if (left.empty()) return;
    std::sort(left.begin(), left.end());
    // A name with a blank (Q5GH 7) or a quote (Q1'AB) is quoted for the shell.
    constexpr std::size_t kNamed = 5;
    std::string names, command;
    for (std::size_t k = 0; k < left.size(); ++k) {
        if (k < kNamed) names += (k == 0 ? "" : ", ") + left[k];
        command += " " + ShellWord(left[k]);
    }
    if (left.size() > kNamed) names += " and " + std::to_string(left.size() - kNamed) + " more";
    std::string remove = left.size() <= kNamed ? "rm --" + command : "answer Y at the erase question of a run";
    std::fprintf(stderr,
                 "peld: %s left in %s (%s); the next run there counts their lines again: remove them first (%s)\n",
                 CountedWords(static_cast<long>(left.size()), "temp log", "temp logs").c_str(),
                 PrintableText(folder).c_str(), PrintableText(names).c_str(), PrintableText(remove).c_str());
}

}  // namespace

int RunInteractiveCommand(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    const CommandLine line = ParseCommandLine(args, {{"--work-dir", true}, {"--version"}}, false);
    if (!line.error.empty()) {
        std::fputs(UsageErrorText(line.error, ProgramUsage()).c_str(), stderr);
        return kStatusUsage;
    }
    if (line.help) {
        std::fputs(ProgramUsage().c_str(), stdout);
        return kStatusDone;
    }
    if (line.Has("--version")) {
        std::printf("peld %s\n", PELD_VERSION);
        return kStatusDone;
    }
    // The work folder is this run's alone; a second run is refused before the
    // screen is drawn.
    const bool has_work_dir = line.Has("--work-dir");
    WorkFolder folder;
    WorkFolderError held =
        has_work_dir ? OpenWorkFolder(line.Value("--work-dir"), true, folder) : LockCurrentFolder(folder);
    if (!held.empty()) {
        std::fprintf(stderr, "peld: %s\n", PrintableText(held).c_str());
        return kStatusRefused;
    }
    auto state = std::make_unique<RunState>();
    if (has_work_dir) state->console.files.work_dir_fd = folder.dir_fd;
    state->own_executable = RunningProgramPath();
    stage.working = true;
    UsePrinterSettings(state->console.printer, env);
    StartTerminal(state->console, env);
    int status = 1;
    try {
        status = RunProgram(*state);
    } catch (...) {
        // Nothing else may leave the terminal as the run had it, nor buffered
        // lines unwritten; the catch around every command says what it was.
        CloseConsole(state->console);
        StopTerminal(state->console);
        throw;
    }
    StopTerminal(state->console);
    SayTempLogsLeft(state->console.files, state->own_executable, has_work_dir ? folder.path : "this folder");
    return status;
}

}  // namespace peld
