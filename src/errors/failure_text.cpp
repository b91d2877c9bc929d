/*
 * Keeps the wording of the failures in one constant table and looks it up by number.
 * FindFailureWords returns the table's entry, and FailureText uses it to build a one-line text. An
 * unknown number gives a null pointer from the first and CAUSE NOT KNOWN from the second.
 */
#include "errors/failure_text.h"

#include <algorithm>
#include <array>

#include "errors/failure_numbers.h"

namespace peld {

namespace {

// In the order of the numbers.
constexpr std::array<FailureWords, 19> kFailureWords = {{
    {kOverflow, "OVERFLOW", ""},
    {kOutOfMemory, "PROGRAM OUT OF MEMORY",
     "PROGRAM OUT OF MEMORY, TRY SPLITING LOG FILE OR\n"
     "CONTACT PROGRAMMER\n"},
    {kTooManyStations, "TOO MANY STATIONS", "TOO MANY STATIONS (SUBSCRIPT OUT OF RANGE)\n"},
    {kPrinterNotReady, "LPT1: OUT OF PAPER OR NOT TURNED ON", " LPT1: OUT OF PAPER OR NOT TURNED ON \n\n"},
    {kPrinterFault, "PRINTER WRITE FAULT", ""},
    {kPrinterNotAvailable, "PRINTER NOT AVAILABLE", " PRINTER NOT AVAILABLE\n"},
    {kBadFileNumber, "BAD FILE NUMBER", " BAD FILE NUMBER \n"},
    {kFileNotFound, "FILE NOT FOUND", " FILE NOT FOUND \n"},
    {kBadFileMode, "BAD FILE MODE", " BAD FILE MODE \n"},
    {kFileAlreadyOpen, "FILE ALREADY OPEN", " FILE ALREADY OPEN \n"},
    {kDeviceIoError, "DEVICE IN/OUT ERROR", " DEVICE IN/OUT ERROR \n"},
    {kDiskFull, "DISK FULL", ""},
    {kInputPastEnd, "INPUT PAST END", ""},
    {kBadFileName, "BAD FILE NAME", ""},
    {kTooManyFiles, "TOO MANY FILES", ""},
    {kDeviceUnavailable, "DEVICE UNAVAILABLE", " DEVICE UNAVAILABLE \n"},
    {kPermissionDenied, "DISK WRITE PROTECTED", ""},
    {kPathAccessError, "PATH/FILE ACCESS ERROR", ""},
    {kPathNotFound, "PATH NOT FOUND", ""},
}};

// A row out of order stops the build. Two rows with the same number would pass, and the lookup
// would then find only the first.
static_assert(std::is_sorted(kFailureWords.begin(), kFailureWords.end(),
                             [](const FailureWords& a, const FailureWords& b) { return a.number < b.number; }));

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const FailureWords> AllFailureWords() { return kFailureWords; }

const FailureWords* FindFailureWords(int number) {
    auto it = std::find_if(kFailureWords.begin(), kFailureWords.end(),
                           [number](const FailureWords& w) { return w.number == number; });
    // Points into the table, so the caller must not free it and must test for null.
    return it == kFailureWords.end() ? nullptr : &*it;
}

std::string FailureText(int number) {
    std::string text = std::to_string(number);
    // Zero stands alone without words: 0 gives "0", 53 gives "53 FILE NOT FOUND" and 99 gives "99
    // CAUSE NOT KNOWN".
    if (number == 0) return text;
    const FailureWords* entry = FindFailureWords(number);
    text += ' ';
    text += entry != nullptr ? entry->words : std::string_view("CAUSE NOT KNOWN");
    return text;
}

}  // namespace peld
