/*
 * Picks out the `export` and `page` commands, runs the chosen one and writes its finished result,
 * error text before standard output. RunScreenlessCommand needs IsScreenlessCommand to have
 * returned true: it reads argv[1] unchecked and takes a word other than `export` as `page`.
 */
#include "export/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/printable_text.h"
#include "export/export_command.h"
#include "page/page_command.h"

namespace peld {

bool IsScreenlessCommand(int argc, char** argv) {
    return argc > 1 && (std::strcmp(argv[1], "export") == 0 || std::strcmp(argv[1], "page") == 0);
}

int RunScreenlessCommand(int argc, char** argv) {
    std::vector<std::string> args(argv + 2, argv + argc);
    CommandResult r = std::strcmp(argv[1], "export") == 0 ? RunExportCommand(args) : RunPageCommand(args);
    // The messages name files and callsigns: nothing of them may reach a
    // terminal as a control character.
    const std::string err = PrintableText(r.err, true);
    std::fwrite(err.data(), 1, err.size(), stderr);
    if (!r.out.empty()) {
        std::fwrite(r.out.data(), 1, r.out.size(), stdout);
        // fwrite may only fill the buffer, so a full disk can first show at this flush.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "peld: standard output cannot be written: %s\n", std::strerror(errno));
            return kStatusStopped;
        }
    }
    return r.status;
}

}  // namespace peld
