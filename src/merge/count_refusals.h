// The words of what a run that merges counts (a batch, and the commands that
// merge report files: export, page, table) refuses before any work, and of
// what it says when an option makes it count all the same: one set of words,
// so that the refusal of one command reads as that of another.
#pragma once

#include <string>

namespace peld {

struct CountedTwice;
struct Overlapping;

// A file the run would count more than once; refused unless --allow-twice.
std::string CountedTwiceRefusal(const CountedTwice& twice);
std::string CountedTwiceAllowed(const CountedTwice& twice);

// Sources that cover the same time; refused unless --allow-overlap.
std::string OverlapRefusal(const Overlapping& overlap);
std::string OverlapAllowed(const Overlapping& overlap);

// What `peld check` says would count `file` wrongly (the first line of its
// finding), run all the same with --force.
std::string ForcedAnyway(const std::string& file, const std::string& finding);
// The last line of such a refusal: `names` are the files, ", " between them.
std::string CountsWrongRefusal(const std::string& names);

}  // namespace peld
