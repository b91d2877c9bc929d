// A log known by its records: the SHA-256 of the records as the run's record
// reader gives them, so that two logs that differ only in bytes the reader
// drops or takes as a record's end (NULs, a Ctrl-Z and everything after it,
// CR LF against CR alone) are one log, counted twice when both are given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "os/sha256.h"

namespace peld {

class RecordsDigest {
public:
    // One record as ReadLogRecord gives it, in reading order.
    void Add(std::string_view record);
    std::uint64_t records() const { return records_; }
    // 64 hexadecimal digits; empty when no record was added (an empty log
    // adds nothing, and any two of them look alike).
    std::string Hex() const;

private:
    Sha256Stream sha_;
    std::uint64_t records_ = 0;
};

// The digest of the records of the log `name`, read by the run's own record
// reader. False when the log cannot be read to its end; the run that reads it
// stops there with the failure.
bool DigestLogRecords(const std::string& name, std::string& hex);

}  // namespace peld
