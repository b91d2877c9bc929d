// The one table that turns system error codes into the program's failure numbers.
#pragma once

namespace peld {

// A failed call on a disk file (open, read, write, close, delete).
int FileFailure(int system_error);

// A failed call on the printer destination.
int PrinterFailure(int system_error);

}  // namespace peld
