/*
 * Passes text to the channel's buffered writer and moves its column on, back to 1 at each line
 * end.
 */
#include "os/file_sink.h"

#include "os/file_channel.h"

namespace peld {

int FileSink::Column() const { return file_.column; }

void FileSink::Emit(std::string_view text) {
    WriteBytes(file_, text);
    file_.column += ItemLength(text);
}

void FileSink::LineEnd() {
    WriteBytes(file_, "\r\n");
    file_.column = 1;
}

}  // namespace peld
