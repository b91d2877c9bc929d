// Printed output to a file open on a channel (the text report): no line
// width, CR LF line ends, the column kept in the channel.
#pragma once

#include "text/output_sink.h"

namespace peld {

struct FileChannel;

// The channel must be open for writing or appending, and remain live while
// the sink is in use.
class FileSink final : public OutputSink {
public:
    explicit FileSink(FileChannel& file) : file_(file) {}
    int Column() const override;
    int Width() const override { return 0; }
    void Emit(std::string_view text) override;
    void LineEnd() override;

private:
    FileChannel& file_;
};

}  // namespace peld
