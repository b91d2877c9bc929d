/*
 * Turns the stored bytes of a gzip file into its uncompressed bytes with zlib, a buffer at a time.
 * The caller hands over a piece with Give, calls Take until NeedsInput is true, then gives the
 * next. Both work on one State, which keeps zlib's position between calls, so a piece may end
 * anywhere, even inside a header. After the last piece, EndedWhole and Problem tell a complete
 * file from one that was cut short.
 */
#include "os/gzip_stream.h"

#include <zlib.h>

#include <climits>
#include <cstring>

namespace peld {

// The size test refuses a name that is nothing but ".gz".
bool IsGzipName(std::string_view name) { return name.size() > 3 && name.ends_with(".gz"); }

struct GzipStream::State {
    z_stream z{};
    bool ready = false;         // inflateInit2 succeeded
    bool failed = false;        // not gzip, or damaged
    bool member_ended = false;  // the last member read ended whole
    bool any_member = false;    // a member has begun
    int members_ended = 0;
    std::string problem;
    std::string_view given;  // compressed bytes not yet taken

    State() {
        // 16 + MAX_WBITS: the gzip wrapper alone, its header and CRC checked.
        ready = inflateInit2(&z, 16 + MAX_WBITS) == Z_OK;
        if (!ready) {
            failed = true;
            problem = "cannot be inflated (out of memory)";
        }
    }
    ~State() {
        if (ready) inflateEnd(&z);
    }
};

GzipStream::GzipStream() : state_(std::make_unique<State>()) {}
GzipStream::~GzipStream() = default;
GzipStream::GzipStream(GzipStream&&) noexcept = default;
GzipStream& GzipStream::operator=(GzipStream&&) noexcept = default;

// Keeps a view, not a copy, and replaces the last one: bytes not yet taken from it would be lost.
void GzipStream::Give(std::string_view compressed) { state_->given = compressed; }

bool GzipStream::NeedsInput() const { return state_->given.empty() && !state_->failed; }

// A call that meets damage still returns the bytes inflated before it, so a count above zero does
// not rule out Failed().
std::size_t GzipStream::Take(char* out, std::size_t size) {
    State& s = *state_;
    std::size_t written = 0;
    while (!s.failed && written < size && !s.given.empty()) {
        // The reset waits until more bytes are there, so a file that stops right after a member
        // keeps member_ended true. It also sets total_out back to 0, which the header test below
        // needs.
        if (s.member_ended) {
            // A further member follows the one that ended.
            if (inflateReset(&s.z) != Z_OK) {
                s.failed = true;
                s.problem = "damaged";
                break;
            }
            s.member_ended = false;
        }
        // zlib counts in uInt: pieces of a read buffer fit, but say so.
        const std::size_t in_now = std::min<std::size_t>(s.given.size(), UINT_MAX);
        const std::size_t out_now = std::min<std::size_t>(size - written, UINT_MAX);
        s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.given.data()));
        s.z.avail_in = static_cast<uInt>(in_now);
        s.z.next_out = reinterpret_cast<Bytef*>(out + written);
        s.z.avail_out = static_cast<uInt>(out_now);
        s.any_member = true;
        const int rc = inflate(&s.z, Z_NO_FLUSH);
        // zlib leaves in avail_in what it did not use: of 100 bytes given with 30 left, 70 are
        // dropped here.
        s.given.remove_prefix(in_now - s.z.avail_in);
        written += out_now - s.z.avail_out;
        if (rc == Z_STREAM_END) {
            s.member_ended = true;
            ++s.members_ended;
        } else if (rc == Z_BUF_ERROR) {
            break;  // no progress possible: more input or more room needed
        } else if (rc != Z_OK) {
            s.failed = true;
            const bool no_header = rc == Z_DATA_ERROR && s.z.total_out == 0 && s.z.msg != nullptr &&
                                   std::strcmp(s.z.msg, "incorrect header check") == 0;
            // After a whole member, a bad header means trailing bytes, not a file of another
            // format.
            if (no_header && s.members_ended == 0)
                s.problem = "not in gzip format";
            else if (no_header)
                s.problem = "damaged (bytes after its end that are no gzip)";
            else
                s.problem = std::string("damaged") + (s.z.msg != nullptr ? std::string(" (") + s.z.msg + ")" : "");
        }
    }
    return written;
}

bool GzipStream::EndedWhole() const { return !state_->failed && state_->member_ended && state_->given.empty(); }

bool GzipStream::Failed() const { return state_->failed; }

std::string GzipStream::Problem() const {
    if (state_->failed) return state_->problem;
    // any_member is set once bytes reach inflate, so here none came.
    if (!state_->any_member) return "empty, not in gzip format";
    if (!state_->member_ended) return "cut short";
    return "";
}

}  // namespace peld
