// The files of the folder of the temp logs (the current folder, or the work
// folder) that the erase step at the end of a run looks at, and which of them
// it deletes.
#pragma once

#include <string>
#include <vector>

namespace peld {

struct FileChannels;

enum class EraseFate {
    Erased,
    KeptOperatorFile,  // a file the run read or wrote under a name the operator gave (IsOperatorFile)
    KeptProgram,       // the running program itself, which has no extension either
};

struct EraseCandidate {
    std::string name;
    EraseFate fate;
};

// The regular files whose name holds no dot, in the order the folder lists
// them; never a link or a directory. The running program (`own_executable`,
// empty when unknown) and the operator's files are listed as kept. A folder
// that cannot be listed fails with its failure number.
std::vector<EraseCandidate> ListEraseCandidates(const FileChannels& files, const std::string& own_executable);

// The names of the files listed as Erased: what the erase step deletes.
std::vector<std::string> ErasableFiles(const FileChannels& files, const std::string& own_executable);

// The path of the running program (empty when the system does not tell it),
// which the erase step keeps.
std::string RunningProgramPath();

}  // namespace peld
