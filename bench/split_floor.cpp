// The floor of `peld split`: the log's months written to files of their own,
// each made durable, and nothing else.
//
//   peld_split_floor LOG FOLDER
//
// Reads LOG once through a 64 KiB buffer and cuts it at CR LF; each line goes
// to the file of the month its stamp names (columns 5 to 7 and 21 to 24), a
// line without one to the file of the line before. Each file gathers 64 KiB a
// write; once the log is read every file is fsynced and closed, then FOLDER
// is fsynced. Prints the counts on standard output.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

void Fail(const char* what, const std::string& name) {
    std::fprintf(stderr, "peld_split_floor: %s %s: %s\n", what, name.c_str(), std::strerror(errno));
    std::_Exit(1);
}

struct MonthFile {
    std::string name;
    int fd = -1;
    std::string pending;
};

void Send(MonthFile& f) {
    if (::write(f.fd, f.pending.data(), f.pending.size()) != static_cast<ssize_t>(f.pending.size()))
        Fail("write", f.name);
    f.pending.clear();
}

// "Dec" and "2026" of "Mon Dec 20 10:00:09 2026 ...", or empty.
std::string MonthOf(std::string_view line) {
    if (line.size() < 24 || line[3] != ' ' || line[7] != ' ' || line[13] != ':' || line[19] != ' ') return {};
    return std::string(line.substr(20, 4)) + "-" + std::string(line.substr(4, 3));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: peld_split_floor LOG FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[2];
    std::map<std::string, MonthFile> files;
    MonthFile* current = nullptr;
    std::string line, buf(kBufferSize, '\0');
    long lines = 0;
    const auto take = [&] {
        const std::string month = MonthOf(line);
        if (!month.empty() || !current) {
            MonthFile& f = files[month];
            if (f.fd < 0) {
                f.name = folder + "/" + (month.empty() ? std::string("NONE") : month) + ".LOG";
                f.fd = ::open(f.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
                if (f.fd < 0) Fail("open", f.name);
            }
            current = &f;
        }
        current->pending += line;
        if (current->pending.size() >= kBufferSize) Send(*current);
        line.clear();
        ++lines;
    };
    int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) Fail("open", argv[1]);
    for (;;) {
        ssize_t got = ::read(fd, buf.data(), buf.size());
        if (got < 0) Fail("read", argv[1]);
        if (got == 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            line.push_back(buf[static_cast<std::size_t>(i)]);
            if (buf[static_cast<std::size_t>(i)] == '\n' && line.size() >= 2 && line[line.size() - 2] == '\r') take();
        }
    }
    if (!line.empty()) take();
    ::close(fd);
    for (auto& [month, f] : files) {
        if (!f.pending.empty()) Send(f);
        if (::fsync(f.fd) != 0) Fail("fsync", f.name);
        if (::close(f.fd) != 0) Fail("close", f.name);
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0 || ::fsync(dir) != 0) Fail("fsync", folder);
    ::close(dir);
    std::printf("split floor: %ld lines, %zu files\n", lines, files.size());
    return 0;
}
