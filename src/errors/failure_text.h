// The failure numbers in words, for the one-line messages of the commands
// that draw no screen.
#pragma once

#include <string>

namespace peld {

// The number and its words, for example "53 FILE NOT FOUND": the words the
// error stop shows on the screen where it has its own, else the name of the
// failure ("61 DISK FULL").
std::string FailureText(int number);

}  // namespace peld
