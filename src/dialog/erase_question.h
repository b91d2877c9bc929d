// The end-of-run dialog that erases the temp logs: every regular file without
// an extension in the folder of the temp logs (the current folder, or the work
// folder), except the operator's own files that the run read or wrote.
#pragma once

#include <string>

namespace peld {

struct FileChannels;
struct Keyboard;
struct Printer;
struct Screen;

// Asks, then erases; never a file open on a channel, nor `own_executable`
// (the running program, empty when unknown), nor the file the printer wrote to.
void EraseTempLogs(Screen& screen, Keyboard& keyboard, FileChannels& files, const Printer& printer,
                   const std::string& own_executable);

}  // namespace peld
