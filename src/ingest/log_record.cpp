#include "ingest/log_record.h"

#include <new>

#include "os/file_channel.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"

namespace peld {

namespace {

void ReadRecord(FileChannel& ch, std::string& record) {
    record.clear();
    bool after_lf = false;  // the last character taken was an ordinary LF
    for (;;) {
        if (ch.in_pos >= ch.in_len && !FillReadBuffer(ch)) return;
        const char* data = ch.in.data();
        std::size_t i = ch.in_pos;
        std::size_t end = ch.in_len;
        // Take the run of ordinary characters in one piece.
        std::size_t start = i;
        while (i < end) {
            unsigned char c = static_cast<unsigned char>(data[i]);
            if (c == '\r' || c == '\n' || c == 0 || c == 0x1A) break;
            ++i;
        }
        if (i > start) {
            record.append(data + start, i - start);
            after_lf = false;
        }
        ch.in_pos = i;
        if (i == end) continue;
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == 0) {
            ++ch.in_pos;
            continue;
        }
        if (c == 0x1A) {
            ch.ended = true;
            ch.in_pos = ch.in_len = 0;
            return;
        }
        if (c == '\n') {
            record.push_back('\n');
            after_lf = true;
            ++ch.in_pos;
            continue;
        }
        // A CR.
        ++ch.in_pos;
        if (after_lf) {
            record.push_back('\r');
            after_lf = false;
            continue;
        }
        if (PeekByte(ch) == '\n') ++ch.in_pos;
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
