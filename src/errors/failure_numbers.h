// The failure numbers the program stops with, each named once. The error stop
// shows them, and a script that reads the screen or a transcript sees them.
#pragma once

namespace peld {

inline constexpr int kOverflow = 6;  // a number beyond single precision
inline constexpr int kOutOfMemory = 7;
inline constexpr int kTooManyStations = 9;       // a 101st station
inline constexpr int kPrinterNotReady = 24;      // the printer takes nothing, or its job failed
inline constexpr int kPrinterFault = 25;         // the print job went away in the middle
inline constexpr int kPrinterNotAvailable = 27;  // the printer's device is full
inline constexpr int kBadFileNumber = 52;        // an empty file name
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;  // on a channel, or the channel itself
inline constexpr int kDeviceIoError = 57;    // and every system error without a number of its own
inline constexpr int kDiskFull = 61;         // a full disk, a quota, a file size limit
inline constexpr int kInputPastEnd = 62;     // a report file ends before an item
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;  // the printer cannot be started or opened
inline constexpr int kPermissionDenied = 70;   // a read-only file system
inline constexpr int kPathAccessError = 75;    // refused access, a folder, a link where a temp log goes
inline constexpr int kPathNotFound = 76;       // a folder of the path does not exist

}  // namespace peld
