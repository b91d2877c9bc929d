// Reading log and temp-log records.
#pragma once

#include <string>

namespace peld {

struct FileChannel;

// Reads the next record into `record` (its capacity is reused): the characters
// up to a CR that ends it, with a directly following LF consumed. An LF not
// taken with a CR is an ordinary character, and so is a CR that directly
// follows such an LF. NULs are dropped; the file ends at its physical end or
// at its first Ctrl-Z. The caller tests AtEnd first.
void ReadLogRecord(FileChannel& ch, std::string& record);

}  // namespace peld
