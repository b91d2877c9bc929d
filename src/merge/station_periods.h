// In which of the merged report files (the periods) each station was seen
// first and last, its connect time in each (or, when asked, its whole row in
// each file), and each file's own totals and stations: learnt while the files
// are read as one cycle. The connect times are packed as they are learnt, a
// few bytes a station and file, and can be narrowed to a few stations once
// the reading shows which (a page's heat map): the others' are dropped then.
// Whole rows, when kept, take a PeriodRow each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ingest/station_table.h"
#include "report/report_reader.h"

namespace peld {

// A station's connect time in one file, as that file alone holds it.
struct PeriodTime {
    std::uint32_t file = 0;  // index in the files merged
    float hours = 0;
    float minutes = 0;
};

// A station's whole row in one file, as that file alone holds it.
struct PeriodRow {
    std::uint32_t file = 0;  // index in the files merged
    Counters numbers{};
};

class StationPeriods final : public ReportRecordObserver {
public:
    // From now on only these stations (by number) have their times kept: the
    // others' learnt so far are dropped. Before it, every station's are.
    void KeepTimesOf(const std::vector<int>& numbers);
    // Every station's whole rows are kept too, file by file (an export by
    // period); before it, none are.
    void KeepRows() { keep_rows_ = true; }
    // `count` files are to be read: room for their parts is made at once.
    void ExpectFiles(std::size_t count) { files_.reserve(count); }
    // The records that follow belong to file `index` (0, 1, ... in order).
    void StartFile(std::size_t index);
    void RecordTaken(int station, const Counters& numbers) override;
    // Once every file is read: each file's rows and totals folded as a report
    // cycle on that file alone folds them, and held as its report file holds
    // them. Fails with 6 (overflow) as the fold does.
    void Finish();

    std::size_t FileCount() const { return files_.size(); }
    const Counters& FileTotals(std::size_t file) const { return files_[file].totals; }
    int FileStations(std::size_t file) const { return files_[file].stations; }
    // The files station `number` was seen in, in file order, each with its
    // connect time there, once Finish is done, when its times are kept; empty
    // for none. Unpacked at each call: for the few stations a page shows by
    // period.
    std::vector<PeriodTime> Times(int number) const;
    // The rows of station `number`, in file order, when rows are kept; empty
    // for none.
    const std::vector<PeriodRow>& Rows(int number) const;
    // The first and last file station `number` was seen in; none for none.
    struct Span {
        std::uint32_t first = 0, last = 0;
    };
    std::optional<Span> Seen(int number) const;

private:
    struct File {
        Counters totals{};
        int stations = 0;
    };
    // A station's connect time in each file it was seen in: those of the
    // files before its last one folded, held and packed (see Pack), that of
    // its last file so far as summed from its records.
    struct StationTimes {
        std::vector<std::uint8_t> packed;
        std::uint32_t packed_end = 0;  // the last packed file's index + 1; 0: none packed
        std::uint32_t file = 0;        // the file of the time being summed
        bool open = false;             // a time is being summed
        float hours = 0, minutes = 0;
        int fold_failure = 0;  // of a time that could not be folded: Finish fails with it
    };
    void Pack(StationTimes& t);

    std::vector<File> files_;
    std::vector<std::optional<Span>> seen_;  // station n's at n - 1
    std::vector<StationTimes> times_;        // station n's at n - 1
    std::optional<std::vector<bool>> kept_;  // station n's times are kept at n - 1; none: all
    bool keep_rows_ = false;
    std::vector<std::vector<PeriodRow>> rows_;  // station n's at n - 1, when kept
};

}  // namespace peld
