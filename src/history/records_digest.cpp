#include "history/records_digest.h"

#include <memory>
#include <new>

#include "errors/failure.h"
#include "ingest/log_record.h"
#include "os/file_channel.h"

namespace peld {

void RecordsDigest::Add(std::string_view record) {
    // A record never holds a NUL (the reader drops them), so a NUL after each
    // one keeps "AB" apart from "A" and "B".
    sha_.Add(record);
    sha_.Add(std::string_view("\0", 1));
    ++records_;
}

std::string RecordsDigest::Hex() const { return records_ == 0 ? std::string() : sha_.Hex(); }

bool DigestLogRecords(const std::string& name, std::string& hex) {
    auto files = std::make_unique<FileChannels>();
    RecordsDigest digest;
    try {
        OpenChannel(*files, kMainChannel, name, ChannelMode::Read);
        FileChannel& ch = Channel(*files, kMainChannel);
        std::string record;
        while (!AtEnd(ch)) {
            ReadLogRecord(ch, record);
            digest.Add(record);
        }
        CloseChannel(*files, kMainChannel);
    } catch (const Failure&) {
        CloseAllChannels(*files);
        return false;
    } catch (const std::bad_alloc&) {
        CloseAllChannels(*files);
        return false;
    }
    hex = digest.Hex();
    return true;
}

}  // namespace peld
