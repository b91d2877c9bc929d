/*
 * Checks that a callsign can serve as a file name before its temp log is opened, and sorts the
 * files of the temp log folder into those the erase step takes and those it keeps. Both halves
 * rest on one rule: a dot is refused in a temp log's name, so a listed file with a dot cannot be a
 * temp log and is passed over. Whoever changes the refused characters must keep that pair in step.
 */
#include "ingest/temp_log_names.h"

#include <array>
#include <cerrno>
#include <string_view>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "os/file_identity.h"
#include "os/folder_listing.h"
#include "os/system_errors.h"

namespace peld {

namespace {

// The characters a file name made from a callsign may not hold, by their
// codes: the rule is applied at every append to a temp log.
constexpr std::array<bool, 256> RefusedInDerivedName() {
    std::array<bool, 256> refused{};
    for (int c = 0; c < 32; ++c) refused[static_cast<std::size_t>(c)] = true;
    refused[127] = true;
    for (char c : std::string_view("*?\"+,:;<=>[]|/\\.")) refused[static_cast<unsigned char>(c)] = true;
    return refused;
}
constexpr std::array<bool, 256> kRefusedInDerivedName = RefusedInDerivedName();

}  // namespace

void CheckDerivedFileName(const std::string& name) {
    if (name.empty()) throw Failure{kBadFileNumber};
    // A char may be negative for bytes above 127, so the cast keeps the index within 0 to 255.
    // Such bytes, and blanks, are accepted.
    for (char ch : name)
        if (kRefusedInDerivedName[static_cast<unsigned char>(ch)]) throw Failure{kBadFileName, {}, name};
}

void OpenTempLog(FileChannels& files, int number, const std::string& callsign, ChannelMode mode) {
    try {
        CheckDerivedFileName(callsign);
    } catch (Failure& f) {
        // The failure is caught by reference, so the bare throw below passes on the same object,
        // now with the callsign as its subject.
        f.subject = callsign;
        throw;
    }
    OpenInTempLogFolder(files, number, callsign, mode);
}

std::vector<EraseCandidate> ListEraseCandidates(const FileChannels& files, const std::string& own_executable,
                                                FileId printer_file) {
    std::vector<ListedFile> listed;
    if (int err = ListRegularFiles(files.work_dir_fd, listed); err != 0) throw Failure{FileFailure(err)};
    FileIdentity own;
    if (!own_executable.empty()) own = IdentifyFile(own_executable);
    std::vector<EraseCandidate> candidates;
    for (ListedFile& file : listed) {
        if (file.name.find('.') != std::string::npos) continue;
        const FileId id{file.dev, file.ino};
        EraseFate fate = EraseFate::Erased;
        // Files are matched by device and inode, so a program reached by another path is still
        // recognised. This test comes first: a program that is also an operator's file is listed
        // as the program.
        if (own.exists && own.device == file.dev && own.inode == file.ino)
            fate = EraseFate::KeptProgram;
        else if (IsOperatorFile(files, id) || (printer_file.ino != 0 && id == printer_file))
            fate = EraseFate::KeptOperatorFile;
        // The name is moved out, so nothing after this may use it.
        candidates.push_back({std::move(file.name), fate});
    }
    return candidates;
}

std::vector<std::string> ErasableFiles(const FileChannels& files, const std::string& own_executable,
                                       FileId printer_file) {
    std::vector<std::string> names;
    for (EraseCandidate& file : ListEraseCandidates(files, own_executable, printer_file))
        if (file.fate == EraseFate::Erased) names.push_back(std::move(file.name));
    return names;
}

}  // namespace peld
