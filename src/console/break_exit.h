// The two ways a question or long work ends the program at once: Ctrl-C
// ("*Break*", status 0) and the answers running out (status 1).
#pragma once

namespace peld {

struct Screen;

// Shows "*Break*" on a line of its own and ends the program with status 0.
[[noreturn]] void ThrowBreak(Screen& screen);

// Shows "*Break*" on a line of its own, says on standard error that the answers
// ran out, and ends the program with status 1.
[[noreturn]] void ThrowAnswersRanOut(Screen& screen);

}  // namespace peld
