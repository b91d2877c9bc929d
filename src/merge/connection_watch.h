// The connections of one pass's logs as pass 2 will count them, followed for
// the two kinds of connection whose connect time is doubtful: one that runs
// across a restart of the board (a "Rest" record between its BBS and its BYE)
// and one longer than 24 hours. Each is a warning: the run counts it all the
// same, and the warning says what it is credited with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/connection.h"
#include "history/activity.h"
#include "ingest/log_format.h"
#include "merge/finding.h"

namespace peld {

class ConnectionWatch {
public:
    // The file whose records come next (its name for a connection that began
    // in an earlier file of the pass).
    void BeginFile(const std::string& name);
    // After the file's last record: a log can hold thousands of such
    // connections, so each kind is told one by one only for the first few of
    // a file; the rest of them are counted in one warning.
    void EndFile(std::vector<Finding>& warnings);

    // A record of the pass in the order pass 1 reads it, at line `line` of
    // the file: `callsign` is the normalised callsign of a station's record
    // (the records that reach its temp log), empty for any other record;
    // `stamp` its stamp as the log reader reads it (StampTimeAnyCase).
    // The warnings of a connection that ends here are added to `warnings`.
    void Record(std::string_view record, const std::string& callsign, const std::optional<LineTime>& stamp, long line,
                std::vector<Finding>& warnings);

    // Every doubtful connection that has ended so far, by the file its BBS
    // record is in (as BeginFile named it): how many of each kind and the
    // minutes they were credited with. One of both kinds is in both.
    const std::map<std::string, DoubtfulConnections>& Doubtful() const { return doubtful_; }

private:
    // Kept without a string of its own: a log opens thousands of them. A
    // station's entry stays when its connection ends, for its next one.
    struct Open {
        bool open = false;                          // a connection of the station is open
        std::array<char, 24> start{};               // columns 1 to 24 of the BBS record
        std::size_t start_size = 0;                 // fewer in a shorter record; its connect time is read from them
        std::optional<std::int64_t> start_seconds;  // none without a valid stamp
        std::size_t file = 0;                       // in files_
        long line = 0;
        long restart_line = 0;  // the first restart inside it (0: none)
        std::size_t restart_file = 0;
    };
    std::string Where(std::size_t file, long line) const;
    enum Kind { kAcrossRestart, kOverADay, kKinds };
    // Whether a connection of `kind` at `line` is told one by one: the first
    // few of a file are, the rest counted (their words are not made).
    bool Told(Kind kind, long line);

    static constexpr long kShownPerFile = 5;
    long counted_[kKinds] = {};     // in the current file
    long first_more_[kKinds] = {};  // the line of the first one not told

    // A station's entry, made when its first BBS is met. A callsign of up to
    // seven characters (a station's field is six) is looked up as one word,
    // without a string hashed at every BBS and BYE; a longer one as it is.
    Open& Entry(const std::string& callsign);
    Open* Find(const std::string& callsign);

    std::vector<std::string> files_;  // as BeginFile named them; the last is the current one
    std::unordered_map<std::uint64_t, Open> open_;
    std::unordered_map<std::string, Open> long_open_;
    std::map<std::string, DoubtfulConnections> doubtful_;
};

}  // namespace peld
