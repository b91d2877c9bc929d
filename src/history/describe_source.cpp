/*
 * Hashes a log twice, as a whole and by its records, and returns either the filled Source or an
 * error text naming the file.
 */
#include "history/describe_source.h"

#include <cstring>

#include "history/records_digest.h"
#include "os/file_bytes.h"
#include "os/sha256.h"

namespace peld {

DescribedLog DescribeLogFile(const std::string& name) {
    Source s;
    if (int err = Sha256OfFile(name, s.sha256, s.size); err != 0)
        return {std::nullopt, name + " cannot be read: " + ReadErrorText(err)};
    s.kind = SourceKind::Log;
    s.name = name;
    DigestLogRecords(name, s.records_sha256);
    return {std::move(s), {}};
}

}  // namespace peld
