#include "ingest/log_record.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "os/byte_source.h"
#include "os/file_channel.h"

namespace peld {

namespace {

// Of the eight bytes at `p`, those below 0x1B, the only ones that can stop a
// run of ordinary characters: the high bit of each such byte's place is set,
// exactly for the first of them (a borrow can mark bytes after it, never
// before), none when there is none. The subtraction borrows into a byte only
// from one below it that is below 0x1B itself; a byte of 0x80 or more is
// masked out by its own high bit.
inline std::uint64_t BytesBelowStop(const char* p) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word - kOnes * 0x1B) & ~word & (kOnes * 0x80);
}

// The end of the run of ordinary characters that starts at `i`: the place of
// the first CR, LF, NUL or Ctrl-Z from there, or the end of `bytes`. Eight at
// a time past the bytes that cannot stop a run (all that do are below 0x1B),
// then byte by byte from the first byte below it.
inline std::size_t RunEnd(std::string_view bytes, std::size_t i) {
    const std::size_t end = bytes.size();
    while (i + 8 <= end) {
        const std::uint64_t below = BytesBelowStop(bytes.data() + i);
        if (below != 0) {
            i += static_cast<std::size_t>(std::countr_zero(below)) / 8;
            break;
        }
        i += 8;
    }
    while (i < end) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r' || c == '\n' || c == 0 || c == 0x1A) break;
        ++i;
    }
    return i;
}

// `raw`, when given, is told how the record ended; `raw_bytes`, when given,
// gets every byte the record takes from the file, the NULs and its line end
// included (not the Ctrl-Z): the same cut as the record's, so that a record
// can be copied to another log unchanged. Both keep their storage.
void ReadRecord(FileChannel& ch, std::string& record, RecordEnd* raw, std::string* raw_bytes,
                LogReadObserver* observer) {
    record.clear();
    if (raw) *raw = RecordEnd{};
    if (raw_bytes) raw_bytes->clear();
    bool after_lf = false;  // the last character taken was an ordinary LF
    // Takes the first `n` bytes of `bytes`, for the raw bytes too.
    const auto take = [&](std::string_view bytes, std::size_t n) {
        if (raw_bytes) raw_bytes->append(bytes.data(), n);
        Consume(ch, n);
    };
    for (;;) {
        std::string_view bytes = Available(ch);
        if (bytes.empty()) {
            if (!Refill(ch)) return;
            continue;
        }
        // Take the run of ordinary characters in one piece.
        const std::size_t end = bytes.size();
        std::size_t i = RunEnd(bytes, 0);
        if (i > 0) {
            record.append(bytes.data(), i);
            after_lf = false;
            if (raw) raw->any = true;
        }
        if (i == end) {
            take(bytes, i);
            continue;
        }
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1A) {
            if (raw_bytes) raw_bytes->append(bytes.data(), i);
            if (raw) raw->end_mark = raw->any;
            if (observer) observer->CtrlZ();
            EndHere(ch);
            return;
        }
        take(bytes, i + 1);
        if (c == 0) {
            if (observer) observer->NulDropped();
            continue;
        }
        if (raw) raw->any = true;
        if (c == '\n') {
            record.push_back('\n');
            after_lf = true;
            if (observer) observer->LineEnded(LineEnd::JoiningLf);
            continue;
        }
        // A CR.
        if (after_lf) {
            record.push_back('\r');
            after_lf = false;
            if (observer) observer->LineEnded(LineEnd::JoiningCr);
            continue;
        }
        // It ends the record, and takes a directly following LF with it (NULs
        // between them are dropped, as everywhere).
        if (raw) raw->line_end = true;
        for (;;) {
            std::string_view next = Available(ch);
            if (next.empty()) {
                if (!Refill(ch)) break;
                continue;
            }
            if (next[0] != 0 && next[0] != '\n') break;
            const bool lf = next[0] == '\n';
            take(next, 1);
            if (lf) {
                if (observer) observer->LineEnded(LineEnd::CrLf);
                return;
            }
            if (observer) observer->NulDropped();
        }
        if (observer) observer->LineEnded(LineEnd::Cr);
        return;
    }
}

}  // namespace

