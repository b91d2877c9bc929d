// Reading log and temp-log records.
#pragma once

#include <string>
#include <string_view>

namespace peld {

struct FileChannel;

// How one record ended in the file.
struct RecordEnd {
    bool any = false;       // a byte other than a NUL was taken: there is a record
    bool line_end = false;  // a CR ended it (else the file's end did)
    bool end_mark = false;  // the file's first Ctrl-Z ended it: it is whole, the file ends
};

// The bytes one record took from the file, as they stand in it: its
// characters, the NULs among them and its line end.
struct RecordBytes : RecordEnd {
    std::string bytes;
};

// What the record reader does with the bytes of a log, told as it does it
// (a check collects it; a run passes none). Every event has a no-op default.
// The line ends are told in the order of the file: a CR, with or without the
// LF it takes along, ends a record; an LF not taken with a CR, and a CR that
// directly follows such an LF, join the line they end to the next one in the
// same record.
enum class LineEnd { CrLf, Cr, JoiningLf, JoiningCr };
class LogReadObserver {
public:
    virtual void LineEnded(LineEnd) {}
    virtual void NulDropped() {}
    // The file ends at a Ctrl-Z; the bytes after it are never read.
    virtual void CtrlZ() {}

protected:
    ~LogReadObserver() = default;
};

// Reads the next record into `record` (its capacity is reused): the characters
// up to a CR that ends it, with a directly following LF consumed. An LF not
// taken with a CR is an ordinary character, and so is a CR that directly
// follows such an LF. NULs are dropped; the file ends at its physical end or
// at its first Ctrl-Z. The caller tests AtEnd first; or, with `raw`, reads on
// until a call finds no record (raw->any false: nothing but NULs were left),
// so that the NULs before a record are among its bytes too.
void ReadLogRecord(FileChannel& ch, std::string& record, RecordBytes* raw = nullptr,
                   LogReadObserver* observer = nullptr);
// The same, telling only how the record ended, not its bytes: for a reader
// that reads on to the file's end by `end.any` and copies nothing.
void ReadLogRecord(FileChannel& ch, std::string& record, RecordEnd& end, LogReadObserver* observer);

// A record read without copying it where it can be: its text and its bytes
// (as RecordBytes holds them) lie in the channel's read buffer, or, for a
// record that does not lie there whole or holds a NUL, in `copies`. Both
// views are good until the channel is read again.
struct RecordView : RecordEnd {
    std::string_view text;
    std::string_view bytes;
};
struct RecordCopies {
    std::string text;
    std::string bytes;
};
// Reads as ReadLogRecord with `raw` does, and tells the observer the same.
void ReadLogRecord(FileChannel& ch, RecordView& record, RecordCopies& copies, LogReadObserver* observer = nullptr);

}  // namespace peld
