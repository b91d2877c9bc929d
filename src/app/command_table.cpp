/*
 * Picks the command named by the first argument, runs it and turns its outcome into the exit
 * status. One table drives both the lookup and the usage text, so a new row reaches both. Each
 * command gets a CommandStage that it shares with the failure handling here: whether work had
 * begun when an exception escaped decides the message and the status.
 */
#include "app/command_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "app/interactive_command.h"
#include "batch/batch_command.h"
#include "check/check_command.h"
#include "export/export_command.h"
#include "merge/command_result.h"
#include "page/page_command.h"
#include "split/split_command.h"
#include "table/table_command.h"
#include "text/printable_text.h"

namespace peld {

namespace {

// A command without a screen hands back its output whole: written here, its
// messages filtered, since they name files and callsigns and nothing of them
// may reach a terminal as a control.
int WriteResult(const CommandResult& r) {
    // Only the messages are filtered; r.out goes to standard output byte for byte, so that files
    // and pipes get it unchanged.
    const std::string err = PrintableText(r.err, true);
    std::fwrite(err.data(), 1, err.size(), stderr);
    if (!r.out.empty()) {
        std::fwrite(r.out.data(), 1, r.out.size(), stdout);
        // Output is buffered, so a full disk or closed pipe may show only at the flush. Without
        // this check the command's own status would be returned although its output was lost.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "peld: standard output cannot be written: %s\n", std::strerror(errno));
            return kStatusStopped;
        }
    }
    return r.status;
}

int RunExport(const std::vector<std::string>& args, CommandStage& stage, const Environment&) {
    return WriteResult(RunExportCommand(args, stage));
}

int RunPage(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    return WriteResult(RunPageCommand(args, stage, env));
}

int RunTable(const std::vector<std::string>& args, CommandStage& stage, const Environment& env) {
    return WriteResult(RunTableCommand(args, stage, env));
}

// The result is already an exit status, so it does not pass through WriteResult.
int RunSplit(const std::vector<std::string>& args, CommandStage& stage, const Environment&) {
    return RunSplitCommand(args, stage);
}

void SayFailure(const std::string& what, const CommandStage& stage) {
    // The whole line is filtered, since the text of an exception may carry names from the input.
    // Running out of memory early gives "peld: out of memory before any work; nothing was
    // written".
    const std::string line =
        "peld: " + what +
        (stage.working ? "; stopped before its work was done\n" : " before any work; nothing was written\n");
    std::fputs(PrintableText(line, true).c_str(), stderr);
}

}  // namespace

const std::vector<Command>& CommandTable() {
    // The nameless interactive row must stay first, because RunCommandLine falls back to the front
    // of the table. Being static, the table outlives every reference handed out.
    static const std::vector<Command> table = {
        {"", "[--work-dir DIR]", RunInteractiveCommand},
        {"batch", "batch --report NAME [OPTION...] FILE...", RunBatchCommand},
        {"check", "check FILE...", RunCheckCommand},
        {"export", "export [--csv | --json] [--by station|period] REPORT...", RunExport},
        {"page", "page -o PAGE.html [--title TEXT] REPORT...", RunPage},
        {"split", "split [--by month|day] [--dir DIR] LOG...", RunSplit},
        {"table", "table [-o FILE] [--print] [--title TEXT] [--page-length N] REPORT...", RunTable},
    };
    return table;
}

std::string ProgramUsage() {
    std::string usage;
    for (const Command& c : CommandTable()) {
        // Both prefixes are 12 characters wide, so the synopses line up under the first one.
        usage += usage.empty() ? "usage: peld " : "       peld ";
        usage += c.synopsis;
        usage += '\n';
        if (c.name.empty()) usage += "       peld [-h | --help | --version]\n";
    }
    usage +=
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
        "make of logs and report files; export, page and table show the stations of\n"
        "report files; split writes the lines of logs month by month. peld COMMAND\n"
        "--help tells more of each. Every command takes an option's value after it\n"
        "or after '=' (--work-dir=DIR), and '--' before file names that begin with\n"
        "'-'.\n"
        "\n"
        "Environment: PELD_PRINTER names the printer (empty: the lp spooler;\n"
        "'|command': a command of your own; otherwise a device or file path).\n";
    return usage;
}

int RunCommand(const Command& command, const std::vector<std::string>& args, const Environment& env) {
    // Declared outside the try block so that the handlers can still read how far the command got.
    CommandStage stage;
    try {
        // An exception must not leave this function; bad_alloc is caught ahead of std::exception,
        // its base, to get its own wording.
        return command.run(args, stage, env);
    } catch (const std::bad_alloc&) {
        SayFailure("out of memory", stage);
    } catch (const std::exception& e) {
        SayFailure(std::string("ended by an unexpected failure (") + e.what() + ")", stage);
    } catch (...) {
        SayFailure("ended by an unexpected failure", stage);
    }
    return stage.working ? kStatusStopped : kStatusRefused;
}

int RunCommandLine(const std::vector<std::string>& args, const Environment& env) {
    const std::vector<Command>& table = CommandTable();
    if (!args.empty())
        for (const Command& c : table)
            if (!c.name.empty() && args[0] == c.name)
                return RunCommand(c, std::vector<std::string>(args.begin() + 1, args.end()), env);
    // With no arguments, an option first or an unknown word, the interactive command gets the
    // arguments whole and has to judge them itself.
    return RunCommand(table.front(), args, env);
}

}  // namespace peld
