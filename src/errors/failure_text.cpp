#include "errors/failure_text.h"

namespace peld {

namespace {

const char* Words(int number) {
    switch (number) {
        case 0: return "";
        case 6: return "OVERFLOW";
        case 7: return "PROGRAM OUT OF MEMORY";
        case 9: return "TOO MANY STATIONS";
        case 24: return "LPT1: OUT OF PAPER OR NOT TURNED ON";
        case 25: return "PRINTER WRITE FAULT";
        case 27: return "PRINTER NOT AVAILABLE";
        case 52: return "BAD FILE NUMBER";
        case 53: return "FILE NOT FOUND";
        case 54: return "BAD FILE MODE";
        case 55: return "FILE ALREADY OPEN";
        case 57: return "DEVICE IN/OUT ERROR";
        case 61: return "DISK FULL";
        case 62: return "INPUT PAST END";
        case 64: return "BAD FILE NAME";
        case 67: return "TOO MANY FILES";
        case 68: return "DEVICE UNAVAILABLE";
        case 70: return "DISK WRITE PROTECTED";
        case 71: return "DISK NOT READY";
        case 72: return "DISK MEDIA ERROR";
        case 75: return "PATH/FILE ACCESS ERROR";
        case 76: return "PATH NOT FOUND";
        default: return "CAUSE NOT KNOWN";
    }
}

}  // namespace

std::string FailureText(int number) {
    std::string text = std::to_string(number);
    const char* words = Words(number);
    if (*words != '\0') {
        text += ' ';
        text += words;
    }
    return text;
}

}  // namespace peld
