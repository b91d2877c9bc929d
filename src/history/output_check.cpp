#include "history/output_check.h"

#include "history/history_file.h"
#include "os/file_identity.h"

namespace peld {

namespace {

// A file that a command writes, with the words that name it.
struct Named {
    std::string words;  // "the report file A.RPT", "the history A.RPT.history of the report file A.RPT", ...
    FileIdentity id;
    bool history = false;  // a history, not the file itself
};

// A file that a command reads: the words that name it are made only for a
// refusal, as a merge of thousands of files refuses none of them.
struct Read {
    const std::string* input;  // as given
    std::string history;       // the history's name, for a history
    FileIdentity id;

    bool IsHistory() const { return !history.empty(); }
    std::string Words() const {
        return IsHistory() ? "the history " + history + " of the input " + *input : "the input " + *input;
    }
};

bool IsHistoryName(const std::string& name) {
    return name.size() > kHistorySuffix.size() && name.ends_with(kHistorySuffix) &&
           name[name.size() - kHistorySuffix.size() - 1] != '/';
}

std::string Clash(const std::string& words, const std::string& other, bool other_is_read) {
    return words + " is " + other + (other_is_read ? ": it would be replaced while it is read" : "");
}

std::string Check(const std::vector<OutputName>& outputs, const std::vector<std::string>& inputs,
                  bool inputs_are_reports, std::vector<FollowedName>* followed) {
    // The inputs and their histories are mostly in one folder or a few.
    FolderPlaces places;
    std::vector<Read> read;
    read.reserve(inputs_are_reports ? 2 * inputs.size() : inputs.size());
    for (const std::string& in : inputs) {
        if (!inputs_are_reports) {
            read.push_back({&in, {}, IdentifyFile(in, places)});
            continue;
        }
        // One look-up of the name gives what it is and where its links lead,
        // beside which its history is (see HistoryFileOf).
        Read file{&in, {}, {}};
        std::string to = FollowLinks(in, file.id);
        std::string history = HistoryFileName(to);
        if (followed != nullptr) followed->push_back({std::move(to), file.id});
        read.push_back(std::move(file));
        FileIdentity hid = IdentifyFile(history, places);
        read.push_back({&in, std::move(history), std::move(hid)});
    }
    std::vector<Named> written;
    for (const OutputName& out : outputs) {
        const std::string words = "the " + out.what + " " + out.name;
        const FileIdentity id = IdentifyFile(out.name, places);
        if (!id.folder_exists) return "the folder of " + words + " does not exist";
        if (id.is_folder) return words + " is a folder";
        // A file with a history is read back for its digest: a named pipe or a
        // device there would hold the command or never end.
        if (out.with_history && id.exists && !id.is_regular) return words + " is not a regular file";
        if (IsHistoryName(out.name))
            return words + " has the name of a history: it would stand for the history of " +
                   out.name.substr(0, out.name.size() - kHistorySuffix.size());
        std::vector<Named> mine{{words, id}};
        if (out.with_history) {
            const std::string history = HistoryFileOf(out.name);
            const FileIdentity hid = IdentifyFile(history, places);
            const std::string hwords = "the history " + history + " of " + words;
            if (hid.exists && !hid.is_regular) return hwords + " is not a file";
            mine.push_back({hwords, hid, true});
        }
        for (const Named& m : mine) {
            for (const Read& r : read) {
                if (!SameFile(m.id, r.id)) continue;
                // Merged in place: the report file is the input, its history the input's.
                if (out.merged_in_place && m.history == r.IsHistory()) continue;
                return Clash(m.words, r.Words(), true);
            }
            for (const Named& w : written)
                if (SameFile(m.id, w.id)) return Clash(m.words, w.words, false);
        }
        written.insert(written.end(), mine.begin(), mine.end());
    }
    return {};
}

}  // namespace

std::string CheckOutputs(const std::vector<OutputName>& outputs, const std::vector<std::string>& inputs,
                         bool inputs_are_reports) {
    return Check(outputs, inputs, inputs_are_reports, nullptr);
}

std::string CheckOutputs(const std::vector<OutputName>& outputs, const std::vector<std::string>& inputs,
                         std::vector<FollowedName>& followed) {
    followed.clear();
    followed.reserve(inputs.size());
    return Check(outputs, inputs, true, &followed);
}

}  // namespace peld
