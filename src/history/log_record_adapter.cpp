#include "history/log_record_adapter.h"

#include <new>

#include "console/file_channel.h"
#include "errors/failure.h"
#include "ingest/log_record.h"
#include "ingest/log_format.h"

namespace peld {

namespace {

constexpr std::size_t kStampLength = 24;  // "Sun Dec 20 10:15:02 2026"

}  // namespace

// A file channel of its own: nothing is shown and nothing else is open, and
// the reader counts records exactly as pass 1 does (a short line is a record
// too, but only records of at least kShortLine characters carry a usable
// stamp).
LogRecordScan ScanLogRecords(const std::string& file_name) {
    LogRecordScan scan;
    FileChannels files;
    std::string record;
    try {
        OpenChannel(files, kMainChannel, file_name, ChannelMode::Read);
        FileChannel& log = Channel(files, kMainChannel);
        while (!AtEnd(log)) {
            ReadLogRecord(log, record);
            ++scan.records;
            if (record.size() < kShortLine) continue;
            if (scan.first.empty()) scan.first.assign(record, 0, kStampLength);
            scan.last.assign(record, 0, kStampLength);
        }
        CloseChannel(files, kMainChannel);
    } catch (const Failure& f) {
        scan.failure = f.number;
    } catch (const std::bad_alloc&) {
        scan.failure = 7;
    }
    CloseAllChannels(files);
    return scan;
}

}  // namespace peld
