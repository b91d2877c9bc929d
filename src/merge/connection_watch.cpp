/*
 * Pairs each station's BBS record with its BYE across the log files of a pass and adds warnings
 * for connections that span a restart or last too long. For each file the caller runs BeginFile,
 * then Record for its records in order, then EndFile. Open connections are kept by callsign and
 * carry over from file to file, while the counts that limit the warnings start again with each
 * file. A restart only marks the connections open at that moment; the marks and start stamps are
 * weighed when the BYE comes.
 */
#include "merge/connection_watch.h"

#include "analysis/connection.h"
#include "analysis/record_field.h"
#include "ingest/callsign_word.h"
#include "ingest/log_format.h"
#include "merge/check_text.h"
#include "text/counted_words.h"

namespace peld {

namespace {

std::optional<std::int64_t> SecondsOfStamp(const std::optional<LineTime>& stamp) {
    if (!stamp) return std::nullopt;
    return SecondsOf(*stamp);
}

std::string StampText(std::string_view record) { return ShownText(FieldAt(record, kTimeStampField)); }

}  // namespace

void ConnectionWatch::BeginFile(const std::string& name) {
    files_.push_back(name);
    // Only the telling starts afresh; open connections and their marks stay, because a BYE may
    // come in a later file.
    for (int k = 0; k < kKinds; ++k) counted_[k] = first_more_[k] = 0;
}

bool ConnectionWatch::Told(Kind kind, long line) {
    // The count goes up even when the answer is no, since EndFile works out the rest from it:
    // calls one to five are told, the sixth leaves its line in first_more_.
    if (counted_[kind]++ < kShownPerFile) return true;
    if (first_more_[kind] == 0) first_more_[kind] = line;
    return false;
}

void ConnectionWatch::EndFile(std::vector<Finding>& warnings) {
    static const char* const kWhat[kKinds] = {"that run across a restart of the board",
                                              "that last longer than 24 hours"};
    for (int k = 0; k < kKinds; ++k) {
        // Seven of a kind in the file leave 2 to sum up here; five or fewer give zero or less and
        // no warning.
        const long more = counted_[k] - kShownPerFile;
        if (more > 0)
            warnings.push_back(
                {Effect::Warning,
                 CountedWords(more, "more connection ", "more connections ") + kWhat[k] + ", the first of them here",
                 first_more_[k]});
    }
}

std::string ConnectionWatch::Where(std::size_t file, long line) const {
    std::string where = "line " + std::to_string(line);
    if (file + 1 != files_.size()) where = ShownText(files_[file]) + " " + where;
    return where;
}

ConnectionWatch::Open& ConnectionWatch::Entry(const std::string& callsign) {
    // Find must split by the same length, or an entry made here would not be found again.
    if (callsign.size() <= kWordCallsign) return open_[CallsignWord(callsign)];
    return long_open_[callsign];
}

// Unlike Entry it adds nothing, so a BYE without a BBS leaves no entry behind.
ConnectionWatch::Open* ConnectionWatch::Find(const std::string& callsign) {
    if (callsign.size() <= kWordCallsign) {
        const auto it = open_.find(CallsignWord(callsign));
        return it == open_.end() ? nullptr : &it->second;
    }
    const auto it = long_open_.find(callsign);
    return it == long_open_.end() ? nullptr : &it->second;
}

void ConnectionWatch::Record(std::string_view record, const std::string& callsign, const std::optional<LineTime>& stamp,
                             long line, std::vector<Finding>& warnings) {
    const std::string_view word = FieldAt(record, kEventWordField);
    if (files_.empty()) files_.emplace_back();  // records before any file was named
    const std::size_t file = files_.size() - 1;
    if (callsign.empty()) {
        // Pass 1 drops a restart, so no temp log shows it: every connection
        // open at that moment runs on to a BYE that belongs to a later one.
        if (word != kRestartEvent) return;
        const auto mark = [&](Open& open) {
            // A second restart inside the same connection changes nothing: the warning points to
            // the first.
            if (open.open && open.restart_line == 0) {
                open.restart_line = line;
                open.restart_file = file;
            }
        };
        for (auto& [station, open] : open_) mark(open);
        for (auto& [station, open] : long_open_) mark(open);
        return;
    }
    if (word == kConnectEvent) {
        Open& open = Entry(callsign);
        // A BBS inside a connection is passed over by pass 2, as here.
        if (open.open) return;
        // The entry may be left from an earlier connection, whose restart mark would otherwise
        // make this one doubtful.
        open = Open{};
        open.open = true;
        const std::string_view start = FieldAt(record, kTimeStampField);
        open.start_size = start.copy(open.start.data(), open.start.size());
        open.start_seconds = SecondsOfStamp(stamp);
        open.file = file;
        open.line = line;
        return;
    }
    if (word != kDisconnectEvent) return;
    Open* found = Find(callsign);
    if (found == nullptr || !found->open) return;
    Open& open = *found;
    const std::optional<std::int64_t> end_seconds = SecondsOfStamp(stamp);
    const bool across_restart = open.restart_line != 0;
    // Without a valid stamp at both ends the length is unknown and does not count as over a day; a
    // length equal to the limit does not either.
    const bool over_a_day =
        open.start_seconds && end_seconds && *end_seconds - *open.start_seconds > kLongestConnectionSeconds;
    // Most connections are neither: nothing is said or kept of them.
    if (!across_restart && !over_a_day) {
        open.open = false;
        return;
    }
    const std::string_view start(open.start.data(), open.start_size);
    const ConnectCredit credit = ConnectTimeCredit(ConnectionTimeOf(start), ConnectionTimeOf(record));
    // A credit of 2 hours and 15 minutes gives 135.
    const long minutes = static_cast<long>(60 * credit.hours + credit.minutes);
    const auto tally = [minutes](ActivityCell& cell) {
        cell.connects += 1;
        cell.minutes += minutes;
    };
    if (across_restart) tally(doubtful_[files_[open.file]].across_restart);
    if (over_a_day) tally(doubtful_[files_[open.file]].over_a_day);
    // Both are asked before the test below, so that a connection of both kinds is counted under
    // each; the words are made only if one is told.
    const bool tell_restart = across_restart && Told(kAcrossRestart, line);
    const bool tell_day = over_a_day && Told(kOverADay, line);
    if (tell_restart || tell_day) {
        const std::string span = "from " + ShownText(start) + " (" + Where(open.file, open.line) + ") to " +
                                 StampText(record) + " (line " + std::to_string(line) + "), credited with " +
                                 CountedWords(minutes, "minute", "minutes") + " of connect time";
        const std::string who = "the connection of " + QuotedText(callsign);
        if (tell_restart)
            warnings.push_back({Effect::Warning,
                                who + " runs across a restart of the board (Rest at " +
                                    Where(open.restart_file, open.restart_line) + ")\n" + span,
                                line});
        if (tell_day) warnings.push_back({Effect::Warning, who + " lasts longer than 24 hours\n" + span, line});
    }
    open.open = false;
}

}  // namespace peld
