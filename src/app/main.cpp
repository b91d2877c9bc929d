// peld: usage statistics from the activity log of a packet-radio bulletin board.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include <string>
#include <vector>

#include "app/batch_command.h"
#include "app/run_flow.h"
#include "app/run_state.h"
#include "app/terminal_guard.h"
#include "os/signals.h"
#include "os/work_folder.h"
#include "check/check_command.h"
#include "errors/exit_status.h"
#include "ingest/temp_log_names.h"
#include "os/running_program.h"
#include "export/command_line.h"

namespace {

constexpr const char* kUsage =
    "usage: peld [--work-dir DIR]\n"
    "       peld [-h | --help | --version]\n"
    "       peld batch --report NAME [OPTION...] FILE...\n"
    "       peld check FILE...\n"
    "       peld export [--csv | --json] REPORT...\n"
    "       peld page -o PAGE.html REPORT...\n"
    "\n"
    "peld reads the activity log of a VORN packet-radio bulletin board, or report\n"
    "files written earlier, and produces per-station usage statistics. It asks for\n"
    "everything it needs at the keyboard; answers may also come one per line from\n"
    "a pipe or a file. Run it in a folder that holds only the log: at the end it\n"
    "offers to erase every file without an extension there (its temp logs).\n"
    "\n"
    "  --work-dir DIR  keep the temp logs in DIR (made when missing) instead of\n"
    "                  the current folder; file names are still taken from here\n"
    "  -h, --help      show this text and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "peld batch runs one cycle without questions; check tells what a run would\n"
    "make of logs and report files; export and page show the stations of report\n"
    "files. peld COMMAND --help tells more of each.\n"
    "\n"
    "Environment: PELD_PRINTER names the printer (empty: the lp spooler;\n"
    "'|command': a command of your own; otherwise a device or file path).\n";

}  // namespace

int main(int argc, char** argv) {
    // Before anything is made: see os/signals for each command's policy.
    peld::InstallEndingSignals();
    if (peld::IsScreenlessCommand(argc, argv)) return peld::RunScreenlessCommand(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "check") return peld::RunCheckCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "batch") {
        try {
            return peld::RunBatchCommand(std::vector<std::string>(args.begin() + 1, args.end()));
        } catch (...) {
            std::fputs("peld: ended by an unexpected failure\n", stderr);
            return 1;
        }
    }
    std::string work_dir;
    bool has_work_dir = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool help = a == "--help" || a == "-h";
        const bool version = a == "--version";
        if ((help || version) && args.size() == 1) {
            if (help) std::fputs(kUsage, stdout);
            else std::printf("peld %s\n", PELD_VERSION);
            return 0;
        }
        if (a == "--work-dir" && i + 1 < args.size() && !has_work_dir) {
            work_dir = args[++i];
            has_work_dir = true;
            continue;
        }
        // The argument that is wrong: an unknown one, or the first one after
        // an option that takes none.
        const bool after_lone = (help || version) && i + 1 < args.size();
        const std::string& wrong = after_lone ? args[i + 1] : a;
        const char* why = after_lone ? "unexpected argument" : a == "--work-dir" ? "option needs a value:" : "unknown argument";
        if (a == "--work-dir" && has_work_dir) why = "option given twice:";
        std::fprintf(stderr, "peld: %s '%s'\n", why, wrong.c_str());
        std::fputs(kUsage, stderr);
        return peld::kStatusUsage;
    }
    // The work folder is this run's alone; a second run is refused before the
    // screen is drawn.
    peld::WorkFolder folder;
    peld::WorkFolderError held = has_work_dir ? peld::OpenWorkFolder(work_dir, true, folder) : peld::LockCurrentFolder(folder);
    if (!held.empty()) {
        std::fprintf(stderr, "peld: %s\n", held.c_str());
        return peld::kStatusRefused;
    }
    auto state = std::make_unique<peld::RunState>();
    if (has_work_dir) state->console.files.work_dir_fd = folder.dir_fd;
    state->own_executable = peld::RunningProgramPath();
    peld::StartTerminal(state->console);
    int status = 1;
    try {
        status = peld::RunProgram(*state);
    } catch (...) {
        // Nothing else may leave the terminal as the run had it, nor buffered
        // lines unwritten.
        peld::CloseConsole(state->console);
        peld::StopTerminal(state->console);
        std::fputs("peld: ended by an unexpected failure\n", stderr);
        return 1;
    }
    peld::StopTerminal(state->console);
    return status;
}
