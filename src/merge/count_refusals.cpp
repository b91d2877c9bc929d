/*
 * Wraps a message worked out elsewhere in the words of a refusal, which ends with the option that
 * lifts it, or of a notice, which begins with the option that was given.
 */
#include "merge/count_refusals.h"

#include "history/history.h"
#include "history/overlap.h"

namespace peld {

std::string CountedTwiceRefusal(const CountedTwice& twice) {
    return twice.message + " (--allow-twice counts it again)";
}

std::string CountedTwiceAllowed(const CountedTwice& twice) {
    return "--allow-twice: counting it again: " + twice.message;
}

std::string OverlapRefusal(const Overlapping& overlap) {
    return overlap.message + " (--allow-overlap counts them anyway)";
}

std::string OverlapAllowed(const Overlapping& overlap) {
    return "--allow-overlap: counting them anyway: " + overlap.message;
}

std::string ForcedAnyway(const std::string& file, const std::string& finding) {
    return "--force: running " + file + " all the same: " + finding;
}

// The names go in as they come, so an empty text would leave a gap in the sentence.
std::string CountsWrongRefusal(const std::string& names) {
    return "refused before any work: a run would count " + names + " wrongly; --force runs it anyway";
}

}  // namespace peld
