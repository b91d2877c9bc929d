// The one table that turns system error codes into the program's failure numbers.
#pragma once

namespace peld {

// A failed call on a disk file (open, read, write, close, delete). A missing
// file (ENOENT) is 53 when its folder exists and 76 when a folder of its path
// does not: `folder_missing` says which, as only the caller knows the name.
int FileFailure(int system_error, bool folder_missing = false);

// A deletion that failed in the erase step: refused access is 75, anything
// else 53.
int EraseFailure(int system_error);

// A failed call on the printer destination.
int PrinterFailure(int system_error);

}  // namespace peld
