#include "history/describe_source.h"

#include <cstring>

#include "errors/failure_text.h"
#include "history/file_bytes.h"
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
    FileRead read = ReadWholeFile(name);
    if (read.error != 0) return {std::nullopt, name + " cannot be read: " + std::strerror(read.error)};
    LogRecordScan scan = ScanLogRecords(name);
    if (scan.failure != 0) return {std::nullopt, name + " cannot be read (error " + FailureText(scan.failure) + ")"};
    Source s;
    s.kind = SourceKind::Log;
    s.name = name;
    s.size = read.bytes.size();
    s.sha256 = Sha256Hex(read.bytes);
    s.first = std::move(scan.first);
    s.last = std::move(scan.last);
    s.records = scan.records;
    return {std::move(s), {}};
}

}  // namespace peld
