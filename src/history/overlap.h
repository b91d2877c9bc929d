// Sources whose counts cover the same time: a month of a growing log merged
// with the grown log whole, or one month taken from two copies of a log. The
// same time counted twice is not the same file counted twice (FindAllCountedTwice):
// the files differ, so only the times can show it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/history.h"
#include "ingest/log_format.h"

namespace peld {

// The time a log source's counts cover: from its first to its last stamp,
// cut to its period where it has one (a connection's lines taken with its
// month may carry the next day's stamps). None for a report file, and for a
// log whose first or last is no stamp.
struct Span {
    LineTime from;
    LineTime to;
};
std::optional<Span> SpanOf(const Source& source);

// The first overlap among the sources of a merge, compared across the inputs
// (the sources within one input were read as one sequence, or allowed there
// already; the same source twice is FindAllCountedTwice's): each input without a history as itself, each with one as its
// sources. Two spans overlap when each begins before the other ends. The
// message names the sources, where they came in, the days they share and how
// often those days are counted, e.g.
//   NOV.LOG (2026-11) and GROWN.LOG overlap on 2026-11-01 to 2026-11-30: those
//   days are counted twice
// and "three times" when a third source covers them too.
struct Overlapping {
    int times = 2;
    std::string message;
};
std::optional<Overlapping> FindOverlap(const std::vector<MergeInput>& inputs);

}  // namespace peld
