// peld: usage statistics from the activity log of a packet-radio bulletin board.
#include <string>
#include <vector>

#include "app/command_table.h"

int main(int argc, char** argv) { return peld::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }
