// The history of a report file: which logs and report files its counts came
// from, so that merging the same month twice can be seen and refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/activity.h"
#include "history/held_activity.h"
#include "ingest/period.h"
#include "os/file_identity.h"

namespace peld {

enum class SourceKind { Log, Report };

// One file whose counts went into a report file, recognised by the SHA-256 of
// its bytes (the name is only for people: files get renamed and copied).
struct Source {
    SourceKind kind = SourceKind::Log;
    std::string name;  // as it was given on the command line
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
    // Logs only: columns 1 to 24 of the first and last record long enough to
    // be used (empty when there is none), and the number of records read.
    std::string first;
    std::string last;
    std::uint64_t records = 0;
    // Logs only: the period asked for (--month, --from, --to), whose lines
    // alone were counted; none when the whole log was.
    std::optional<Period> period;
    // Logs only, with a period counted partially (--partial): columns 1 to 24
    // of the earliest line the logs held in it, from which on it was counted
    // (the lines before are in an older log that was not given). Empty when
    // the period was counted whole, and in histories written before it.
    std::string partial_from;
    // Logs only: the SHA-256 of the records as the run reads them (see
    // RecordsDigest), so that a log whose bytes differ only where the reader
    // drops them (a NUL, a Ctrl-Z and what follows it, CR LF against CR) is
    // known as the same log. Empty when it has no records, and in histories
    // written before it was kept.
    std::string records_sha256;
    // The report file through which a joined source came; empty for a file
    // given directly.
    std::string via;
    // Logs only: when its connections began and how long they lasted (see
    // Activity). None in histories written before it was kept, and for a
    // report file without a history (made by hand, or older).
    HeldActivity activity = std::nullopt;

    friend bool operator==(const Source&, const Source&) = default;
};

// The sources of one version of the report file, keyed by its SHA-256.
struct Generation {
    std::string report_sha256;
    std::vector<Source> sources;
    std::vector<Source> through = {};  // as History::through

    friend bool operator==(const Generation&, const Generation&) = default;
};

struct History {
    std::string report_name;    // the report file this history describes
    std::string report_sha256;  // of that report file's bytes
    std::vector<Source> sources;
    // The report files with histories of their own that the sources came
    // through on their way here, each once in the order met (`via` as for a
    // source): a copy of one of them, without its history, holds counts that
    // are here already.
    std::vector<Source> through = {};
    // The version of the report file that the one above replaces, when it had
    // a history: a batch writes the history before it renames the new report
    // file into place, so whichever of the two stands there after a kill, the
    // history describes it. The next write drops it.
    std::optional<Generation> previous = std::nullopt;
    // The size of the report file described above (0: not known, as in
    // histories written before it was kept). A report file with further
    // hard links is overwritten in place and then cut to this size: one that
    // is longer and whose first bytes are the one described was stopped
    // between the two.
    std::uint64_t report_size = 0;

    friend bool operator==(const History&, const History&) = default;
};

// The history as it describes the report file whose SHA-256 is `sha256`: its
// newer generation or its previous one, taken out of `history`; nothing, and
// `history` as it was, when neither is that file.
std::optional<History> TakeGenerationFor(History& history, const std::string& sha256);

// One file given to a merge: a log, or a report file with the history found
// beside it (none: the report counts as one source itself).
struct MergeInput {
    Source file;
    std::optional<History> history;
    std::optional<FileIdentity> identity = {};  // none for a file not on disk (tests)
};

// The sources of the report file a merge writes: a log as itself, a report
// file with a history as the sources of that history (marked as come through
// it), a report file without one as itself.
std::vector<Source> JoinSources(const std::vector<MergeInput>& inputs);

// The report files the joined sources came through: each input with a
// history, and the report files its own history came through.
std::vector<Source> JoinThrough(const std::vector<MergeInput>& inputs);

History JoinHistories(const std::string& report_name, const std::string& report_sha256,
                      const std::vector<MergeInput>& inputs);

// Every file whose counts a merge of the inputs would hold more than once,
// with all its places named, e.g.
//   DEC.LOG is counted twice: given as input, and in YEAR.RPT (its history)
//   DEC.LOG is counted three times: given as input, as ./DEC.LOG given as
//   input, and as DEC2.LOG given as input (the same records)
// The places, in order: each input without a history itself; each input with
// one as itself, the sources of its history and the report files those came
// through. Two places hold the same counts when they are one file on disk,
// have the same SHA-256 or are logs with the same records -- except two
// report files that both stand for their histories: two report files of
// different periods may hold the same bytes (two quiet months), and their
// sources tell them apart. A file given a second time under any name stands
// for itself alone (its history is not gone through again), so it is named
// once, as that file. Empty files and logs without records are left out: they
// add nothing, and any two of them look alike.
struct CountedTwice {
    std::string name;
    int times = 2;
    std::string message;
};
std::vector<CountedTwice> FindAllCountedTwice(const std::vector<MergeInput>& inputs);

}  // namespace peld
