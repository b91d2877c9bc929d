// The floor of the benchmark: only the file operations that a log cycle of
// peld cannot do without, and nothing else.
//
//   peld_floor LOG
//
// Run in a folder of its own. Reads LOG once through a 64 KiB buffer; for the
// first 15 stations met, one open, append and close per 50 records (lines cut
// to 60 characters) and one more at the end for the rest; for every later
// station one open, append and close per record; then reads every temp log
// once. Each append also looks once (fstat) at the file it opened, as peld
// must to know it is still the file it left, at the size it left it. Last
// the report: the report file and the text report, each as the safe
// replacement puts a file in place (a file beside it written, fsynced and
// renamed over it, then the folder synced). Prints the counts on standard
// output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/station_table.h"

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::size_t kBuffered = 15;
constexpr int kLinesPerFlush = 50;
constexpr std::size_t kCut = 60;

struct Station {
    std::string name;
    std::string pending;  // buffered stations: lines not written yet
    int lines = 0;
};

long g_opens = 0;

void Fail(const char* what, const std::string& name) {
    std::fprintf(stderr, "peld_floor: %s %s: %s\n", what, name.c_str(), std::strerror(errno));
    std::_Exit(1);
}

void Append(const std::string& name, std::string_view bytes) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0) Fail("open", name);
    ++g_opens;
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail("fstat", name);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Fail("write", name);
    if (::close(fd) != 0) Fail("close", name);
}

// The station a callsign field names, by peld's own rule: the floor measures
// file operations, not this.
std::string Normalise(std::string_view field) {
    std::string c(field);
    peld::NormaliseCallsign(c);
    return c;
}

void Handle(std::vector<Station>& stations, std::string_view rec) {
    if (rec.size() < 40) return;
    std::string_view word = rec.substr(25, 4);
    if (word == "Rest" || word == "Quit") return;
    std::size_t start = 0;
    for (std::size_t col = 27; col <= 40; ++col)
        if (rec[col - 1] == ' ') {
            start = col + 1;
            break;
        }
    if (start == 0) return;
    std::string name = Normalise(rec.substr(start - 1, 6));
    std::size_t n = 0;
    while (n < stations.size() && stations[n].name != name) ++n;
    if (n == stations.size()) stations.push_back(Station{name, {}, 0});
    Station& s = stations[n];
    if (n < kBuffered) {
        s.pending.append(rec.substr(0, kCut));
        s.pending.append("\r\n");
        if (++s.lines == kLinesPerFlush) {
            Append(s.name, s.pending);
            s.pending.clear();
            s.lines = 0;
        }
    } else {
        std::string line(rec);
        line.append("\r\n");
        Append(s.name, line);
    }
}

// A file put in place as peld puts its report files in place.
void PutInPlace(const std::string& name, std::string_view bytes) {
    const std::string temp = "." + name + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) Fail("open", temp);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Fail("write", temp);
    if (::fsync(fd) != 0) Fail("fsync", temp);
    if (::close(fd) != 0) Fail("close", temp);
    if (::rename(temp.c_str(), name.c_str()) != 0) Fail("rename", name);
    int dir = ::open(".", O_RDONLY | O_DIRECTORY);
    if (dir < 0 || ::fsync(dir) != 0) Fail("fsync", ".");
    ::close(dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: peld_floor LOG\n", stderr);
        return 2;
    }
    std::vector<Station> stations;
    std::vector<char> buf(kBufferSize);
    std::string rec;
    long records = 0;
    int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) Fail("open", argv[1]);
    bool after_cr = false;
    for (;;) {
        ssize_t got = ::read(fd, buf.data(), buf.size());
        if (got < 0) Fail("read", argv[1]);
        if (got == 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            char c = buf[static_cast<std::size_t>(i)];
            if (after_cr) {
                after_cr = false;
                if (c == '\n') continue;
            }
            if (c == '\r') {
                Handle(stations, rec);
                ++records;
                rec.clear();
                after_cr = true;
            } else {
                rec.push_back(c);
            }
        }
    }
    if (!rec.empty()) {
        Handle(stations, rec);
        ++records;
    }
    ::close(fd);
    for (std::size_t n = 0; n < stations.size() && n < kBuffered; ++n)
        if (stations[n].lines > 0) Append(stations[n].name, stations[n].pending);

    long long bytes = 0;
    for (const Station& s : stations) {
        int t = ::open(s.name.c_str(), O_RDONLY);
        if (t < 0) Fail("open", s.name);
        ++g_opens;
        for (;;) {
            ssize_t got = ::read(t, buf.data(), buf.size());
            if (got < 0) Fail("read", s.name);
            if (got == 0) break;
            bytes += got;
        }
        ::close(t);
    }
    // The report file (a line of eleven items per station) and the text
    // report (a row per station), of about the sizes peld writes.
    std::string report = "\"START\"\r\n", table;
    for (const Station& s : stations) {
        report += "\"" + s.name + "\",1,2,3,4,5,6,7,8,9,10\r\n";
        table += s.name + std::string(70, ' ') + "\r\n";
    }
    report += "\"END\",1,2,3,4,5,6,7,8,9,10\r\n";
    PutInPlace("REPORT.RPT", report);
    PutInPlace("TABLE.TXT", table);
    std::printf("floor: %ld records, %zu stations, %ld temp-log opens, %lld temp-log bytes read\n", records,
                stations.size(), g_opens, bytes);
    return 0;
}
