// The ledger: what a run will count, decided once before any work from what
// the one reading of each log learnt, so that every command that takes logs
// (batch plain and with a period, check, split) refuses the same things in the
// same words. A line is counted once: a log named twice, a copy, a link, an
// old copy of a growing log beside the grown log, a rotated piece under two
// names all hold the same run of lines, and are told apart from two logs that
// merely cover the same time (two boards, a clock set back at a rotation),
// which hold no such run and go through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/log_format.h"
#include "ingest/period.h"
#include "ingest/period_lines.h"
#include "ingest/period_log.h"

namespace peld {

// A record of a log with its time stamp: where it is and what it says.
struct StampedLine {
    std::uint64_t line = 0;  // 1 for the first record of the log
    LineTime time;
    std::string stamp;  // columns 1 to 24, as written
};

// Two logs hold the same lines when they share a run of this many records in
// a row. One or two records met again are no copy: a board writes a line
// twice now and then, and across a rotation the last line of the old file may
// stand again at the top of the new one.
inline constexpr std::size_t kSharedRun = 3;

// A record's fingerprint for the comparison of logs: its bytes as the reader
// takes them (the line end not included).
std::uint64_t LineHash(std::string_view record);

// What the ledger needs of one log, learnt while it is read once.
struct LogFacts {
    std::string name;                     // as given on the command line
    std::vector<std::uint64_t> lines;     // LineHash of each record, in order
    std::optional<StampedLine> first;     // the first stamped record
    std::optional<StampedLine> earliest;  // the stamped record with the earliest time
    std::optional<LineTime> latest;       // the latest time of a stamped record
    // The latest time of a stamp that later lines kept (PeriodRule): not a
    // jump at the end of the logs that the next line may still set aside.
    std::optional<LineTime> latest_kept;
};

// Learns a log's facts record by record, as its reader passes them on.
// Without `compared` its lines are not fingerprinted (LogFacts::lines stays
// empty): a log read alone has no other log to share lines with.
class LogFactsBuilder {
public:
    explicit LogFactsBuilder(std::string name, bool compared = true) : compared_(compared) {
        facts_.name = std::move(name);
    }
    // A record, and its own stamp when it has a whole, valid one (StampOf);
    // `kept` false for a jump at the end of the logs that no line kept yet.
    void Record(std::string_view record, const std::optional<LineTime>& stamp, bool kept = true) {
        Record(record, stamp, stamp ? SecondsOf(*stamp) : 0, kept);
    }
    // The same, with the stamp's SecondsOf taken already.
    void Record(std::string_view record, const std::optional<LineTime>& stamp, std::int64_t seconds, bool kept);
    const LogFacts& Facts() const { return facts_; }
    LogFacts Take() { return std::move(facts_); }

private:
    LogFacts facts_;
    bool compared_ = true;
    std::uint64_t records_ = 0;  // given so far
    // The SecondsOf of the earliest, the latest and the latest kept stamp, to
    // be compared with each record's: a stamp's fields order it as its
    // seconds do.
    std::int64_t earliest_seconds_ = 0, latest_seconds_ = 0, latest_kept_seconds_ = 0;
};

// The first run of kSharedRun records that a log holds and an earlier one
// (in the order given) holds too: the two logs would count those lines
// twice. Lines are numbered from 1.
struct SharedLines {
    std::size_t earlier = 0, later = 0;  // indexes of the logs
    std::uint64_t earlier_line = 0, later_line = 0;
};
std::optional<SharedLines> FindSharedLines(const std::vector<LogFacts>& logs);

// The logs in time order: by their first stamped record, ties and logs
// without any stamp in the order given (those without a stamp last: they
// hold no time to place them by).
std::vector<std::size_t> TimeOrder(const std::vector<LogFacts>& logs);

// Whether the logs' earliest record lies inside the period, so that its
// first lines are in an older log not given: that record, else none. A
// period without a first day is always covered.
std::optional<StampedLine> UncoveredStart(const Period& period, const std::vector<LogFacts>& logs);
// The name of the log whose earliest record that is.
std::string LogOfEarliest(const std::vector<LogFacts>& logs, const StampedLine& earliest);

// A connection still open at the end of the logs, as the period rule holds it.
struct OpenConnection {
    std::string station;
    StampedLine start;  // its BBS record (line in `log`)
    std::size_t log = 0;
};

// Why a period cannot be done yet, when it cannot: the logs hold no record
// after the period's last day, or a connection begun in the period is still
// open at their end and its 24 hours are not over (its BYE may still come,
// and belongs to the period). `after` is the time after which it can be done.
struct Unended {
    std::optional<OpenConnection> open;  // none: no record after the period
    LineTime after;
};
std::optional<Unended> PeriodUnended(const Period& period, const std::vector<LogFacts>& logs,
                                     const std::vector<OpenConnection>& open);

// The words of the ledger, one place for every command.
std::string SharedLinesText(const SharedLines& shared, const std::vector<LogFacts>& logs);
std::string OutOfOrderText(const std::vector<LogFacts>& logs, const std::vector<std::size_t>& order);
std::string UncoveredText(const Period& period, const StampedLine& start, const std::string& log_name);
std::string UnendedText(const Period& period, const Unended& unended, const std::vector<LogFacts>& logs);

// The jumps of the clock that move counting (ClockJumps and the period rule's
// reading of them, ingest/period.h), record by record: check warns of each,
// with its line.
// - a jump back by more than 24 hours (a clock set back at a restart, a line
//   stamped years behind), at once;
// - a jump ahead by more than 24 hours that the next stamp comes back from (a
//   line stamped years ahead), when that stamp comes.
// A jump ahead that the next lines keep is no warning: a board quiet for
// days, or a clock set forward, which only ends the connections open then.
class ClockWatch {
public:
    // The jump, and for a line stamped ahead the line that came back.
    struct Jump {
        StampedLine from;
        StampedLine to;
        std::optional<StampedLine> back;
    };
    // The jump the record's stamp makes or tells of, if it is one.
    std::optional<Jump> Record(std::uint64_t line, std::string_view record, const std::optional<LineTime>& stamp);

private:
    std::optional<StampedLine> last_;  // the stamp before, or before the jump ahead that waits
    std::int64_t last_seconds_ = 0;
    std::optional<StampedLine> ahead_;  // a jump ahead, waiting for the next stamp
    std::int64_t ahead_seconds_ = 0;
};
std::string ClockJumpText(const ClockWatch::Jump& jump);

// The connections the period rule holds open at the end of the logs, as the
// ledger names them.
std::vector<OpenConnection> OpenConnectionsOf(const std::vector<OpenAtEnd>& open);

// The period's lines of `logs` copied out in time order, whatever order the
// logs are named in (TimeOrder, by a short read of each for its first stamp),
// with what the ledger needs of each log, learnt as they are copied: what a
// batch and a check with a period run on. Logs named NAME.gz are read as
// their uncompressed lines.
struct PeriodInTimeOrder {
    std::vector<std::size_t> order;  // the logs as named, in time order
    std::vector<std::string> names;  // the same, by their names
    PeriodLog log;                   // of `names`, in that order; its error when it could not be made
    std::vector<LogFacts> facts;     // of `names`
    std::vector<OpenConnection> open;
};
PeriodInTimeOrder CopyPeriodInTimeOrder(const std::vector<std::string>& logs, const Period& period,
                                        const std::string& folder,
                                        const std::function<void(const TimedRecord&)>& taken = {});

}  // namespace peld