// A record has no length limit of its own: a file without CRs is one record,
// held whole as long as memory lasts. When it does not, the record is given up
// and the run goes on through failure 7 (out of memory).
namespace {

void ReadOrGiveUp(FileChannel& ch, std::string& record, RecordEnd* raw, std::string* raw_bytes,
                  LogReadObserver* observer) {
    try {
        ReadRecord(ch, record, raw, raw_bytes, observer);
    } catch (const std::bad_alloc&) {
        std::string().swap(record);
        if (raw_bytes) std::string().swap(*raw_bytes);
        throw Failure{kOutOfMemory};
    }
}

}  // namespace

void ReadLogRecord(FileChannel& ch, std::string& record, RecordBytes* raw, LogReadObserver* observer) {
    ReadOrGiveUp(ch, record, raw, raw ? &raw->bytes : nullptr, observer);
}

void ReadLogRecord(FileChannel& ch, std::string& record, RecordEnd& end, LogReadObserver* observer) {
    ReadOrGiveUp(ch, record, &end, nullptr, observer);
}

namespace {

// The record at the start of Available() when it lies there whole, with its
// line end and no NUL nor Ctrl-Z among its bytes: its length as text and as
// bytes, and whether it ended in CR LF; nothing is taken. The common record
// of a log. Anything else (the buffer ends before the record's end is sure,
// a NUL, a Ctrl-Z) is left to ReadRecord, which reads it from the same place.
struct WholeRecord {
    std::size_t text = 0;
    std::size_t bytes = 0;
    bool crlf = false;
};
std::optional<WholeRecord> WholeInBuffer(std::string_view bytes) {
    const std::size_t end = bytes.size();
    std::size_t i = 0;
    bool after_lf = false;  // the last character taken was an ordinary LF
    for (;;) {
        const std::size_t run = i;
        i = RunEnd(bytes, i);
        if (i > run) after_lf = false;
        if (i == end) return std::nullopt;
        const char c = bytes[i];
        if (c == '\n') {
            after_lf = true;
            ++i;
            continue;
        }
        if (c != '\r') return std::nullopt;
        if (after_lf) {
            after_lf = false;
            ++i;
            continue;
        }
        // The CR ends the record; whether an LF goes with it must be seen
        // in the buffer, and a NUL between them is left to ReadRecord.
        if (i + 1 == end || bytes[i + 1] == 0) return std::nullopt;
        const bool crlf = bytes[i + 1] == '\n';
        return WholeRecord{i, i + 1 + (crlf ? 1 : 0), crlf};
    }
}

}  // namespace

void ReadLogRecord(FileChannel& ch, RecordView& record, RecordCopies& copies, LogReadObserver* observer) {
    const std::string_view available = Available(ch);
    if (const std::optional<WholeRecord> whole = WholeInBuffer(available)) {
        static_cast<RecordEnd&>(record) = RecordEnd{true, true, false};
        record.text = available.substr(0, whole->text);
        record.bytes = available.substr(0, whole->bytes);
        Consume(ch, whole->bytes);
        if (observer) {
            // The events ReadRecord tells, in the same order: inside the
            // text only an ordinary LF and a CR directly after one stand.
            if (record.text.find('\n') != std::string_view::npos) {
                for (const char c : record.text) {
                    if (c == '\n') observer->LineEnded(LineEnd::JoiningLf);
                    if (c == '\r') observer->LineEnded(LineEnd::JoiningCr);
                }
            }
            observer->LineEnded(whole->crlf ? LineEnd::CrLf : LineEnd::Cr);
        }
        return;
    }
    RecordEnd& end = record;
    ReadOrGiveUp(ch, copies.text, &end, &copies.bytes, observer);
    record.text = copies.text;
    record.bytes = copies.bytes;
}

}  // namespace peld
