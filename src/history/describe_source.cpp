#include "history/describe_source.h"

#include <cstring>

#include "errors/failure_text.h"
#include "history/log_record_adapter.h"
#include "history/sha256.h"

namespace peld {

Source DescribeReportBytes(const std::string& name, std::string_view bytes) {
    Source s;
    s.kind = SourceKind::Report;
    s.name = name;
    s.size = bytes.size();
    s.sha256 = Sha256Hex(bytes);
    return s;
}

DescribedLog DescribeLogFile(const std::string& name) {
    Source s;
    if (int err = Sha256OfFile(name, s.sha256, s.size); err != 0)
        return {std::nullopt, name + " cannot be read: " + std::strerror(err)};
    LogRecordScan scan = ScanLogRecords(name);
    if (scan.failure != 0) return {std::nullopt, name + " cannot be read (error " + FailureText(scan.failure) + ")"};
    s.kind = SourceKind::Log;
    s.name = name;
    s.first = std::move(scan.first);
    s.last = std::move(scan.last);
    s.records = scan.records;
    return {std::move(s), {}};
}

}  // namespace peld
