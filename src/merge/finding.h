// What the check finds of a file, a pass or the folder, and what it means for
// a run.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace peld {

// What a finding means for a run: it would stop (an error stop or a limit
// stop), it would go through with counts that are wrong, or it would go
// through and count what is doubtful (a warning: no count changes, and the
// check's status does not either).
enum class Effect { Stops, CountsWrong, Warning };

// The text reads on from "would stop " (how: "with failure 53: ..."), from
// "would count wrongly: " or from "warning: "; lines after the first, each
// after a '\n', give the details (a command to copy). Names in it are shown
// or quoted already. `line` is the line of the file it is found at, counted
// from 1 (0: the finding is about the whole file).
struct Finding {
    Finding(Effect e, std::string t, long at = 0) : effect(e), text(std::move(t)), line(at) {}
    Effect effect;
    std::string text;
    long line = 0;
};

// Lines of a kind, by their numbers: how many, and the first few.
struct LineList {
    static constexpr std::size_t kShown = 5;
    long count = 0;
    std::vector<long> first;
    void Add(long line) {
        if (count++ < static_cast<long>(kShown)) first.push_back(line);
    }
};

}  // namespace peld
