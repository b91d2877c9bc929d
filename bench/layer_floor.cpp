// The floor's work done through peld's own file layer: the log read with
// ReadLogRecord, each temp-log write an OpenChannel (append), WriteBytes and
// CloseChannel on channel 3, each temp log read back on channel 1. Nothing of
// pass 1 or pass 2 beyond that. Set against peld_floor, it shows what the
// file layer costs by itself.
//
//   peld_layer_floor LOG
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/station_table.h"

#include "errors/failure.h"
#include "ingest/log_record.h"
#include "os/file_channel.h"

namespace {

constexpr std::size_t kBuffered = 15;
constexpr int kLinesPerFlush = 50;
constexpr std::size_t kCut = 60;

struct Pending {
    std::string name;
    std::vector<std::string> lines;
};

// The station a callsign field names, by peld's own rule: the floor measures
// file operations, not this.
std::string Normalise(std::string_view field) {
    std::string c(field);
    peld::NormaliseCallsign(c);
    return c;
}

void AppendLines(peld::FileChannels& files, const std::string& name, const std::vector<std::string>& lines) {
    peld::OpenChannel(files, peld::kTempLogChannel, name, peld::ChannelMode::Append);
    peld::FileChannel& ch = peld::Channel(files, peld::kTempLogChannel);
    for (const std::string& l : lines) {
        peld::WriteBytes(ch, l);
        peld::WriteBytes(ch, "\r\n");
    }
    peld::CloseChannel(files, peld::kTempLogChannel);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: peld_layer_floor LOG\n", stderr);
        return 2;
    }
    peld::FileChannels files;
    std::vector<Pending> stations;
    long records = 0;
    try {
        peld::OpenChannel(files, peld::kMainChannel, argv[1], peld::ChannelMode::Read);
        peld::FileChannel& log = peld::Channel(files, peld::kMainChannel);
        std::string rec;
        std::vector<std::string> one(1);
        while (!peld::AtEnd(log)) {
            peld::ReadLogRecord(log, rec);
            ++records;
            if (rec.size() < 40) continue;
            std::string_view word = std::string_view(rec).substr(25, 4);
            if (word == "Rest" || word == "Quit") continue;
            std::size_t start = 0;
            for (std::size_t col = 27; col <= 40; ++col)
                if (rec[col - 1] == ' ') {
                    start = col + 1;
                    break;
                }
            if (start == 0) continue;
            std::string name = Normalise(std::string_view(rec).substr(start - 1, 6));
            std::size_t n = 0;
            while (n < stations.size() && stations[n].name != name) ++n;
            if (n == stations.size()) stations.push_back(Pending{name, {}});
            Pending& s = stations[n];
            if (n < kBuffered) {
                s.lines.push_back(rec.substr(0, kCut));
                if (s.lines.size() == kLinesPerFlush) {
                    AppendLines(files, s.name, s.lines);
                    s.lines.clear();
                }
            } else {
                one[0] = rec;
                AppendLines(files, s.name, one);
            }
        }
        peld::CloseChannel(files, peld::kMainChannel);
        for (Pending& s : stations)
            if (!s.lines.empty()) AppendLines(files, s.name, s.lines);
        long lines = 0;
        for (Pending& s : stations) {
            peld::OpenChannel(files, peld::kMainChannel, s.name, peld::ChannelMode::Read);
            peld::FileChannel& t = peld::Channel(files, peld::kMainChannel);
            while (!peld::AtEnd(t)) {
                peld::ReadLogRecord(t, rec);
                ++lines;
            }
            peld::CloseChannel(files, peld::kMainChannel);
        }
        std::printf("layer floor: %ld records, %zu stations, %ld temp-log lines read back\n", records, stations.size(),
                    lines);
    } catch (const peld::Failure& f) {
        std::fprintf(stderr, "peld_layer_floor: failure %d\n", f.number);
        return 1;
    }
    return 0;
}
