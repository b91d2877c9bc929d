// The one rule for the files a command writes, checked before any work so
// that a refused command changes nothing: each refusal names the file.
#pragma once

#include <string>
#include <vector>

#include "os/file_identity.h"

namespace peld {

struct OutputName {
    std::string what;           // "report file", "text table", "page": the file's part in the messages
    std::string name;           // as given
    bool with_history = false;  // its history NAME.history is written beside it
    // The report file of a merge of report files may be one of them (the
    // year merged with its month): every input is read whole before it is
    // replaced, together with its history.
    bool merged_in_place = false;
};

// Empty when every output may be written; otherwise the refusal (without
// "peld: "). Refused, for each output in turn:
// - its folder does not exist, or the name is a folder (or, for an output
//   with a history, anything but a regular file);
// - the name of a history (NAME.history): written there, it would stand for
//   the history of NAME;
// - it is one of the inputs, or (when the inputs are report files) the
//   history of one: it would be replaced while it is read (except an output
//   merged in place, which may be one of the input report files, its history
//   that input's history);
// - it is another output, or another output's history;
// - its own history is an input or an input's history, or a name taken by
//   something that is not a file.
// "Is" means one file (by device and inode, links followed) or, for files not
// made yet, one place.
std::string CheckOutputs(const std::vector<OutputName>& outputs, const std::vector<std::string>& inputs,
                         bool inputs_are_reports);
// The same of report files, `followed` given each input's FollowLinks and
// identity as the check looked them up, for the merge that reads them next.
std::string CheckOutputs(const std::vector<OutputName>& outputs, const std::vector<std::string>& inputs,
                         std::vector<FollowedName>& followed);

}  // namespace peld
