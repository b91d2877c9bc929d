// peld: usage statistics from the activity log of a packet-radio bulletin board.
#include <string>
#include <vector>

#include "app/command_table.h"
#include "os/fault_injection.h"

int main(int argc, char** argv) {
    // A test seam: PELD_FAULT makes chosen system calls fail (os/fault_injection.h).
    peld::ArmFaultsFromEnvironment();
    return peld::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
