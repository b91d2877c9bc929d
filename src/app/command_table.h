// The commands of peld, one table: the typed program and the commands beside
// it, each with its lines of `peld --help`, all run inside the one catch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "errors/exit_status.h"
#include "os/environment.h"

namespace peld {

struct Command {
    std::string_view name;      // the first argument that picks it; empty for the typed program
    std::string_view synopsis;  // its line in `peld --help`, without "peld "
    // The arguments after its name, and the environment as the program
    // started with it. Writes its own standard output and error and returns
    // the exit status; sets `stage.working` when its work begins.
    int (*run)(const std::vector<std::string>& args, CommandStage& stage, const Environment& env);
};

// The typed program first, then the commands in the order `peld --help` lists them.
const std::vector<Command>& CommandTable();

// The usage text of `peld --help`, its synopsis lines from the table.
std::string ProgramUsage();

// Runs one command inside the catch that every command shares: nothing that
// escapes it (out of memory above all) ends the program with an abort. Such a
// failure is said in one line on standard error and ends with kStatusRefused
// when it came before the command's work, kStatusStopped after.
int RunCommand(const Command& command, const std::vector<std::string>& args, const Environment& env);

// The whole command line (the arguments after the program's name): picks the
// command by its first argument, else the typed program, and runs it.
int RunCommandLine(const std::vector<std::string>& args, const Environment& env);

}  // namespace peld
