#include "errors/failure_text.h"

#include "errors/failure_numbers.h"

namespace peld {

namespace {

const char* Words(int number) {
    switch (number) {
        case 0: return "";
        case kOverflow: return "OVERFLOW";
        case kOutOfMemory: return "PROGRAM OUT OF MEMORY";
        case kTooManyStations: return "TOO MANY STATIONS";
        case kPrinterNotReady: return "LPT1: OUT OF PAPER OR NOT TURNED ON";
        case kPrinterFault: return "PRINTER WRITE FAULT";
        case kPrinterNotAvailable: return "PRINTER NOT AVAILABLE";
        case kBadFileNumber: return "BAD FILE NUMBER";
        case kFileNotFound: return "FILE NOT FOUND";
        case kBadFileMode: return "BAD FILE MODE";
        case kFileAlreadyOpen: return "FILE ALREADY OPEN";
        case kDeviceIoError: return "DEVICE IN/OUT ERROR";
        case kDiskFull: return "DISK FULL";
        case kInputPastEnd: return "INPUT PAST END";
        case kBadFileName: return "BAD FILE NAME";
        case kTooManyFiles: return "TOO MANY FILES";
        case kDeviceUnavailable: return "DEVICE UNAVAILABLE";
        case kPermissionDenied: return "DISK WRITE PROTECTED";
        case kPathAccessError: return "PATH/FILE ACCESS ERROR";
        case kPathNotFound: return "PATH NOT FOUND";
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
