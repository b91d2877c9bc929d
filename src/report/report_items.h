// The item reader of report files: text and number items separated by commas
// and line ends, read from a channel's buffer.
//
// Besides what the writer produces, the reader takes:
// - a line feed that does not follow a carriage return: it ends an item like a
//   CR LF pair, so files with LF-only line ends read like the writer's files
//   (inside a quoted text it belongs to the text, like CR and LF);
// - a number with more than seven significant digits: rounded to the nearest
//   single-precision value (16777217 reads as 16777216);
// - a number beyond the single-precision range (above about 3.4E+38 in size):
//   failure 6, overflow; one too small to be held reads as 0;
// - a lower-case e or d after a number: not an exponent letter but text after
//   the number, which does not count (1.5e2 reads as 1.5, 2d1 as 2, as 7x
//   reads as 7);
// - hexadecimal or octal notation (&H1F, &O17, 0x1F) and type marks (5!, 5#):
//   only the leading decimal number counts, so &H1F and &O17 read as 0, 0x1F
//   as 0 and 5# as 5.
#pragma once

#include <string>
#include <string_view>

#include "ingest/station_table.h"

namespace peld {

struct FileChannel;

// Eleven consecutive items: a callsign (or END) and ten numbers.
struct ReportRecord {
    std::string text;
    Counters numbers{};
};

// Where the item reader stands in a file, kept for a reader that tells where
// it finds things; a run keeps none. Lines are counted from 1, as the reader's
// line ends cut them (CR LF, CR, or LF alone, inside quotes as well).
struct ItemPlace {
    long line = 1;
    long item_line = 0;       // the line the last item began on
    int item = 0;             // that item's place on its line, from 1
    bool line_ended = false;  // a line end or the file's end came after the last item
    bool after_cr = false;    // the last byte taken was a CR
    // A number item that held text read as 0 (not an empty item): its text.
    bool not_a_number = false;
    std::string number_text;
};

// Each read fails with 62 when the file ends before an item begins.
std::string ReadTextItem(FileChannel& ch, ItemPlace* place = nullptr);
float ReadNumberItem(FileChannel& ch, ItemPlace* place = nullptr);
void ReadReportRecord(FileChannel& ch, ReportRecord& record);
// A record as the writer writes it, when the buffer holds the whole line from
// its first byte: a quoted text without CR, LF or NUL, ten counters of up to
// seven digits, commas, CR LF. Taken whole, with the same text, numbers and
// place (when a record begins on a line of its own) as the items read one by
// one; false, with nothing taken, for any other bytes.
bool TakeWriterRecord(FileChannel& ch, ReportRecord& record, ItemPlace* place = nullptr);

// The value of a number item's text: sign, digits, point and digits, an
// exponent after E or D; text that does not begin like a number gives 0, and
// `no_number`, when given, is set to whether it did.
float ParseNumberText(std::string_view text, bool* no_number = nullptr);

}  // namespace peld
