/*
 * Turns a failure number into one line of text: the number is always shown, and words follow it
 * when the table has some.
 */
#include "history/failure_text.h"

namespace peld {

namespace {

const char* Words(int number) {
    switch (number) {
        case 6: return "overflow";
        case 7: return "out of memory";
        case 9: return "too many stations";
        case 52: return "bad file name";
        case 53: return "file not found";
        case 55: return "file already open";
        case 57: return "device in/out error";
        case 61: return "disk full";
        case 62: return "input past end of file";
        case 64: return "bad file name";
        case 67: return "too many files";
        case 70: return "permission denied";
        case 75: return "path/file access error";
        case 76: return "path not found";
        // Null tells FailureText to show the number alone: 5 gives "error 5", while 61 gives
        // "error 61, disk full".
        default: return nullptr;
    }
}

}  // namespace

std::string FailureText(int number) {
    std::string text = "error " + std::to_string(number);
    if (const char* words = Words(number)) text += std::string(", ") + words;
    return text;
}

}  // namespace peld
