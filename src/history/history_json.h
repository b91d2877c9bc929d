// The history file's JSON form (NAME.history beside the report file NAME):
//
//   {
//     "format": "peld-history",
//     "version": 1,
//     "report": {"name":"YEAR.RPT","sha256":"<64 hex digits>"},
//     "sources": [
//       {"kind":"log","name":"DEC.LOG","size":1234,"sha256":"…","first":"Sun Dec 01 00:00:10 2026","last":"Thu Dec 31 23:59:01 2026","records":4567,"records_sha256":"…","activity":{…},"via":"Q4.RPT"},
//       {"kind":"report","name":"OLD.RPT","size":99,"sha256":"…"}
//     ],
//     "through": [
//       {"kind":"report","name":"Q4.RPT","size":500,"sha256":"…"}
//     ],
//     "previous": {
//       "report": {"name":"YEAR.RPT","sha256":"<64 hex digits>"},
//       "sources": [ … ],
//       "through": [ … ]
//     }
//   }
//
// A log's "activity" (history/activity.h), [c,m] a cell of c connects and m
// minutes, the days only those with a connection:
//
//   {"hours":[[c,m],…24],"weekdays":[[c,m],…7 from Monday],
//    "days":{"2026-12-01":[c,m],…},"sessions":[n,n,n,n,n],
//    "unplaced":[c,m],"unplaced_hour":[c,m],"unended":n,
//    "across_restart":[c,m],"over_a_day":[c,m]}
//
// UTF-8, one source a line, a line feed at the end. "via" is written only for
// a source that came through a merged report file, "records_sha256" only for a
// log with records, "through" only when some source came through a report
// file with a history. "previous" is the generation the report file replaced
// (see History::previous); a reader that does not know it still finds the
// newer generation where it always was. Reading ignores members it does not
// know, so later version-1 writers may add some, and takes histories without
// the later members ("records_sha256", "through", "previous", "activity"); an
// "activity" it finds must be whole (every list of its length, no connect
// count below 0). It refuses a
// file that nests deeper than a history ever needs, names a member twice in
// one object, or has no sources, each with a message that names the place and
// never shows the value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "history/history.h"

namespace peld {

// Names that are not valid UTF-8 are written with U+FFFD in place of the bytes
// that are not: JSON cannot hold them, and the name is only for people.
std::string HistoryToJson(const History& history);

// A log source's "activity" as the history writes it (one line): what export
// writes of the activity it merges, too.
std::string ActivityToJson(const Activity& activity);

// Either the history or, for anything that is not a version-1 peld history,
// a message saying what is wrong and where (never an exception).
struct HistoryParse {
    std::optional<History> history;
    std::string error;
};
HistoryParse ParseHistory(std::string_view bytes);

// The history of a text in the plain JSON histories are written in (all
// that HistoryToJson writes where no name needs an escape: printable ASCII
// without a quote or a backslash), read straight into its structures: what
// ParseHistory gives for it. None for anything else, which ParseHistory
// reads through the JSON library instead, to take it or to say what is wrong.
std::optional<History> ReadPlainHistory(std::string_view bytes);

}  // namespace peld
