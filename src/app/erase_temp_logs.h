// The end-of-run dialog that erases the temp logs: every regular file without
// an extension in the folder of the temp logs (the current folder, or the work
// folder), except the operator's own files that the run read or wrote.
#pragma once

#include <string>
#include <vector>

namespace peld {

struct FileChannels;
struct Keyboard;
struct Screen;

// The files the erase step would delete, in the order the folder lists them:
// regular files whose name holds no dot; never a link, a folder, the running
// program `own_executable` (empty when unknown) or one of the operator's files.
std::vector<std::string> ErasableFiles(const FileChannels& files, const std::string& own_executable);

// Asks, then erases; never a file open on a channel, nor `own_executable`
// (the running program, empty when unknown).
void EraseTempLogs(Screen& screen, Keyboard& keyboard, FileChannels& files, const std::string& own_executable);

}  // namespace peld
