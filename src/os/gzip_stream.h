// The uncompressed bytes of a gzip file (a rotated log that logrotate
// compressed, VORN.LOG.2.gz), made piece by piece as the file is read, so a
// compressed log is read like any other: once, a buffer at a time. Members
// that follow each other (gzip -c A >> B.gz) are read one after another, as
// gzip -d reads them. zlib does the inflating: a library made for exactly this.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace peld {

// Whether a log's name says it is compressed: it ends in ".gz".
bool IsGzipName(std::string_view name);

class GzipStream {
public:
    GzipStream();
    ~GzipStream();
    GzipStream(GzipStream&&) noexcept;
    GzipStream& operator=(GzipStream&&) noexcept;

    // Hands over the next compressed bytes; they must stay as they are until
    // NeedsInput() is true again.
    void Give(std::string_view compressed);
    bool NeedsInput() const;

    // Inflates into `out`, at most `size` bytes; the number written. Zero
    // with NeedsInput() when it waits for more; zero with Failed() when the
    // bytes are no gzip or are damaged.
    std::size_t Take(char* out, std::size_t size);

    // At the end of the file: whether its last member ended whole (a file cut
    // short, by a copy or a disk that filled, did not).
    bool EndedWhole() const;
    bool Failed() const;
    // Why it failed or did not end whole, in words: "not in gzip format",
    // "damaged (invalid distance too far back)", "cut short".
    std::string Problem() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace peld
