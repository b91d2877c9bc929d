// In which of the merged report files (the periods) each station was seen
// first and last, the connect time in each of the stations asked for (or,
// when asked, every station's whole row in each file), and each file's own
// totals and stations: learnt while the files are read as one cycle. Memory
// grows with the files and the stations, and with the periods of the
// stations whose times or rows are kept only.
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
    // Only these stations (by number) have their times kept; before it,
    // every station's are.
    void KeepTimesOf(const std::vector<int>& numbers);
    // Every station's whole rows are kept too, file by file (an export by
    // period); before it, none are.
    void KeepRows() { keep_rows_ = true; }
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
    // The files station `number` was seen in, in file order, when its times
    // are kept; empty for none.
    const std::vector<PeriodTime>& Times(int number) const;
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
    std::vector<File> files_;
    std::vector<std::optional<Span>> seen_;       // station n's at n - 1
    std::vector<std::vector<PeriodTime>> times_;  // station n's at n - 1, when kept
    std::optional<std::vector<bool>> kept_;       // station n's times are kept at n - 1; none: all
    bool keep_rows_ = false;
    std::vector<std::vector<PeriodRow>> rows_;  // station n's at n - 1, when kept
};

}  // namespace peld
