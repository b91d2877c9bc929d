#include "app/interactive_command.h"

#include <cstdio>
#include <memory>

#include "app/command_table.h"
#include "app/run_flow.h"
#include "app/run_state.h"
#include "app/terminal_guard.h"
#include "ingest/erase_candidates.h"
#include "os/work_folder.h"
#include "text/command_line.h"
#include "text/printable_text.h"

namespace peld {

int RunInteractiveCommand(const std::vector<std::string>& args, CommandStage& stage) {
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
    StartTerminal(state->console);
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
    return status;
}

}  // namespace peld
