#include "history/log_record_adapter.h"

#include <memory>
#include <new>

#include "app/run_state.h"
#include "console/file_channel.h"
#include "errors/failure.h"
#include "ingest/log_record.h"
#include "ingest/split_log.h"

namespace peld {

namespace {

constexpr std::size_t kStampLength = 24;  // "Sun Dec 20 10:15:02 2026"

}  // namespace

// A run state of its own: nothing is shown and nothing else is open, and the
// reader counts records exactly as pass 1 does (a short line is a record too,
// but only records of at least kShortLine characters carry a usable stamp).
LogRecordScan ScanLogRecords(const std::string& file_name) {
    LogRecordScan scan;
    auto state = std::make_unique<RunState>();
    std::string record;
    try {
        OpenChannel(*state, kReadChannel, file_name, ChannelMode::Read);
        FileChannel& log = Channel(*state, kReadChannel);
        while (!AtEnd(*state, log)) {
            ReadLogRecord(*state, log, record);
            ++scan.records;
            if (record.size() < kShortLine) continue;
            if (scan.first.empty()) scan.first.assign(record, 0, kStampLength);
            scan.last.assign(record, 0, kStampLength);
        }
        CloseChannel(*state, kReadChannel);
    } catch (const Failure& f) {
        scan.failure = f.number;
    } catch (const std::bad_alloc&) {
        scan.failure = 7;
    }
    CloseAllChannels(*state);
    return scan;
}

}  // namespace peld
