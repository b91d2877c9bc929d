#include "ingest/log_record.h"

#include <new>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "os/byte_source.h"
#include "os/file_channel.h"

namespace peld {

namespace {

void ReadRecord(FileChannel& ch, std::string& record) {
    record.clear();
    bool after_lf = false;  // the last character taken was an ordinary LF
    for (;;) {
        std::string_view bytes = Available(ch);
        if (bytes.empty()) {
            if (!Refill(ch)) return;
            continue;
        }
        // Take the run of ordinary characters in one piece.
        std::size_t i = 0;
        const std::size_t end = bytes.size();
        while (i < end) {
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c == '\r' || c == '\n' || c == 0 || c == 0x1A) break;
            ++i;
        }
        if (i > 0) {
            record.append(bytes.data(), i);
            after_lf = false;
        }
        if (i == end) {
            Consume(ch, i);
            continue;
        }
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1A) {
            EndHere(ch);
            return;
        }
        Consume(ch, i + 1);
        if (c == 0) continue;
        if (c == '\n') {
            record.push_back('\n');
            after_lf = true;
            continue;
        }
        // A CR.
        if (after_lf) {
            record.push_back('\r');
            after_lf = false;
            continue;
        }
        if (PeekByte(ch) == '\n') Consume(ch, 1);
        return;
    }
}

}  // namespace

// A record has no length limit of its own: a file without CRs is one record,
// held whole as long as memory lasts. When it does not, the record is given up
// and the run goes on through failure 7 (out of memory).
void ReadLogRecord(FileChannel& ch, std::string& record) {
    try {
        ReadRecord(ch, record);
    } catch (const std::bad_alloc&) {
        std::string().swap(record);
        throw Failure{kOutOfMemory};
    }
}

}  // namespace peld
