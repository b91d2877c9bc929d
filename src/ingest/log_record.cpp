#include "ingest/log_record.h"

#include <new>

#include "os/file_channel.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"

namespace peld {

namespace {

// `raw`, when given, gets every byte the record takes from the file, the NULs
// and its line end included (not the Ctrl-Z): the same cut as the record's, so
// that a record can be copied to another log unchanged.
void ReadRecord(FileChannel& ch, std::string& record, RecordBytes* raw) {
    record.clear();
    if (raw) *raw = RecordBytes{};
    bool after_lf = false;  // the last character taken was an ordinary LF
    const auto take = [&](std::size_t from, std::size_t to) {
        if (!raw || to <= from) return;
        raw->bytes.append(ch.in.data() + from, to - from);
    };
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
            take(start, i);
            after_lf = false;
            if (raw) raw->any = true;
        }
        ch.in_pos = i;
        if (i == end) continue;
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == 0) {
            take(i, i + 1);
            ++ch.in_pos;
            continue;
        }
        if (c == 0x1A) {
            ch.ended = true;
            ch.in_pos = ch.in_len = 0;
            return;
        }
        if (raw) raw->any = true;
        take(i, i + 1);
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
        // It ends the record, and takes a directly following LF with it (NULs
        // between them are dropped, as everywhere).
        if (raw) raw->line_end = true;
        for (;;) {
            if (ch.in_pos >= ch.in_len && !FillReadBuffer(ch)) return;
            const char next = ch.in[ch.in_pos];
            if (next != 0 && next != '\n') return;
            take(ch.in_pos, ch.in_pos + 1);
            ++ch.in_pos;
            if (next == '\n') return;
        }
    }
}

}  // namespace

// A record has no length limit of its own: a file without CRs is one record,
// held whole as long as memory lasts. When it does not, the record is given up
// and the run goes on through failure 7 (out of memory).
void ReadLogRecord(FileChannel& ch, std::string& record, RecordBytes* raw) {
    try {
        ReadRecord(ch, record, raw);
    } catch (const std::bad_alloc&) {
        std::string().swap(record);
        throw Failure{kOutOfMemory};
    }
}

}  // namespace peld
