// peld: usage statistics from the activity log of a packet-radio bulletin board.
#include <string>
#include <vector>

#include "app/command_table.h"
#include "os/environment.h"
#include "os/signals.h"

int main(int argc, char** argv) {
    // Before anything is made: see os/signals for each command's policy.
    peld::InstallEndingSignals();
    // The one reading of the environment: what it says is handed down.
    return peld::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), peld::ReadEnvironment());
}
