#include "history/overlap.h"

#include <algorithm>

#include "ingest/period_lines.h"
#include "text/counted_words.h"

namespace peld {

namespace {

LineTime StartOf(const Date& d) { return LineTime{d.year, d.month, d.day, 0, 0, 0}; }
LineTime EndOf(const Date& d) { return LineTime{d.year, d.month, d.day, 23, 59, 59}; }

// Borrows its source from the caller's inputs, which must stay unchanged while places are in use.
struct Place {
    const Source* source;
    std::size_t input;
    std::string name;  // as the message shows it
    Span span;
};

std::string Named(const MergeInput& in, const Source& s) {
    std::string name = s.name;
    if (s.period) name += " (" + PeriodText(*s.period) + ")";
    if (in.history) name += " in " + in.file.name;
    return name;
}

// Strict on both sides, so spans that only touch do not overlap: one ending at 10:00:00 and one
// starting at 10:00:00 share nothing.
bool Overlaps(const Span& a, const Span& b) { return a.from < b.to && b.from < a.to; }

// The same bytes with the same period: the same source, which is counted
// twice (FindCountedTwice, --allow-twice), not an overlap.
bool SameSource(const Source& a, const Source& b) { return a.sha256 == b.sha256 && a.period == b.period; }

// Meaningful only for spans that overlap; otherwise from could come after to. November 1 to 30
// with November 15 to December 31 gives November 15 to 30.
Span Shared(const Span& a, const Span& b) { return Span{std::max(a.from, b.from), std::min(a.to, b.to)}; }

std::string DaysText(const Span& span) {
    const std::string from = DayText(DateOf(span.from));
    const std::string to = DayText(DateOf(span.to));
    return from == to ? from : from + " to " + to;
}

}  // namespace

std::optional<Span> SpanOf(const Source& source) {
    if (source.kind != SourceKind::Log) return std::nullopt;
    std::optional<LineTime> first = StampOf(source.first);
    std::optional<LineTime> last = StampOf(source.last);
    if (!first || !last) return std::nullopt;
    Span span{*first, *last};
    if (source.period) {
        // Either bound may be absent, and a period can only narrow the span. Stamps from November
        // 20 to December 1 00:05 with a period ending November 30 end at November 30 23:59:59.
        if (source.period->from) span.from = std::max(span.from, StartOf(*source.period->from));
        if (source.period->to) span.to = std::min(span.to, EndOf(*source.period->to));
    }
    // The period can miss the stamps altogether: a log of November 1 to 10 with a period from
    // December 1 would begin after it ends.
    if (span.to < span.from) return std::nullopt;
    return span;
}

std::optional<Overlapping> FindOverlap(const std::vector<MergeInput>& inputs) {
    std::vector<Place> places;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const MergeInput& in = inputs[i];
        const auto add = [&](const Source& s) {
            if (std::optional<Span> span = SpanOf(s)) places.push_back({&s, i, Named(in, s), *span});
        };
        if (!in.history) {
            add(in.file);
            continue;
        }
        for (const Source& s : in.history->sources) add(s);
    }
    const auto pair = [&](std::size_t a, std::size_t b) {
        return places[a].input != places[b].input && !SameSource(*places[a].source, *places[b].source) &&
               Overlaps(places[a].span, places[b].span);
    };
    // Which places overlap another at all: a sweep in time order over the
    // spans still open, so that many sources that follow each other (a
    // history of every month for years) are looked at once each, not each
    // against all.
    std::vector<std::size_t> by_start(places.size());
    for (std::size_t i = 0; i < by_start.size(); ++i) by_start[i] = i;
    std::sort(by_start.begin(), by_start.end(),
              [&](std::size_t a, std::size_t b) { return places[a].span.from < places[b].span.from; });
    std::vector<bool> overlapping(places.size(), false);
    std::vector<std::size_t> open;
    for (std::size_t p : by_start) {
        std::erase_if(open, [&](std::size_t q) { return !(places[p].span.from < places[q].span.to); });
        for (std::size_t q : open)
            if (pair(p, q)) overlapping[p] = overlapping[q] = true;
        open.push_back(p);
    }
    // The first place in the order given that overlaps another, with the
    // first one after it that it overlaps, and the days they share.
    std::size_t a = 0;
    while (a < places.size() && !overlapping[a]) ++a;
    if (a == places.size()) return std::nullopt;
    std::size_t b = a + 1;
    while (!pair(a, b)) ++b;
    // The days the two share, and every further source from another
    // input that covers them too.
    Span shared = Shared(places[a].span, places[b].span);
    std::vector<const Place*> over{&places[a], &places[b]};
    for (std::size_t c = b + 1; c < places.size(); ++c) {
        const bool other_input = std::none_of(over.begin(), over.end(), [&](const Place* p) {
            return p->input == places[c].input || SameSource(*p->source, *places[c].source);
        });
        if (other_input && Overlaps(shared, places[c].span)) {
            shared = Shared(shared, places[c].span);
            over.push_back(&places[c]);
        }
    }
    Overlapping found;
    found.times = static_cast<int>(over.size());
    for (std::size_t k = 0; k < over.size(); ++k) {
        if (k > 0) found.message += k + 1 == over.size() ? " and " : ", ";
        found.message += over[k]->name;
    }
    found.message += " overlap on " + DaysText(shared) + ": those days are counted " + TimesWord(found.times);
    return found;
}

}  // namespace peld
