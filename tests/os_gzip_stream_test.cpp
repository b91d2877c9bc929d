// A compressed log read as its lines: whole files at every size of piece in
// and out, members one after another, and what is no gzip or is cut short.
#include "os/gzip_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "support/gzip_bytes.h"

namespace peld {
namespace {

using test::Gzip;

// Compresses made-up log text in memory, pushes it through a GzipStream and checks the text, the
// end state and the problem wording that come back. Inflate drives the stream for the reading
// tests: each piece given is drained before the next, and the loops stop once the stream has
// failed. The name test needs no stream.
struct Inflated {
    std::string text;
    bool whole = false;
    std::string problem;
};

// The file's bytes given `in` at a time, taken `out` at a time.
Inflated Inflate(const std::string& file, std::size_t in, std::size_t out) {
    GzipStream gz;
    Inflated result;
    std::string piece(out, '\0');
    // An empty file never enters this loop, so its problem comes from a stream that was given
    // nothing. The last substr is cut at the file's end, so `in` need not divide the size.
    for (std::size_t at = 0; at < file.size() && !gz.Failed(); at += in) {
        gz.Give(std::string_view(file).substr(at, in));
        while (!gz.NeedsInput() && !gz.Failed()) result.text.append(piece.data(), gz.Take(piece.data(), out));
    }
    result.whole = gz.EndedWhole();
    result.problem = gz.Problem();
    return result;
}

std::string LogText() {
    std::string text;
    // Minutes run from 10 to 59, always two digits. The text comes to 169890 bytes, so even the
    // 65536-byte output needs several takes.
    for (int i = 0; i < 3000; ++i)
        text += "Mon Nov 02 10:" + std::to_string(10 + i % 50) + ":00 2026 MSGI Q1ABC     : " + std::to_string(i) +
                "  TN Q2XY\r\n";
    return text;
}

TEST(GzipStream, AFileIsItsLinesAtEverySizeOfPiece) {
    const std::string text = LogText();
    const std::string file = Gzip(text);
    for (std::size_t in : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, file.size()})
        for (std::size_t out : {std::size_t{1}, std::size_t{100}, std::size_t{65536}}) {
            if (in == 1 && out == 1) continue;  // a byte at a time both ways proves nothing more, slowly
            const Inflated got = Inflate(file, in, out);
            EXPECT_EQ(got.text, text) << in << " in, " << out << " out";
            EXPECT_TRUE(got.whole) << in << " in, " << out << " out";
        }
}

TEST(GzipStream, MembersFollowOneAnother) {
    const Inflated got = Inflate(Gzip("first\r\n") + Gzip("second\r\n"), 5, 3);
    EXPECT_EQ(got.text, "first\r\nsecond\r\n");
    EXPECT_TRUE(got.whole);
    EXPECT_EQ(got.problem, "");
}

TEST(GzipStream, WhatIsNoGzipOrIsCutShortIsSaid) {
    const std::string file = Gzip(LogText());
    std::string damaged = file;
    // XOR with a nonzero value always changes the byte.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    // Losing 4 bytes cuts into gzip's 8-byte trailer: the compressed data is all there, yet the
    // file must not count as whole.
    struct Case {
        const char* what;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"a plain log named .gz", "Mon Nov 02 10:00:00 2026 BBS  Q1ABC\r\n", "not in gzip format"},
        {"an empty file", "", "empty, not in gzip format"},
        {"cut short", file.substr(0, file.size() / 2), "cut short"},
        {"its last bytes lost", file.substr(0, file.size() - 4), "cut short"},
        {"garbage after its end", file + "not gzip", "damaged (bytes after its end that are no gzip)"},
    };
    for (const Case& c : cases) {
        const Inflated got = Inflate(c.bytes, 512, 4096);
        EXPECT_FALSE(got.whole) << c.what;
        EXPECT_EQ(got.problem, c.problem) << c.what;
    }
    const Inflated got = Inflate(damaged, 512, 4096);
    EXPECT_FALSE(got.whole);
    // Only the start is compared, as the wording after it may depend on where the damage shows.
    EXPECT_TRUE(got.problem.starts_with("damaged")) << got.problem;
}

TEST(GzipStream, NamesEndingInGzAreCompressed) {
    EXPECT_TRUE(IsGzipName("VORN.LOG.2.gz"));
    EXPECT_TRUE(IsGzipName("/var/log/vorn/a.gz"));
    // The ending alone, with no name before it, does not count.
    EXPECT_FALSE(IsGzipName(".gz"));
    EXPECT_FALSE(IsGzipName("VORN.LOG"));
    EXPECT_FALSE(IsGzipName("VORN.GZ.LOG"));
}

}  // namespace
}  // namespace peld
