// The names of temp logs, in one home: the rule that makes a file name of a
// callsign, the opening of a temp log by it, and the erase rule, which takes
// every file such a name could be and keeps the operator's own files.
#pragma once

#include <string>
#include <vector>

#include "os/file_channel.h"

namespace peld {

// A file name made from a callsign: refused with 64 when it holds a control
// character, a wildcard, one of " + , : ; < = > [ ] |, a slash or backslash
// (a file outside the folder) or a dot (a name with an extension: the log or a
// report file, and a file the erase step never takes); 52 when it is empty.
void CheckDerivedFileName(const std::string& name);

// Opens the temp log of a callsign (after CheckDerivedFileName) in the folder
// of the temp logs for reading or appending (OpenInTempLogFolder): never
// through a symbolic link, never a file that is not a regular file (75).
void OpenTempLog(FileChannels& files, int number, const std::string& callsign, ChannelMode mode);

enum class EraseFate {
    Erased,
    KeptOperatorFile,  // a file the run read or wrote under a name the operator gave (IsOperatorFile),
                       // or the file the printer wrote to
    KeptProgram,       // the running program itself, which has no extension either
};

struct EraseCandidate {
    std::string name;
    EraseFate fate;
};

// The files the erase step looks at, in the folder of the temp logs (the
// current folder, or the work folder): the regular files whose name holds no
// dot, in the order the folder lists them; never a link or a directory. The
// running program (`own_executable`, empty when unknown), the operator's files
// and `printer_file` (the file the printer wrote to, if any) are listed as
// kept. A folder that cannot be listed fails with its failure number.
std::vector<EraseCandidate> ListEraseCandidates(const FileChannels& files, const std::string& own_executable,
                                                FileId printer_file = {});

// The names of the files listed as Erased: what the erase step deletes.
std::vector<std::string> ErasableFiles(const FileChannels& files, const std::string& own_executable,
                                       FileId printer_file = {});

}  // namespace peld
