// peld: usage statistics from the activity log of a packet-radio bulletin board.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "app/run_flow.h"
#include "app/run_state.h"
#include "app/terminal_guard.h"
#include "check/check_command.h"
#include "console/erase_candidates.h"

namespace {

constexpr const char* kUsage =
    "usage: peld [-h | --help | --version]\n"
    "\n"
    "peld reads the activity log of a VORN packet-radio bulletin board, or report\n"
    "files written earlier, and produces per-station usage statistics. It asks for\n"
    "everything it needs at the keyboard; answers may also come one per line from\n"
    "a pipe or a file. Run it in a folder that holds only the log: at the end it\n"
    "offers to erase every file without an extension there (its temp logs).\n"
    "\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Environment: PELD_PRINTER names the printer (empty: the lp spooler;\n"
    "'|command': a command of your own; otherwise a device or file path).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "check") == 0)
        return peld::RunCheckCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        const bool version = std::strcmp(argv[1], "--version") == 0;
        if (argc == 2 && help) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && version) {
            std::printf("peld %s\n", PELD_VERSION);
            return 0;
        }
        // The argument that is wrong: an unknown first one, or the first one
        // after an option that takes none.
        const char* wrong = help || version ? argv[2] : argv[1];
        std::fprintf(stderr, "peld: %s argument '%s'\n", help || version ? "unexpected" : "unknown", wrong);
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto state = std::make_unique<peld::RunState>();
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
